// A headless update of a sample installation at build 9100 whose release folder holds the
// reference files: for an issuer in GO and one in SP, the run reaches its end text and the run
// log holds, in order, every line that steps 9152 to 9169 promise for that database.
#include <gtest/gtest.h>

#include "headless_run.h"
#include "release/catalogue/steps_9152_9169_fixture.h"

namespace quor::test {
namespace {

TEST(Steps9152a9169Run, update_from_9100_logs_every_line_of_gates_53_to_71_and_reaches_the_end) {
    for (const char* uf : {"GO", "SP"}) {
        SCOPED_TRACE(uf);
        HeadlessRun headless(9100);
        auto& [installation, op, data, run] = headless;
        installation.connect()->execute("UPDATE EMITENTE SET UF = :UF", {{"UF", uf}});
        escreveArquivosReferencia(installation.releaseDir());
        std::vector<int> gates;
        run.observadorGates = [&](const release::Gate& gate) { gates.push_back(gate.numero); };

        ASSERT_TRUE(run.IniciaIntalacao());

        EXPECT_TRUE(containsInOrder(op.log, linhasDe9151(uf, run.state().Origem)));
        ASSERT_FALSE(op.log.empty());
        EXPECT_EQ(op.log.back(), "ATUALIZAÇÃO CONCLUÍDA >>>>>>>>>>> ...");
        EXPECT_TRUE(op.boxes.empty());
        // Every gate from 53 to 71 but 61 (step 9160b, for build 9160 alone) ran, in order.
        std::vector<int> esperados;
        for (int g = 53; g <= 71; ++g)
            if (g != 61) esperados.push_back(g);
        std::vector<int> entre;
        for (int g : gates)
            if (g >= 53 && g <= 71) entre.push_back(g);
        EXPECT_EQ(entre, esperados);
    }
}

}  // namespace
}  // namespace quor::test
