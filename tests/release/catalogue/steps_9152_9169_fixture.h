#pragma once
// What the tests of the steps of builds 9152 to 9169 share: a sample installation whose database
// the alignment's own gates brought from 9100 to 9151, with the release folder's reference files
// those steps load; the steps in the alignment's order for a database at 9151, each under the
// alignment's guard; and the run-log lines they write there.
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "release/update_run/update_run_fixture.h"
#include "steps_9115_9134_fixture.h"
#include "steps_9152_9169_lines.h"
#include "update_run/alinha_banco_dados.h"
#include "update_run/update_run.h"

namespace quor::test {

// Steps 9135 to 9151 are built on their own: where they have not yet left the objects that the
// later steps alter or index, stand-ins with just those columns take their place (each addition
// fails harmlessly once the real step has made the object).
inline void substituiPassos9135a9151(db::Connection& c) {
    for (const char* sql :
         {"CREATE TABLE NFSE (ID INTEGER NOT NULL PRIMARY KEY, ISS_NUMERO INTEGER)",
          "CREATE TABLE NFSE_CONFIGURACAO (ID INTEGER NOT NULL PRIMARY KEY)",
          "ALTER TABLE DAV ADD MODO VARCHAR(20) COLLATE NONE",
          "ALTER TABLE NFCE ADD IMPORTACAO_ORIGEM VARCHAR(30)"}) {
        try {
            c.execute(sql);
        } catch (const db::DbError&) {
        }
    }
}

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

class Base9151 : public ::testing::Test {
protected:
    Base9151() : installation(9100), db_(installation.connect()), run(data, op) {
        escreveArquivosReferencia(installation.releaseDir());
        run.caminhoAtualizacao = installation.installDir();
        run.pastaRelease = installation.releaseDir();
        run.defineCaminhos();
        EXPECT_TRUE(run.PodeAtualizar());
        for (const release::Gate* gate : release::gatesAdmitidos(run.aBuildNoBanco))
            if (gate->limite <= 9151) gate->conteudo(run);
        substituiPassos9135a9151(db());
        takeLines();
    }

    db::Connection& db() { return *db_; }
    release::StepContext& ctx() { return run.stepContext(); }
    const std::string& Origem() const { return run.Origem; }

    // Each step under its own silent guard, as the alignment calls it.
    void runSteps(const std::vector<StepCall>& steps) {
        for (const auto& s : steps) run.runner().guard([&] { s.step(ctx()); });
    }
    std::vector<std::string> linhasDe(void (*step)(release::StepContext&)) {
        takeLines();
        run.runner().guard([&] { step(ctx()); });
        return takeLines();
    }
    std::vector<std::string> takeLines() { return std::exchange(op.log, {}); }
    void defineUf(const std::string& uf) {
        db().execute("UPDATE EMITENTE SET UF = :UF", {{"UF", uf}});
    }
    std::string scalarText(const std::string& sql) {
        const auto v = db().scalar(sql);
        return v ? v->asString() : "<no row>";
    }

    release::test::Installation installation;
    std::unique_ptr<db::Connection> db_;
    release::test::RecordingOperator op;
    release::TFDataModule data;
    release::UpdateRun run;
};

}  // namespace quor::test
