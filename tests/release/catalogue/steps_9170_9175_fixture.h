#pragma once
// A sample installation of build 9100 brought through the alignment's gates up to step 9170,
// with the steps of builds 9170 to 9175 to run on it and their lines to read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/alinha_banco_dados.h"
#include "catalogue/catalogue.h"
#include "release/update_run/update_run_fixture.h"
#include "update_run/update_run.h"

namespace quor::test {

using Passo = void (*)(release::StepContext&);

class Steps9170a9175Fixture : public ::testing::Test {
protected:
    Steps9170a9175Fixture() : installation(9100), run(data, op) {
        run.caminhoAtualizacao = installation.installDir();
        run.pastaRelease = installation.releaseDir();
        run.pegaPathDesktop = [] { return std::string(); };
        run.defineCaminhos();
        EXPECT_TRUE(run.PodeAtualizar());
        for (const auto& g : release::gatesAlinhamento()) {
            if (g.nome == "CriaEstruturaTabelas9170") break;
            if (g.admite(run.aBuildNoBanco)) g.conteudo(run);
        }
        // What steps 9137 and 9169 leave that these steps alter or repeat, for as long as
        // those steps are not built; refused, silently, once they are.
        for (const char* sql :
             {"ALTER TABLE NFE_ITENS ADD TAXA_IRRF NUMERIC(18, 4) DEFAULT 0, "
              "ADD TAXA_CSLL NUMERIC(18, 4) DEFAULT 0, ADD VALOR_IRRF NUMERIC(18, 6) DEFAULT 0, "
              "ADD VALOR_CSLL NUMERIC(18, 6) DEFAULT 0",
              "ALTER TABLE CLIENTES ADD RET_IRRF_CSLL CHAR(3) DEFAULT 'Nao'",
              "ALTER TABLE NFCE_TOTAL_TIPO_PGTO ADD TXID_VIA_TEF VARCHAR(300)",
              "CREATE TABLE DASHBOARD (ID INTEGER NOT NULL, INTEGRACAO VARCHAR(30) COLLATE "
              "NONE, CONSTRAINT PK_DASHBOARD PRIMARY KEY (ID))",
              "CREATE TABLE ENTREGA (ID INTEGER NOT NULL, ID_CLIENTE INTEGER, "
              "CONSTRAINT PK_ENTREGA PRIMARY KEY (ID))",
              "CREATE TABLE ENTREGA_PARCIAIS (ID INTEGER NOT NULL, ID_ENTREGA INTEGER NOT "
              "NULL, PRIMARY KEY (ID))",
              "CREATE TABLE PRODUTOS_SUBGRUPO (ID INTEGER NOT NULL, ID_GRUPO INTEGER, "
              "SUBGRUPO VARCHAR(20) COLLATE NONE, CONSTRAINT PK_PRODUTOS_SUBGRUPO PRIMARY "
              "KEY (ID))"})
            run.runner().guarded(sql);
        op.log.clear();
    }

    db::Connection& db() { return run.runner().connection(); }
    // The lines a step writes, run under the alignment's guard.
    std::vector<std::string> linhasDe(Passo step) {
        op.log.clear();
        run.runner().guard([&] { step(run.stepContext()); });
        auto lines = std::move(op.log);
        op.log.clear();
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

// The steps of builds 9170 to 9175 in the order the alignment calls them.
inline const std::vector<Passo>& steps9170a9175() {
    static const std::vector<Passo> steps = {
        release::CriaEstruturaTabelas9170, release::CriaEstruturaTabelas9172,
        release::CriaEstruturaTabelas9173, release::CriaEstruturaTabelas9174,
        release::CriaEstruturaTabelas9175};
    return steps;
}

}  // namespace quor::test
