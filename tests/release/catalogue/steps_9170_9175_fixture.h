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
        run.settings.caminhoAtualizacao = installation.installDir();
        run.settings.pastaRelease = installation.releaseDir();
        run.settings.pegaPathDesktop = [] { return std::string(); };
        run.defineCaminhos();
        EXPECT_TRUE(run.PodeAtualizar());
        auto ctx = run.stepContext();
        for (const auto& g : release::gatesAlinhamento()) {
            if (g.nome == "CriaEstruturaTabelas9170") break;
            if (g.admite(run.state().aBuildNoBanco)) g.conteudo(ctx);
        }
        op.log.clear();
    }

    db::Connection& db() { return run.runner().connection(); }
    // The lines a step writes, run under the alignment's guard.
    std::vector<std::string> linhasDe(Passo step) {
        op.log.clear();
        auto ctx = run.stepContext();
        run.runner().guard([&] { step(ctx); });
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
