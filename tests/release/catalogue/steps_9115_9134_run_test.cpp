// A headless update of a sample installation at build 9100: the run reaches its end text, and
// the run log holds, in order, every line that steps 9115 to 9134 promise for that database.
#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "release/update_run/update_run_fixture.h"
#include "run_log_order.h"
#include "steps_9115_9134_lines.h"
#include "update_run/update_run.h"

namespace quor::test {
namespace {

TEST(Steps9115a9134Run, update_from_9100_logs_every_line_of_the_steps_and_reaches_the_end) {
    release::test::Installation installation(9100);
    release::test::RecordingOperator op;
    release::TFDataModule data;
    release::UpdateRun run(data, op);
    run.caminhoAtualizacao = installation.installDir();
    run.pastaRelease = installation.releaseDir();
    run.opcoes.cbxExecutarBackup = false;

    ASSERT_TRUE(run.IniciaIntalacao());

    auto expected = kLinhasDe9114;
    const auto rest = linhasDe9123(run.Origem);
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_TRUE(containsInOrder(op.log, expected));
    ASSERT_FALSE(op.log.empty());
    EXPECT_EQ(op.log.back(), "ATUALIZAÇÃO CONCLUÍDA >>>>>>>>>>> ...");
    EXPECT_TRUE(op.boxes.empty());

    // Both INI writers kept the connection settings the run itself depends on.
    platform::IniFile ini(run.Destino + "Conexao.ini");
    EXPECT_EQ(ini.read("CONEXAO", "RETAGUARDA"), installation.sample.database.string());
    EXPECT_EQ(ini.read("GERAL", "PESQUISA_PARTE_NOME"), "S");  // the sample's NFC-e setting
    EXPECT_EQ(ini.read("GERAL", "IMPRESSORA_NOTA_NFCe"), "Impressora Padrao");
    EXPECT_EQ(installation.storedBuild(), release::kBuildRelease);
}

}  // namespace
}  // namespace quor::test
