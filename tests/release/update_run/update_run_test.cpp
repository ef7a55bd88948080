// The pre-check and the run sequence against sample installations on the local server.
#include "update_run/update_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "catalogue/alinha_banco_dados.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "support/tcp_proxy.h"
#include "update_run/maintenance.h"
#include "update_run/marcador_retomada.h"
#include "update_run/registro_atualizacao.h"
#include "update_run/pasta_release.h"
#include "update_run_fixture.h"

namespace quor::release::test {
namespace {

namespace fs = std::filesystem;

// kRecusa is the start of the refusal box. The tests append the build that was read, or "0" when
// no build could be read.
const char* const kConectando = "Realizando conexão com banco de dados Quor.FDB..";
const char* const kFim = "ATUALIZAÇÃO CONCLUÍDA >>>>>>>>>>> ...";
const char* const kRecusa = "Esta release só pode ser usada apartir da build 9100\r\nBuild atual: ";

// Records the stages in the order the run calls them.
struct RecordingStages : Stages {
    void databaseCopy(const StageContext&) override { calls.push_back("databaseCopy"); }
    void closePrograms(const StageContext&) override { calls.push_back("closePrograms"); }
    void deploy(const StageContext&) override { calls.push_back("deploy"); }
    void startPixService(const StageContext&) override { calls.push_back("startPixService"); }
    std::vector<std::string> calls;
};

struct RunUnderTest {
    // `run` takes data, op and stages, which are declared before it. Members are constructed in
    // declaration order, so moving `run` above them would hand it members not yet built.
    explicit RunUnderTest(const Installation& inst) : run(data, op, &stages) {
        run.settings.caminhoAtualizacao = inst.installDir();
        run.settings.pastaRelease = inst.releaseDir();
        // The desktop is a folder of the installation's temporary folder. The state's
        // DestinoDesktop is checked against it, with a trailing slash.
        run.settings.pegaPathDesktop = [dir = inst.dir.path()] {
            return (dir / "Desktop").string();
        };
    }
    RecordingOperator op;
    RecordingStages stages;
    TFDataModule data;
    UpdateRun run;
};

// Every box must be an error box captioned "Erro". Returns their texts in the order they were
// shown.
std::vector<std::string> boxTexts(const RecordingOperator& op) {
    std::vector<std::string> texts;
    for (const auto& b : op.boxes) {
        EXPECT_EQ(b.caption, "Erro");
        EXPECT_EQ(b.icon, MessageIcon::Error);
        texts.push_back(b.text);
    }
    return texts;
}

// At the release build itself the pre-check passes and the log holds only the connection line, the
// build line and the end text.
TEST(PreCheck, database_at_the_release_build_passes_and_runs_no_gate) {
    Installation inst(9175);
    RunUnderTest r(inst);
    EXPECT_TRUE(r.run.IniciaIntalacao());
    EXPECT_EQ(r.op.lines, (std::vector<std::string>{
                              kConectando, "Build do banco: 9175   Build atual: 9175", kFim}));
    EXPECT_TRUE(r.op.boxes.empty());
    // No copy at the release's own build, even with the box ticked.
    EXPECT_EQ(r.stages.calls,
              (std::vector<std::string>{"closePrograms", "deploy", "startPixService"}));
    EXPECT_EQ(inst.storedBuild(), 9175);
    // Each folder in the state gets a trailing "/".
    EXPECT_EQ(r.run.state().Origem, inst.releaseDir() + "/");
    EXPECT_EQ(r.run.state().Destino, inst.installDir() + "/");
    EXPECT_EQ(r.run.state().DestinoDesktop, (inst.dir.path() / "Desktop").string() + "/");
}

// One build behind: the copy stage runs first, its text is both the third log line and the first
// progress text, and the build is then recorded as 9175.
TEST(PreCheck, older_database_is_copied_first_and_gets_the_release_build) {
    Installation inst(9174);
    RunUnderTest r(inst);
    EXPECT_TRUE(r.run.IniciaIntalacao());
    EXPECT_EQ(r.stages.calls, (std::vector<std::string>{"databaseCopy", "closePrograms", "deploy",
                                                        "startPixService"}));
    EXPECT_EQ(r.op.lines.at(2), "Executando Cópia de Segurança do banco de dados ...");
    EXPECT_EQ(r.op.progressTexts.front(), "Executando Cópia de Segurança do banco de dados ...");
    EXPECT_EQ(r.op.progressTexts.back(), "Alinha banco de dados ...");
    EXPECT_EQ(r.op.lines.back(), kFim);
    EXPECT_EQ(inst.storedBuild(), 9175);
}

TEST(PreCheck, unticked_backup_box_skips_the_copy) {
    Installation inst(9174);
    RunUnderTest r(inst);
    r.run.settings.opcoes.cbxExecutarBackup = false;
    // The return value is not checked here. Only the order of the stages matters.
    r.run.IniciaIntalacao();
    EXPECT_EQ(r.stages.calls.front(), "closePrograms");
}

// One refusal case: the build stored in the database, the box texts in order, and the last log
// line.
struct Refusal {
    int build;
    std::vector<std::string> boxes;
    std::string endLine;  // the run log's last line, after the end text
};

class RefusedBuild : public ::testing::TestWithParam<Refusal> {};

// A refused run returns false, calls no stage and leaves the build as it was. Its log still
// carries the end text, followed by the refusal line.
TEST_P(RefusedBuild, shows_its_boxes_touches_nothing_and_still_ends) {
    const auto& c = GetParam();
    Installation inst(c.build);
    RunUnderTest r(inst);
    EXPECT_FALSE(r.run.IniciaIntalacao());
    EXPECT_EQ(boxTexts(r.op), c.boxes);
    EXPECT_EQ(r.op.lines, (std::vector<std::string>{
                            kConectando,
                            "Build do banco: " + std::to_string(c.build) + "   Build atual: 9175",
                            kFim, c.endLine}));
    EXPECT_EQ(r.run.fim().desfecho, Desfecho::Recusada);
    EXPECT_TRUE(r.stages.calls.empty());
    EXPECT_EQ(inst.storedBuild(), c.build);
}

// 9099 is below the minimum of 9100 and gets two boxes. 9180 is above the release's 9175 and gets
// one. Test names are made from the build.
INSTANTIATE_TEST_SUITE_P(
    Builds, RefusedBuild,
    ::testing::Values(
        Refusal{9099,
                {"Atualização interrompida, Esta release só pode atualizar o sistema apartir da "
                 "build 9100",
                 std::string(kRecusa) + "9099"},
                "ATUALIZAÇÃO RECUSADA: build do banco 9099 anterior à 9100"},
        Refusal{9180,
                {std::string(kRecusa) + "9180"},
                "ATUALIZAÇÃO RECUSADA: build do banco 9180 posterior à desta release (9175)"}),
    [](const auto& info) { return "build_" + std::to_string(info.param.build); });

// A folder without the suite's programs and line scripts (Release's own folder once installed)
// would stop the programs, bring nothing and record the build.
TEST(ReleaseFolder, without_programs_or_scripts_is_refused_before_anything_is_stopped_or_written) {
    Installation inst(9150);
    // The folder holds only a subfolder and a text file, which is neither a program nor a line
    // script.
    const fs::path vazia = inst.dir.path() / "sem release";
    fs::create_directories(vazia / "IBPT");
    std::ofstream(vazia / "LEIAME.txt") << "nada\n";
    RunUnderTest r(inst);
    r.run.settings.pastaRelease = vazia.string();
    // Lists every path under the installation. Equal lists before and after show that the refusal
    // wrote nothing there.
    const auto antes = [&] {
        std::vector<fs::path> arquivos;
        for (const auto& e : fs::recursive_directory_iterator(inst.sample.installDir))
            arquivos.push_back(e.path());
        return arquivos;
    };
    const auto arquivosAntes = antes();
    EXPECT_FALSE(r.run.IniciaIntalacao());
    EXPECT_EQ(
        boxTexts(r.op),
        (std::vector<std::string>{"Atualização interrompida, a pasta da atualização não contém "
                                  "nenhum programa nem script da release: " +
                                  vazia.string() + "/"}));
    // This refusal comes before the connection, so unlike the build refusals there is not even the
    // connection line.
    EXPECT_TRUE(r.op.lines.empty());
    EXPECT_TRUE(r.stages.calls.empty());
    EXPECT_EQ(antes(), arquivosAntes);  // no lock file, no run log
    EXPECT_EQ(inst.storedBuild(), 9150);
}

TEST(ReleaseFolder, one_program_under_either_name_or_one_line_script_makes_a_release) {
    // A program with and without ".exe", a second program, and a ".sql" script each make a release
    // alone. Each is tried in a fresh folder that is checked empty first.
    for (const char* arquivo : {"Talao.exe", "Talao", "Crediario", "TabelaNCM-SH.sql"}) {
        quor::test::TempDir pasta;
        const std::string origem = pasta.path().string() + "/";
        EXPECT_FALSE(pastaTemRelease(origem));
        // Creates an empty file. Only its name counts.
        std::ofstream(pasta.path() / arquivo).flush();
        EXPECT_TRUE(pastaTemRelease(origem)) << arquivo;
    }
}

// Without Conexao.ini there is no connection line, the build is unknown so the second box ends in
// "0", and the refusal line names the installation folder.
TEST(PreCheck, missing_conexao_ini_shows_two_boxes_the_second_ending_in_zero) {
    Installation inst(9150);
    fs::remove(inst.sample.installDir / "Conexao.ini");
    RunUnderTest r(inst);
    EXPECT_FALSE(r.run.IniciaIntalacao());
    EXPECT_EQ(boxTexts(r.op),
              (std::vector<std::string>{"Atualização interrompida, Arquivo de configuração do "
                                        "banco não encontrado: Conexao.ini",
                                        std::string(kRecusa) + "0"}));
    EXPECT_EQ(r.op.lines, (std::vector<std::string>{
                            kFim, "ATUALIZAÇÃO RECUSADA: Conexao.ini não encontrado em " +
                                      inst.installDir() + "/"}));
    EXPECT_EQ(inst.storedBuild(), 9150);
}

// With no row in PARAMETROS the first box is task-modal. The build line is left out because no
// build was read.
TEST(PreCheck, empty_parametros_says_the_table_has_no_row_task_modal) {
    Installation inst(9150);
    inst.connect()->execute("DELETE FROM PARAMETROS");
    RunUnderTest r(inst);
    EXPECT_FALSE(r.run.IniciaIntalacao());
    ASSERT_EQ(r.op.boxes.size(), 2u);
    EXPECT_EQ(r.op.boxes[0].text,
              "Atualização interrompida, a tabela PARAMETROS não tem registro: a build do banco "
              "não pode ser lida");
    EXPECT_TRUE(r.op.boxes[0].taskModal);
    EXPECT_EQ(r.op.boxes[1].text, std::string(kRecusa) + "0");
    // No build line without a build.
    EXPECT_EQ(r.op.lines, (std::vector<std::string>{
                            kConectando, kFim,
                            "ATUALIZAÇÃO RECUSADA: a tabela PARAMETROS não tem registro"}));
}

// A NULL build reads as 0, which is below 9100, so PodeAtualizar refuses on its own.
TEST(PreCheck, null_build_reads_as_zero_and_is_refused) {
    Installation inst(9150);
    inst.connect()->execute("UPDATE PARAMETROS SET VERSAO_BANCO = NULL");
    RunUnderTest r(inst);
    EXPECT_FALSE(r.run.PodeAtualizar());
    EXPECT_EQ(r.run.state().aBuildNoBanco, 0);
}

TEST(PreCheck, unreachable_database_shows_the_connection_error) {
    Installation inst(9150);
    {
        platform::IniFile ini(inst.sample.installDir / "Conexao.ini");
        // RETAGUARDA is pointed at a database file that does not exist in the temporary folder.
        ini.write("CONEXAO", "RETAGUARDA", (inst.dir.path() / "missing.fdb").string());
        ini.save();
    }
    RunUnderTest r(inst);
    r.run.defineCaminhos();
    EXPECT_FALSE(r.run.PodeAtualizar());
    ASSERT_EQ(r.op.boxes.size(), 1u);
    EXPECT_EQ(r.op.boxes[0].text.rfind("Atualização interrompida, Não foi possivel conectar com a "
                                       "base de dados!\rErro: ",
                                       0),
              0u);
    // The length check requires text after the fixed prefix: the reason the connection failed.
    EXPECT_GT(r.op.boxes[0].text.size(), 80u) << "the reason follows";
}

// A second PARAMETROS row holds another build. The build read must match the first row the same
// query returns, while the update writes 9175 into both rows.
TEST(BuildNumber, first_row_decides_and_the_update_writes_every_row) {
    Installation inst(9150);
    auto c = inst.connect();
    c->execute("INSERT INTO PARAMETROS (ID, VERSAO_BANCO) VALUES (2, 9120)");
    RunUnderTest r(inst);
    r.run.defineCaminhos();
    ASSERT_TRUE(r.run.PodeAtualizar());
    EXPECT_EQ(FnPegaVersaoBuildNoBanco(r.run.runner()),
              c->scalar("select COALESCE(VERSAO_BANCO,0) from PARAMETROS")->asString());
    UpdateVersaoBanco(r.run.runner(), "9175");
    EXPECT_EQ(c->scalar("select COUNT(*) from PARAMETROS where VERSAO_BANCO = 9175")->asInt(), 2);
}

// The trigger rejects every update of PARAMETROS, so recording the build fails. The DbError
// propagates out of IniciaIntalacao.
TEST(RunSequence, failure_to_record_the_build_ends_the_run_without_the_end_text) {
    Installation inst(9150);
    auto c = inst.connect();
    c->execute("CREATE EXCEPTION E_BLOQUEIO 'bloqueado'");
    c->execute(
        "CREATE TRIGGER PARAMETROS_BLOQUEIO FOR PARAMETROS ACTIVE BEFORE UPDATE POSITION 0 AS "
        "BEGIN EXCEPTION E_BLOQUEIO; END");
    RunUnderTest r(inst);
    std::vector<int> gates;
    r.run.observadorGates = [&](const Gate& g) { gates.push_back(g.numero); };
    std::string error;
    try {
        r.run.IniciaIntalacao();
    } catch (const db::DbError& e) {
        error = e.message();
    }
    ASSERT_FALSE(error.empty()) << "the failure propagates";
    EXPECT_EQ(r.run.fim().desfecho, Desfecho::Falhou);
    // The run log, the kept one included, ends by saying why, on one line.
    const std::string endLine = r.op.lines.back();
    EXPECT_EQ(endLine, "ATUALIZAÇÃO FALHOU: " + r.run.fim().motivo);
    EXPECT_NE(endLine.find("E_BLOQUEIO"), std::string::npos) << endLine;
    // linhasDoTexto splits the text into lines. Exactly one means no line break from the database
    // message reaches the end line.
    EXPECT_EQ(linhasDoTexto(endLine).size(), 1u);
    ASSERT_TRUE(r.run.arquivoRegistro());
    EXPECT_TRUE(platform::readFile(*r.run.arquivoRegistro()).ends_with("\n" + endLine + "\n"));
    // The stages stop after deploy. The build is recorded before any gate, so its failure leaves
    // no gate entered and startPixService uncalled.
    EXPECT_EQ(r.stages.calls,
              (std::vector<std::string>{"databaseCopy", "closePrograms", "deploy"}));
    EXPECT_EQ(inst.storedBuild(), 9150);
    EXPECT_TRUE(gates.empty());
}

// 9174 is recorded as 9175 before alignment, yet gate 76 still runs. The choice of gates uses the
// 9174 that was read earlier, whereas a database already at 9175 runs none.
TEST(RunSequence, alignment_decides_by_the_build_read_before_it_was_recorded) {
    Installation inst(9174);
    RunUnderTest r(inst);
    std::vector<int> entered;
    r.run.observadorGates = [&](const Gate& g) { entered.push_back(g.numero); };
    r.run.IniciaIntalacao();
    EXPECT_EQ(inst.storedBuild(), 9175);
    EXPECT_EQ(entered, (std::vector<int>{76}));
}

TEST(Primitives, column_addition_logs_the_statement_with_a_closing_line_break_once) {
    Installation inst(9150);
    RunUnderTest r(inst);
    r.run.defineCaminhos();
    ASSERT_TRUE(r.run.PodeAtualizar());
    // The pre-check's lines are cleared, so only the primitives' lines are compared.
    r.op.lines.clear();
    ComparaCampoNovosNoBancoDados(r.run.runner(), "NFE_ITENS", "NRO_PEDIDO",
                                  "NRO_PEDIDO VARCHAR(   15)");
    ComparaCampoNovosNoBancoDados(r.run.runner(), "NFE_ITENS", "NRO_PEDIDO",
                                  "NRO_PEDIDO VARCHAR(   15)");
    UpdateGenericoNoBancoDados(r.run.runner(), "NOTA_COMPRA", "NUMERO = 7", "WHERE ID = 1");
    UpdateGenericoNoBancoDados(r.run.runner(), "TABELA_QUE_NAO_EXISTE", "X = 1", "");
    // Two identical column additions log one statement, and the update of a table that does not
    // exist logs nothing. Each logged line ends in a single "\n".
    EXPECT_EQ(r.op.lines, (std::vector<std::string>{
                              "SQL ... ALTER TABLE NFE_ITENS ADD NRO_PEDIDO VARCHAR(   15)\n",
                              "Update SQL ... update NOTA_COMPRA SET NUMERO = 7 WHERE ID = 1\n"}));
    EXPECT_EQ(inst.connect()->scalar("select NUMERO from NOTA_COMPRA where ID = 1")->asInt(), 7);
}

}  // namespace
}  // namespace quor::release::test

namespace quor::release::test {
namespace {

TEST(RunSequence, lost_server_stops_the_alignment_and_the_next_run_resumes_it) {
    Installation inst(9100);
    // A proxy to the test server. The installation's port is pointed at it, and the real port is
    // kept so it can be restored.
    quor::test::TcpProxy proxy(quor::test::testDbHost(), std::stoi(quor::test::testDbPort()));
    const auto conexao = inst.sample.installDir / "Conexao.ini";
    const std::string porta = platform::IniFile(conexao).read("CONEXAO", "PORTA");
    platform::IniFile::writeValue(conexao, "CONEXAO", "PORTA", std::to_string(proxy.port()));
    std::vector<int> entered;
    {
        RunUnderTest r(inst);
        r.run.observadorGates = [&](const Gate& g) {
            entered.push_back(g.numero);
            // Cutting the proxy as gate 20 is entered loses the server in the middle of alignment.
            if (g.numero == 20) proxy.cut();
        };
        // An interrupted run still returns true. interrompida() and the outcome tell it apart from
        // a finished one.
        EXPECT_TRUE(r.run.IniciaIntalacao());
        EXPECT_TRUE(r.run.interrompida());
        EXPECT_EQ(entered.back(), 20);
        EXPECT_NE(r.op.lines.back(), kFim);
        ASSERT_EQ(r.op.boxes.size(), 1u);
        EXPECT_EQ(r.op.boxes[0].caption, "Erro");
        EXPECT_EQ(r.op.boxes[0].text.rfind("A atualização não foi concluída", 0), 0u);
        // The kept run log has the box and ends by saying the run was interrupted, and why.
        EXPECT_EQ(r.run.fim().desfecho, Desfecho::Interrompida);
        EXPECT_EQ(r.op.lines.back().rfind("ATUALIZAÇÃO INTERROMPIDA: a conexão com o banco de "
                                        "dados foi perdida (",
                                        0),
                  0u)
            << r.op.lines.back();
        ASSERT_TRUE(r.run.arquivoRegistro());
        const std::string kept = platform::readFile(*r.run.arquivoRegistro());
        EXPECT_NE(kept.find("\n[caixa Erro] A atualização não foi concluída"), std::string::npos);
        EXPECT_TRUE(kept.ends_with("\n" + r.op.lines.back() + "\n"));
    }
    // The real port is restored, so the second run connects directly.
    platform::IniFile::writeValue(conexao, "CONEXAO", "PORTA", porta);
    RunUnderTest again(inst);
    std::vector<int> resumed;
    again.run.observadorGates = [&](const Gate& g) { resumed.push_back(g.numero); };
    EXPECT_TRUE(again.run.IniciaIntalacao());
    EXPECT_FALSE(again.run.interrompida());
    EXPECT_EQ(again.op.lines.back(), kFim);
    // The resumed run reads build 9100: the interrupted run never recorded a newer build.
    EXPECT_FALSE(
        again.op.linesStartingWith("Retomando atualização interrompida, build do banco lida: 9100")
            .empty());
    // The resumed run walks the same gates from the first, replaying what the first run
    // recorded up to where it lost the server.
    ASSERT_FALSE(resumed.empty());
    // The resumed run enters gates from the same first gate, replaying the recorded part, and goes
    // on to 76.
    EXPECT_EQ(resumed.front(), entered.front());
    EXPECT_EQ(resumed.back(), 76);
    EXPECT_EQ(inst.storedBuild(), 9175);
    // A finished resume leaves no marker file and no pending row.
    EXPECT_FALSE(std::filesystem::exists(inst.sample.installDir / "Release.retomada"));
    // Nothing is left pending.
    EXPECT_EQ(inst.connect()->scalar("SELECT COUNT(*) FROM RELEASE_ATUALIZACAO")->asInt(), 0);
}

struct MarkerCase {
    const char* name;
    // boxStart is empty when the marker is taken over, since no box is expected then.
    std::string text;  // BANCO=%s is replaced by the installation's database
    bool resumed;
    const char* boxStart;
};

class OlderMarker : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(OlderMarker, is_taken_over_into_the_database_or_refused_with_the_reason) {
    const MarkerCase& c = GetParam();
    Installation inst(9175);
    std::string text = c.text;
    // Only the first "%s" is replaced, with the installation's own database in the marker's form,
    // so the marker names this database.
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, bancoDoMarcador(inst.sample.connection.database));
    platform::writeFileAtomic(inst.sample.installDir / "Release.retomada", text);
    RunUnderTest r(inst);
    r.run.defineCaminhos();
    // The installation is at 9175, yet a taken-over marker sets the build read to the marker's
    // 9150, removes the file, and stores GATE=40 as GATE_CONCLUIDO.
    EXPECT_EQ(r.run.PodeAtualizar(), c.resumed);
    if (c.resumed) {
        EXPECT_EQ(r.run.state().aBuildNoBanco, 9150);
        EXPECT_FALSE(r.op.linesStartingWith("Marcador de atualização interrompida migrado").empty());
        EXPECT_FALSE(std::filesystem::exists(inst.sample.installDir / "Release.retomada"));
        EXPECT_EQ(inst.connect()->scalar("SELECT GATE_CONCLUIDO FROM RELEASE_ATUALIZACAO")->asInt(),
                  40);
    } else {
        ASSERT_EQ(r.op.boxes.size(), 1u);
        EXPECT_EQ(r.op.boxes[0].text.rfind(c.boxStart, 0), 0u) << r.op.boxes[0].text;
        // A refused marker is left in place on disk.
        EXPECT_TRUE(std::filesystem::exists(inst.sample.installDir / "Release.retomada"));
    }
}

// other_database names a different database. cut_short ends partway through the key after BUILD.
INSTANTIATE_TEST_SUITE_P(
    Cases, OlderMarker,
    ::testing::Values(
        MarkerCase{"same_database", "[RETOMADA]\nBANCO=%s\nBUILD=9150\nGATE=40\nSENTENCAS=+-", true,
                   ""},
        MarkerCase{"other_database",
                   "[RETOMADA]\nBANCO=/outro/Banco.fdb\nBUILD=9100\nGATE=4\nSENTENCAS=", false,
                   "Atualização interrompida, o marcador de uma atualização interrompida é de "
                   "outro banco (/outro/Banco.fdb)"},
        MarkerCase{"cut_short", "[RETOMADA]\nBANCO=%s\nBUILD=9100\nGA", false,
                   "Atualização interrompida, o marcador de uma atualização interrompida não "
                   "pôde ser lido"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quor::release::test

namespace quor::release::test {
namespace {

TEST(RunLogKept, each_run_keeps_its_run_log_in_a_dated_file_of_the_logs_folder) {
    Installation inst(9174);
    RunUnderTest r(inst);
    ASSERT_TRUE(r.run.IniciaIntalacao());
    const auto file = r.run.arquivoRegistro();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->parent_path(), inst.sample.installDir / "logs");
    // The file name holds the run's date and time down to seconds. Its content is every log line,
    // split by linhasDoTexto, with each part ending in "\n".
    EXPECT_TRUE(std::regex_match(file->filename().string(),
                                 std::regex(R"(Release_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.log)")))
        << *file;
    std::string expected;
    for (const auto& line : r.op.lines)
        for (const auto& part : linhasDoTexto(line)) expected += part + "\n";
    EXPECT_EQ(platform::readFile(*file), expected);

    // The next run, within the same second or not, gets a file of its own.
    RunUnderTest again(inst);
    ASSERT_TRUE(again.run.IniciaIntalacao());
    ASSERT_TRUE(again.run.arquivoRegistro());
    // A second run gets a new file even within the same second, and the first file is left as it
    // was.
    EXPECT_NE(*again.run.arquivoRegistro(), *file);
    EXPECT_EQ(platform::readFile(*file), expected);
}

// The boxes are in the kept log where they opened, marked as boxes, and the last line says why
// the run did not update.
TEST(RunLogKept, a_refused_run_keeps_its_boxes_and_ends_saying_why) {
    Installation inst(9099);
    RunUnderTest r(inst);
    EXPECT_FALSE(r.run.IniciaIntalacao());
    ASSERT_TRUE(r.run.arquivoRegistro());
    // Boxes sit where they opened, each line marked "[caixa Erro] ". The refusal box's "\r\n"
    // splits it into two marked lines.
    EXPECT_EQ(platform::readFile(*r.run.arquivoRegistro()),
              std::string(kConectando) +
                  "\n"
                  "[caixa Erro] Atualização interrompida, Esta release só pode atualizar o sistema "
                  "apartir da build 9100\n"
                  "Build do banco: 9099   Build atual: 9175\n"
                  "[caixa Erro] Esta release só pode ser usada apartir da build 9100\n"
                  "[caixa Erro] Build atual: 9099\n" +
                  kFim +
                  "\n"
                  "ATUALIZAÇÃO RECUSADA: build do banco 9099 anterior à 9100\n");
}

TEST(RunLogKept, a_logs_folder_that_cannot_be_made_is_said_in_the_run_log_and_the_run_goes_on) {
    Installation inst(9175);
    // A file named "logs" stands where the folder must go, so the folder cannot be made.
    platform::writeFileAtomic(inst.sample.installDir / "logs", "a file where the folder goes");
    RunUnderTest r(inst);
    EXPECT_TRUE(r.run.IniciaIntalacao());
    EXPECT_FALSE(r.run.arquivoRegistro());
    // The first line reports the failure with the path and a reason. The three lines of a normal
    // run at the release build follow.
    ASSERT_EQ(r.op.lines.size(), 4u);
    EXPECT_EQ(r.op.lines[0].rfind("Registro da execução não gravado: " +
                                      (inst.sample.installDir / "logs").string() + ": ",
                                  0),
              0u)
        << r.op.lines[0];
    EXPECT_EQ(r.op.lines[1], kConectando);
    EXPECT_EQ(r.op.lines.back(), kFim);
}

TEST(Maintenance, rerun_of_step_9129_runs_it_whatever_the_pre_check_says) {
    Installation inst(9180);
    RunUnderTest r(inst);
    // 9180 would be refused by the pre-check, but rerunStep9129 runs the step anyway, shows no box
    // and leaves the stored build alone.
    Maintenance(r.run).rerunStep9129();
    EXPECT_EQ(r.op.boxes.size(), 0u);
    EXPECT_FALSE(r.op.linesStartingWith("1/6 Release 9129 ").empty());
    EXPECT_EQ(inst.storedBuild(), 9180);
}

}  // namespace
}  // namespace quor::release::test

namespace quor::release::test {
namespace {

TEST(RunSequence, a_record_that_cannot_be_written_ends_the_run_and_the_next_run_resumes_it) {
    Installation inst(9100);
    {
        // The run record refuses its 40th entry: the state table made unwritable mid-run.
        auto c = inst.connect();
        // The record's tables are made first, so the trigger has a table to be created on.
        RegistroAtualizacao(*c).garanteTabelas();
        c->execute("CREATE EXCEPTION SEM_REGISTRO 'registro bloqueado'");
        // Entries whose SEQ is 40 or more are refused, so the run records part of its work and
        // then stops.
        c->execute(
            "CREATE TRIGGER BLOQUEIA FOR RELEASE_REGISTRO ACTIVE BEFORE INSERT AS BEGIN IF "
            "(NEW.SEQ >= 40) THEN EXCEPTION SEM_REGISTRO; END");
    }
    {
        RunUnderTest r(inst);
        EXPECT_TRUE(r.run.IniciaIntalacao());
        EXPECT_TRUE(r.run.interrompida());
        EXPECT_NE(r.op.lines.back(), kFim);
        ASSERT_EQ(r.op.boxes.size(), 1u);
        EXPECT_EQ(r.op.boxes[0].caption, "Erro");
        // The box carries the trigger exception's message.
        EXPECT_NE(r.op.boxes[0].text.find("registro bloqueado"), std::string::npos);
    }
    // With the trigger gone, the next run resumes from the record and finishes, leaving nothing
    // pending.
    inst.connect()->execute("DROP TRIGGER BLOQUEIA");
    RunUnderTest again(inst);
    EXPECT_TRUE(again.run.IniciaIntalacao());
    EXPECT_FALSE(again.run.interrompida());
    EXPECT_EQ(again.op.lines.back(), kFim);
    EXPECT_FALSE(
        again.op.linesStartingWith("Retomando atualização interrompida, build do banco lida: 9100")
            .empty());
    EXPECT_EQ(inst.connect()->scalar("SELECT COUNT(*) FROM RELEASE_ATUALIZACAO")->asInt(), 0);
}

}  // namespace
}  // namespace quor::release::test
