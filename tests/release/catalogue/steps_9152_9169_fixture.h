#pragma once
// What the tests of the steps of builds 9152 to 9169 share: a database the alignment's own gates
// brought from 9100 to 9151, with the release folder's reference files those steps load, and the
// steps in the alignment's order for a database at 9151.
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "steps_9115_9134_fixture.h"
#include "steps_9152_9169_lines.h"

namespace quor::test {

// The release folder's reference files that steps 9123, 9160, 9161 and 9168 load.
inline void escreveArquivosReferencia(const std::string& pastaRelease) {
    for (const auto& [nome, linhas] : kArquivosReferencia) {
        std::ofstream out(pastaRelease + "/" + nome, std::ios::binary);
        for (const auto& linha : linhas) out << linha << "\r\n";
    }
}

// The steps a database at build 9151 runs (all of 9152 to 9169 except 9160b), in order.
inline const std::vector<StepCall>& passos9152a9169() {
    using namespace release;
    static const std::vector<StepCall> steps = {
        {"9152", CriaEstruturaTabelas9152},   {"9153", CriaEstruturaTabelas9153},
        {"9155", CriaEstruturaTabelas9155},   {"9156", CriaEstruturaTabelas9156},
        {"9157", CriaEstruturaTabelas9157},   {"9158", CriaEstruturaTabelas9158},
        {"9159", CriaEstruturaTabelas9159},   {"9160", CriaEstruturaTabelas9160},
        {"9161", CriaEstruturaTabelas9161},   {"9162", CriaEstruturaTabelas9162},
        {"9162b", CriaEstruturaTabelas9162b}, {"9163", CriaEstruturaTabelas9163},
        {"9164", CriaEstruturaTabelas9164},   {"9165", CriaEstruturaTabelas9165},
        {"9166", CriaEstruturaTabelas9166},   {"9167", CriaEstruturaTabelas9167},
        {"9168", CriaEstruturaTabelas9168},   {"9169", CriaEstruturaTabelas9169}};
    return steps;
}

// A base database with an issuer in GO, brought to 9151 through the gate table, whose release
// folder holds the reference files.
class Base9151 : public StepsFixture {
protected:
    Base9151() {
        connectThroughConexaoIni();
        escreveArquivosReferencia(releaseDir.path().string());
        db().execute("INSERT INTO EMITENTE (ID, UF) VALUES (1, 'GO')");
        db().execute("INSERT INTO NFCE_CONFIGURACAO (ID, PESQUISA_PARTE) VALUES (1, 'S')");
        bringToBuild(9151);
        takeLines();
    }

    // The lines of one step, run under the alignment's guard.
    std::vector<std::string> linhasDe(void (*step)(release::StepContext&)) {
        takeLines();
        runStep(step);
        return takeLines();
    }
    void defineUf(const std::string& uf) {
        db().execute("UPDATE EMITENTE SET UF = :UF", {{"UF", uf}});
    }
};

}  // namespace quor::test
