// A headless update of a sample installation at build 9100: the run reaches its end text, and
// the run log holds, in order, every line that steps 9135 to 9151 promise for that database.
#include <gtest/gtest.h>

#include "headless_run.h"
#include "release/catalogue/steps_9135_9151_lines.h"

namespace quor::test {
namespace {

TEST(Steps9135a9151Run, update_from_9100_logs_every_line_of_the_steps_and_reaches_the_end) {
    HeadlessRun headless(9100);
    auto& [installation, op, data, run] = headless;

    ASSERT_TRUE(run.IniciaIntalacao());

    // The sample holds a purchase invoice, so 9137 sets its generator and logs line 4/.
    EXPECT_TRUE(containsInOrder(op.log, linhasDe9134(true)));
    ASSERT_FALSE(op.log.empty());
    EXPECT_EQ(op.log.back(), "ATUALIZAÇÃO CONCLUÍDA >>>>>>>>>>> ...");
    EXPECT_TRUE(op.boxes.empty());

    // The service codes are in. The sample's admin (level 9) holds every module that existed
    // when 9138 aligned the permissions (9143's module, the first one added later, is missing)
    // and the cashier (level 0) holds none.
    auto c = installation.connect();
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM NFSE_TABELA_CODIGOS")->asInt(), 193);
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM USUARIO_PERMISSOES WHERE ID_USUARIO = 2")->asInt(),
              0);
    const db::Params condicional{{"D", "Importação de Venda Condicional"}};
    const std::string semPermissao =
        " FROM USUARIO_MODULOS M WHERE NOT EXISTS (SELECT 1 FROM USUARIO_PERMISSOES P "
        "WHERE P.ID_USUARIO = 1 AND P.ID_MODULO = M.ID)";
    EXPECT_EQ(
        c->scalar("SELECT COUNT(*)" + semPermissao + " AND M.DESCRICAO = :D", condicional)->asInt(),
        1);
    EXPECT_EQ(c->scalar("SELECT COUNT(*)" + semPermissao +
                            " AND M.ID < (SELECT ID FROM USUARIO_MODULOS WHERE DESCRICAO = :D)",
                        condicional)
                  ->asInt(),
              0);
    EXPECT_EQ(installation.storedBuild(), release::kBuildRelease);
}

}  // namespace
}  // namespace quor::test
