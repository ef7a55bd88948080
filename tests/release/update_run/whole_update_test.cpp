// A headless update of a sample installation at build 9100, for an issuer in GO and in SP, with
// and without the release folder's reference files: the run reaches its end text without a
// message box, the run log holds, in order, each block of lines the steps promise for that
// database, and what else each case pins holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "catalogue/alinha_banco_dados.h"
#include "headless_run.h"
#include "platform/ini_file.h"
#include "release/catalogue/steps_9115_9134_lines.h"
#include "release/catalogue/steps_9135_9151_lines.h"
#include "release/catalogue/steps_9152_9169_lines.h"
#include "support/templates/template_databases.h"

namespace quor::test {
namespace {

// The lines a group of steps promises, for the run's release folder (Origem).
struct LineBlock {
    const char* steps;
    std::function<std::vector<std::string>(const std::string& Origem)> lines;
};

struct WholeUpdate {
    const char* name;
    const char* uf;
    bool referenceFiles;
    std::vector<LineBlock> blocks;
    // What else the case pins, given the gates that ran in order.
    std::function<void(HeadlessRun&, const std::vector<int>& gates)> alsoHolds;
};

// Both INI writers kept the connection settings the run itself depends on.
void connectionSettingsKept(HeadlessRun& headless, const std::vector<int>&) {
    platform::IniFile ini(headless.run.state().Destino + "Conexao.ini");
    EXPECT_EQ(ini.read("CONEXAO", "RETAGUARDA"), headless.installation.sample.database.string());
    EXPECT_EQ(ini.read("GERAL", "PESQUISA_PARTE_NOME"), "S");  // the sample's NFC-e setting
    EXPECT_EQ(ini.read("GERAL", "IMPRESSORA_NOTA_NFCe"), "Impressora Padrao");
}

// The service codes are in. The sample's admin (level 9) holds every module that existed when
// 9138 aligned the permissions (9143's module, the first one added later, is missing) and the
// cashier (level 0) holds none.
void serviceCodesAndPermissions(HeadlessRun& headless, const std::vector<int>&) {
    auto c = headless.installation.connect();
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
}

// Every gate from 53 to 71 but 61 (step 9160b, for build 9160 alone) ran, in order.
void gates53to71Ran(HeadlessRun&, const std::vector<int>& gates) {
    std::vector<int> esperados;
    for (int g = 53; g <= 71; ++g)
        if (g != 61) esperados.push_back(g);
    std::vector<int> entre;
    for (int g : gates)
        if (g >= 53 && g <= 71) entre.push_back(g);
    EXPECT_EQ(entre, esperados);
}

std::vector<std::string> linhasDe9114a9134(const std::string& Origem) {
    auto lines = kLinhasDe9114;
    const auto rest = linhasDe9123(Origem);
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

const WholeUpdate kWholeUpdates[] = {
    {"GO",
     "GO",
     false,
     {{"9115 to 9134", linhasDe9114a9134},
      // The sample holds a purchase invoice, so 9137 sets its generator and logs line 4/.
      {"9135 to 9151", [](const std::string&) { return linhasDe9134(true); }}},
     [](HeadlessRun& headless, const std::vector<int>& gates) {
         connectionSettingsKept(headless, gates);
         serviceCodesAndPermissions(headless, gates);
     }},
    {"GO_with_reference_files",
     "GO",
     true,
     {{"9152 to 9169", [](const std::string& Origem) { return linhasDe9151("GO", Origem); }}},
     gates53to71Ran},
    {"SP_with_reference_files",
     "SP",
     true,
     {{"9152 to 9169", [](const std::string& Origem) { return linhasDe9151("SP", Origem); }}},
     gates53to71Ran},
};

class WholeUpdateFrom9100 : public ::testing::TestWithParam<WholeUpdate> {};

TEST_P(WholeUpdateFrom9100, logs_every_block_of_lines_in_order_and_reaches_the_end) {
    const WholeUpdate& c = GetParam();
    HeadlessRun headless(9100);
    auto& [installation, op, data, run] = headless;
    installation.connect()->execute("UPDATE EMITENTE SET UF = :UF", {{"UF", c.uf}});
    if (c.referenceFiles) templates::writeReferenceFiles(installation.releaseDir());
    std::vector<int> gates;
    run.observadorGates = [&](const release::Gate& gate) { gates.push_back(gate.numero); };

    ASSERT_TRUE(run.IniciaIntalacao());

    for (const LineBlock& block : c.blocks) {
        SCOPED_TRACE(block.steps);
        EXPECT_TRUE(containsInOrder(op.lines, block.lines(run.state().Origem)));
    }
    ASSERT_FALSE(op.lines.empty());
    EXPECT_EQ(op.lines.back(), "ATUALIZAÇÃO CONCLUÍDA >>>>>>>>>>> ...");
    EXPECT_TRUE(op.boxes.empty());
    EXPECT_EQ(installation.storedBuild(), release::kBuildRelease);
    c.alsoHolds(headless, gates);
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeUpdateFrom9100, ::testing::ValuesIn(kWholeUpdates),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quor::test
