// The alignment's gates: which gates a stored build admits (by the gates actually entered on
// the real server) and the content of gates 1 to 11 and 16 on the base schema.
#include "catalogue/alinha_banco_dados.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "update_run/update_run.h"
#include "update_run_fixture.h"

namespace quor::release::test {
namespace {

namespace fs = std::filesystem;

// Returns the numbers from..to, both ends included, leaving out those in except. For example,
// range(59, 76, {61}) gives 59, 60 and then 62 to 76, which is 17 numbers.
std::vector<int> range(int from, int to, std::vector<int> except = {}) {
    std::vector<int> r;
    for (int i = from; i <= to; ++i)
        if (std::find(except.begin(), except.end(), i) == except.end()) r.push_back(i);
    return r;
}

// A stored build and the gate numbers the alignment must enter for it, in entry order.
struct Admission {
    int build;
    std::vector<int> gates;
};

// Lets gtest print a failing parameter as its build alone.
std::ostream& operator<<(std::ostream& os, const Admission& a) {
    return os << a.build;
}

// A run prepared as the pre-check leaves it.
struct PreparedRun {
    // Points the run at the installation and release folders, defines the paths and requires the
    // pre-check to pass. The operator's lines are then cleared, so only the alignment's output
    // remains.
    explicit PreparedRun(const Installation& inst) : run(data, op) {
        run.settings.caminhoAtualizacao = inst.installDir();
        run.settings.pastaRelease = inst.releaseDir();
        run.settings.pegaPathDesktop = [] { return std::string(); };
        run.defineCaminhos();
        EXPECT_TRUE(run.PodeAtualizar());
        op.lines.clear();
    }
    // Collects each gate's number as AlinhaBancoDados enters it, in call order.
    std::vector<int> align() {
        std::vector<int> entered;
        run.AlinhaBancoDados([&](const Gate& g) { entered.push_back(g.numero); });
        return entered;
    }
    // op and data are declared before run, so they are constructed before the run that takes them,
    // because members initialise in declaration order.
    RecordingOperator op;
    TFDataModule data;
    UpdateRun run;
};

class GateAdmission : public ::testing::TestWithParam<Admission> {};

TEST_P(GateAdmission, enters_exactly_the_gates_of_the_stored_build) {
    // A fresh installation at the parameter's stored build is made for each case.
    Installation inst(GetParam().build);
    PreparedRun r(inst);
    EXPECT_EQ(r.align(), GetParam().gates);
}

// Gate 61 compares with = 9160, so it is entered at 9160 and left out at the builds below. At 9175
// no gate is entered. Each test is named by its build.
INSTANTIATE_TEST_SUITE_P(StoredBuilds, GateAdmission,
                         ::testing::Values(Admission{9175, {}},
                                           // step 9170 runs again at 9170 (<=), then 9172 to 9175
                                           Admission{9170, range(72, 76)},
                                           // 9160b alone at 9160; step 9160 not
                                           Admission{9160, range(61, 76, {})},
                                           Admission{9159, range(59, 76, {61})},
                                           // gate 52 (< 9151) closed, gate 53 (<= 9152) open
                                           Admission{9151, range(53, 76, {61})},
                                           // step 9132 runs again at 9132
                                           Admission{9132, range(34, 76, {61})},
                                           Admission{9100, range(1, 76, {61})}),
                         [](const auto& info) { return std::to_string(info.param.build); });

// Gate i+1 sits at index i, so gates[60] is gate 61, the = 9160 gate, and gates[75] is the last
// gate.
TEST(GateTable, has_76_gates_numbered_in_order_with_the_documented_edges) {
    const auto& gates = gatesAlinhamento();
    ASSERT_EQ(gates.size(), 76u);
    for (size_t i = 0; i < gates.size(); ++i) EXPECT_EQ(gates[i].numero, static_cast<int>(i) + 1);
    // textoComparacao shows the gate's operator and build, in the three forms <, <= and =.
    EXPECT_EQ(gates[0].textoComparacao(), "< 9102");
    EXPECT_EQ(gates[12].textoComparacao(), "<= 9115");
    EXPECT_EQ(gates[60].textoComparacao(), "= 9160");
    EXPECT_EQ(gates[60].nome, "CriaEstruturaTabelas9160b");
    EXPECT_EQ(gates[30].nome, "CriaEstruturaTabelas9129");  // between 9128b and 9130
    EXPECT_EQ(gates[75].nome, "CriaEstruturaTabelas9175");
}

// Gates 2 to 6 on the base schema of build 9100, in order.
const std::vector<std::string> kColumnLines = {
    "SQL ... ALTER TABLE NFE_ITENS ADD NRO_PEDIDO VARCHAR(   15)\n",
    "SQL ... ALTER TABLE NFE_ITENS ADD NRO_ITEM_PEDIDO VARCHAR(   6)\n",
    "SQL ... ALTER TABLE NFE_ITENS ADD ICMS_TAXA_ST_PROPRIO NUMERIC( 18, 2) DEFAULT 0\n",
    "SQL ... ALTER TABLE PRODUTOS_ALIQUOTAS_ST ADD MVA NUMERIC( 18, 4)\n",
    "SQL ... ALTER TABLE PRODUTOS ADD ANP_GLP_TAXA NUMERIC( 18, 4)\n",
    "SQL ... ALTER TABLE PRODUTOS ADD ANP_GNN_TAXA NUMERIC( 18, 4)\n",
    "SQL ... ALTER TABLE PRODUTOS ADD ANP_GNI_TAXA NUMERIC( 18, 4)\n",
    "SQL ... ALTER TABLE PRODUTOS ADD ANP_GLP_PESO_LIQ NUMERIC( 18, 4)\n",
    "SQL ... ALTER TABLE NFCE_ITENS ADD ANP_GLP_TAXA NUMERIC( 18, 4)\n",
    "SQL ... ALTER TABLE NFCE_ITENS ADD ANP_GNN_TAXA NUMERIC( 18, 4)\n",
    "SQL ... ALTER TABLE NFCE_ITENS ADD ANP_GNI_TAXA NUMERIC( 18, 4)\n",
    "SQL ... ALTER TABLE NFCE_ITENS ADD ANP_GLP_PESO_LIQ NUMERIC( 18, 4)\n",
    "SQL ... ALTER TABLE NFE_ITENS ADD ANP_GLP_TAXA NUMERIC( 18, 4)\n",
    "SQL ... ALTER TABLE NFE_ITENS ADD ANP_GNN_TAXA NUMERIC( 18, 4)\n",
    "SQL ... ALTER TABLE NFE_ITENS ADD ANP_GNI_TAXA NUMERIC( 18, 4)\n",
    "SQL ... ALTER TABLE NFE_ITENS ADD ANP_GLP_PESO_LIQ NUMERIC( 18, 4)\n",
    "SQL ... ALTER TABLE PARAMETROS ADD IMPORT_UPDTE_CUSTO CHAR(     3)  COLLATE NONE\n",
    "SQL ... ALTER TABLE NOTA_COMPRA ADD DATA_LANC DATE\n",
    "Update SQL ... update PARAMETROS SET IMPORT_UPDTE_CUSTO = 'SIM' \n",
    "Update SQL ... update NOTA_COMPRA SET DATA_LANC = DATA_SAIDA \n",
    "SQL ... ALTER TABLE NOTA_COMPRA ADD MOVIMENTA_ESTOQUE CHAR(     1)\n",
};

// Keeps only the SQL primitive lines. rfind(prefix, 0) == 0 is a starts-with test.
std::vector<std::string> primitiveLines(const RecordingOperator& op) {
    std::vector<std::string> lines;
    for (const auto& l : op.lines)
        if (l.rfind("SQL ... ", 0) == 0 || l.rfind("Update SQL ... ", 0) == 0) lines.push_back(l);
    return lines;
}

// Runs the content of gates first..last, as the alignment would for build 9100.
void runGates(UpdateRun& run, int first, int last) {
    // One step context serves every gate in the range.
    StepContext ctx = run.stepContext();
    // Gates run in table order, with both ends of the range included.
    for (const auto& g : gatesAlinhamento())
        if (g.numero >= first && g.numero <= last) g.conteudo(ctx);
}

// Reads a single-value query as an int.
int count(db::Connection& c, const std::string& sql) {
    return static_cast<int>(c.scalar(sql)->asInt());
}

// The first pass logs 19 column additions and two updates. The second pass, where every addition
// fails, logs only the two updates.
TEST(EarlyGates, add_columns_once_and_repeat_only_the_updates) {
    Installation inst(9100);
    PreparedRun r(inst);
    runGates(r.run, 1, 11);
    EXPECT_EQ(primitiveLines(r.op), kColumnLines);
    auto c = inst.connect();
    // The gate content fills the new columns: the parameter becomes SIM and DATA_LANC takes the
    // value of DATA_SAIDA.
    EXPECT_EQ(c->scalar("select IMPORT_UPDTE_CUSTO from PARAMETROS")->asString(), "SIM");
    EXPECT_EQ(c->scalar("select DATA_LANC from NOTA_COMPRA where ID = 1")->asString(),
              "2026-11-30");

    // A database whose stored build was set back: every addition fails silently.
    r.op.lines.clear();
    runGates(r.run, 1, 11);
    EXPECT_EQ(primitiveLines(r.op),
              (std::vector<std::string>{
                  "Update SQL ... update PARAMETROS SET IMPORT_UPDTE_CUSTO = 'SIM' \n",
                  "Update SQL ... update NOTA_COMPRA SET DATA_LANC = DATA_SAIDA \n"}));
    // After the second pass there is still a single Estoque module row, so the module insert is
    // not duplicated.
    EXPECT_EQ(count(*c,
                    "select COUNT(*) from USUARIO_MODULOS where GRUPO = 'Estoque' and "
                    "DESCRICAO = 'Alterar Quantidade'"),
              1);
}

// On the 9100 sample, gate 1's Estoque module receives ID 1.
TEST(EarlyGates, gate_1_gives_the_first_module_id_1) {
    Installation inst(9100);
    PreparedRun r(inst);
    runGates(r.run, 1, 1);
    EXPECT_EQ(
        inst.connect()->scalar("select ID from USUARIO_MODULOS where GRUPO = 'Estoque'")->asInt(),
        1);
}

TEST(EarlyGates, create_their_folders_and_copy_the_mdfe_logo_only_when_missing) {
    Installation inst(9100);
    const fs::path rel = inst.sample.releaseDir, dst = inst.sample.installDir;
    // The release carries a logo, but the installation has no Logo folder yet.
    fs::create_directories(rel / "Logo");
    std::ofstream(rel / "Logo" / "LogoMdfe.bmp") << "release";
    PreparedRun r(inst);

    // Gates 9 to 11 together create the three folders in the installation.
    runGates(r.run, 9, 11);
    for (const char* folder : {"XML_MDFe", "ArquivoPRN", "imgPagamentos"})
        EXPECT_TRUE(fs::is_directory(dst / folder)) << folder;
    // No Logo folder in the installation: the copy simply does not happen.
    EXPECT_FALSE(fs::exists(dst / "Logo"));

    // Once the Logo folder exists, gate 10 copies the release logo into it.
    fs::create_directories(dst / "Logo");
    runGates(r.run, 10, 10);
    EXPECT_TRUE(fs::exists(dst / "Logo" / "LogoMdfe.bmp"));

    // A logo already in the installation is kept: rerunning gate 10 leaves its content as "own".
    std::ofstream(dst / "Logo" / "LogoMdfe.bmp") << "own";
    runGates(r.run, 10, 10);
    std::ifstream kept(dst / "Logo" / "LogoMdfe.bmp");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "own");
}

TEST(Gate16, announces_and_copies_the_billing_images_without_subfolders) {
    Installation inst(9100);
    const fs::path rel = inst.sample.releaseDir, dst = inst.sample.installDir;
    // The antigos subfolder is there to check that only the top level of Logos is copied.
    fs::create_directories(rel / "Cobranca" / "Logos" / "antigos");
    std::ofstream(rel / "Cobranca" / "Logos" / "001.bmp") << "banco";
    std::ofstream(rel / "Cobranca" / "Logos" / "antigos" / "velho.bmp") << "x";
    PreparedRun r(inst);
    runGates(r.run, 16, 16);
    // Gate 16 logs an announcement for Remessa and for ImgLayout, and sets a matching Copiando
    // progress text for each.
    EXPECT_EQ(r.op.linesStartingWith("Atualizando"),
              (std::vector<std::string>{"Atualizando Remessa ...", "Atualizando ImgLayout ..."}));
    EXPECT_EQ(r.op.progressTexts,
              (std::vector<std::string>{"Copiando Remessa ...", "Copiando ImgLayout ..."}));
    EXPECT_TRUE(fs::exists(dst / "Cobranca" / "Logos" / "001.bmp"));
    EXPECT_FALSE(fs::exists(dst / "Cobranca" / "Logos" / "antigos"));
    // A release without layout images still gives the installation the (empty) folder.
    EXPECT_TRUE(fs::is_directory(dst / "Cobranca" / "ImgLayout"));
}

TEST(Gates, a_failing_step_ends_only_that_step) {
    Installation inst(9100);
    PreparedRun r(inst);
    // Gate 3 alters a table that gate 2's step creates; without gate 2 that addition fails and
    // the other additions still run.
    runGates(r.run, 3, 3);
    const auto lines = primitiveLines(r.op);
    // Gate 3's step logs nine additions here, and none of them is the MVA column it could not add.
    EXPECT_EQ(lines.size(), 9u);
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "SQL ... ALTER TABLE PRODUTOS_ALIQUOTAS_ST ADD MVA NUMERIC( 18, 4)\n"),
              0);
}

}  // namespace
}  // namespace quor::release::test
