#pragma once
// A sample installation of build 9100 brought through the alignment's gates up to step 9170 (a
// copy of the template made once per pass), with the steps of builds 9170 to 9175 to run on it
// and their lines to read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/alinha_banco_dados.h"
#include "catalogue/catalogue.h"
#include "release/update_run/update_run_fixture.h"
#include "support/template_database.h"
#include "support/templates/template_databases.h"
#include "update_run/update_run.h"

namespace quor::test {

using Passo = void (*)(release::StepContext&);

class Steps9170a9175Fixture : public ::testing::Test {
protected:
    Steps9170a9175Fixture() : installation(9100), run(data, op) {
        const auto from = templates::get(templates::kSample9169);
        copyFolder(from.installDir(), installation.sample.installDir);
        copyDatabaseFile(from.database(), installation.sample.database);
        templates::pointConexaoIniAt(installation.sample.installDir,
                                     installation.sample.database.string());
        run.settings.caminhoAtualizacao = installation.installDir();
        run.settings.pastaRelease = installation.releaseDir();
        run.settings.pegaPathDesktop = [] { return std::string(); };
        run.defineCaminhos();
        EXPECT_TRUE(run.PodeAtualizar());
        op.lines.clear();
    }

    db::Connection& db() { return run.runner().connection(); }
    // The gates of steps 9170 to 9175, in order, which a database at 9169 runs.
    void runSteps9170a9175() {
        auto ctx = run.stepContext();
        for (const auto& g : release::gatesAlinhamento())
            if (g.admite(9169)) g.conteudo(ctx);
    }
    // The lines a step writes, run under the alignment's guard.
    std::vector<std::string> linhasDe(Passo step) {
        op.lines.clear();
        auto ctx = run.stepContext();
        run.runner().guard([&] { step(ctx); });
        auto lines = std::move(op.lines);
        op.lines.clear();
        return lines;
    }
    std::string scalarText(const std::string& sql) {
        const auto v = db().scalar(sql);
        return v ? v->asString() : "<no row>";
    }

    release::test::Installation installation;
    release::test::RecordingOperator op;
    release::TFDataModule data;
    release::UpdateRun run;
};

}  // namespace quor::test
