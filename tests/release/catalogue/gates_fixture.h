#pragma once
// A catalogue database brought to a build through the alignment's own gate table: the gates
// that a database stored at one build runs on its way to another, each content as the alignment
// runs it (a step in its own guard), over the installation's connection.
#include <string>
#include <vector>

#include "steps_9115_9134_fixture.h"
#include "update_run/alinha_banco_dados.h"
#include "update_run/update_run.h"

namespace quor::test {

class GatesFixture : public StepsFixture {
protected:
    GatesFixture() : update(data, op) {
        writeConexaoIni("", "", database.params().database);
        update.caminhoAtualizacao = installDir.path().string();
        update.pastaRelease = releaseDir.path().string();
        update.pegaPathDesktop = [this] { return installDir.path().string(); };
        update.defineCaminhos();
        data.ConectaRetaguarda(update.Destino, op);
    }

    // Runs, in order, the gates that admit `storedBuild` and whose threshold is at most `build`;
    // returns the run-log lines they wrote.
    std::vector<std::string> runGates(int storedBuild, int build) {
        takeLines();
        for (const release::Gate* gate : release::gatesAdmitidos(storedBuild))
            if (gate->limite <= build) gate->conteudo(update);
        return takeLines();
    }

    // A base database of build 9100 brought to `build` and recorded at it.
    void bringToBuild(int build) {
        runGates(9100, build);
        db().execute("UPDATE PARAMETROS SET VERSAO_BANCO = :B", {{"B", build}});
    }

    release::UpdateRun update;
};

}  // namespace quor::test
