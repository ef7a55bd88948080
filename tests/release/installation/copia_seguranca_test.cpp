/*
 * Runs the database backup step against real engines and checks what it shows and writes:
 * `pedidoCopiaSeguranca` builds the request from an installation folder, `IniciarCopiaDeSeguranca`
 * runs it and reports through a `CopiaSegurancaView`, and `RecordingView` keeps those reports for
 * comparison. A successful copy must leave `Quor.fbk` beside the database, closed to group and
 * others, and gbak must restore it to the same build. A wrong folder or password must produce one
 * error box and no file. A headless `UpdateRun` from 9150 then checks that the run log reaches
 * standard output while the labels and gbak lines reach standard error.
 */
#include "plumbing/copia_seguranca.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "cli/console_operator.h"
#include "installation/etapas_instalacao.h"
#include "own_children.h"
#include "platform/process.h"
#include "release/update_run/update_run_fixture.h"
#include "update_run/update_run.h"

namespace quor::release::test {
namespace {

using quor::test::OwnChildren;
using quor::test::OwnProcessList;

namespace fs = std::filesystem;
using quor::test::Engine;

// Records what the copy shows, in order.
class RecordingView : public CopiaSegurancaView {
public:
    // Status, button and close calls share one list so their relative order can be compared;
    // progress lines and boxes go to separate lists, so the event list does not depend on how many
    // service lines come.
    void mostraStatus(const std::string& m) override { events.push_back("status: " + m); }
    void fechaStatus() override { events.push_back("status closed"); }
    void HabilitarBotoes(bool on) override { events.push_back(on ? "buttons on" : "buttons off"); }
    void linhaProgresso(const std::string& linha) override { lines.push_back(linha); }
    void mensagem(const MessageBoxRequest& r) override { boxes.push_back(r); }
    void fecha() override { events.push_back("closed"); }

    std::vector<std::string> events;
    std::vector<std::string> lines;
    std::vector<MessageBoxRequest> boxes;
};

// Restores a backup file with gbak into a new database under `dir` and returns the stored build
// of the copy (-1 when the restore failed).
int restoredBuild(const fs::path& backup, const fs::path& dir, Engine engine) {
    const fs::path restored = dir / "restored.fdb";
    // With the server engine the target carries the test host and port, so gbak restores through
    // the server; the embedded engine gets the plain path.
    const std::string target =
        engine == Engine::Server
            ? db::ConnectionParams::composeDatabase(quor::test::testDbHost(),
                                                    quor::test::testDbPort(), restored.string())
            : restored.string();
    platform::ProcessOptions options;
    options.extraEnv = {{"ISC_USER", "SYSDBA"}, {"ISC_PASSWORD", quor::test::testDbPassword()}};
    // The credentials go through ISC_USER and ISC_PASSWORD in the child's environment, not on its
    // command line.
    const auto result = platform::runAndWait({"gbak", "-c", backup.string(), target}, options);
    // A gbak that did not start or exited nonzero gives -1, which no expected build equals.
    if (!result.started || result.exitCode != 0) return -1;
    db::ConnectionParams params;
    params.database = target;
    params.password = quor::test::testDbPassword();
    // Reads the build from the restored copy, not from the original, so a match shows the backup
    // holds the data.
    auto c = db::Connection::open(params);
    return static_cast<int>(c->scalar("select VERSAO_BANCO from PARAMETROS")->asInt());
}

// Sets QUOR_DB_PASSWORD for its lifetime. `saved_` stays empty when the variable was unset, and
// the destructor then removes the variable instead of restoring it.
class SetPassword {
public:
    explicit SetPassword(const char* value) {
        if (const char* old = std::getenv("QUOR_DB_PASSWORD")) saved_ = old;
        setenv("QUOR_DB_PASSWORD", value, 1);
    }
    ~SetPassword() {
        if (saved_.empty())
            unsetenv("QUOR_DB_PASSWORD");
        else
            setenv("QUOR_DB_PASSWORD", saved_.c_str(), 1);
    }

private:
    std::string saved_;
};

TEST(CopiaSeguranca, asks_for_quor_fdb_and_writes_quor_fbk_in_the_installation_folder) {
    quor::test::TempDir dir;
    // The temporary folder has no Conexao.ini, so the request falls back to the defaults checked
    // below.
    const std::string pasta = (dir / "Tavik/QUOR").string();
    const db::ServiceBackupRequest pedido = pedidoCopiaSeguranca(pasta);
    EXPECT_EQ(pedido.host, "localhost");  // no Conexao.ini: the usual server installation
    EXPECT_EQ(pedido.user, "sysdba");
    EXPECT_EQ(pedido.database, pasta + "/Quor.fdb");
    EXPECT_EQ(pedido.backupFile, pasta + "/Quor.fbk");
}

class CopiaSegurancaEngines : public ::testing::TestWithParam<Engine> {};

TEST_P(CopiaSegurancaEngines, copy_writes_a_backup_beside_the_database_that_gbak_restores) {
    Installation installation(9150, GetParam());
    RecordingView view;

    const auto pedido = pedidoCopiaSeguranca(installation.installDir());
    // Only the embedded engine gives a request with an empty host.
    EXPECT_EQ(pedido.host.empty(), GetParam() == Engine::Embedded);
    EXPECT_TRUE(IniciarCopiaDeSeguranca(pedido, view));

    // On success the buttons are turned off for the copy and back on once, and the status is
    // closed before the view itself.
    const std::vector<std::string> expected{"status: Gerando backup do banco...", "buttons off",
                                            "buttons on", "status closed", "closed"};
    EXPECT_EQ(view.events, expected);
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].text, "Backup realizado com sucesso!");
    EXPECT_EQ(view.boxes[0].icon, MessageIcon::Information);
    EXPECT_GT(view.lines.size(), 10u);  // the service's verbose messages, one by one

    const fs::path backup = installation.sample.installDir / "Quor.fbk";
    ASSERT_TRUE(fs::exists(backup));
    // The whole shop in one file: nobody else may read it. A server running as a user of its own
    // gets the file only from a program run as root; otherwise it creates the file itself.
    if (GetParam() == Engine::Embedded || ::geteuid() == 0)
        EXPECT_EQ(fs::status(backup).permissions() & (fs::perms::group_all | fs::perms::others_all),
                  fs::perms::none);
    quor::test::TempDir restoreDir;
    // 9150 is the build the installation was created with, so restoring it proves the backup is
    // complete enough to reopen.
    EXPECT_EQ(restoredBuild(backup, restoreDir.path(), GetParam()), 9150);
}

// The generator turns the engine value into "Server" or "Embedded", so each instance gets a
// readable test name.
INSTANTIATE_TEST_SUITE_P(Engines, CopiaSegurancaEngines,
                         ::testing::Values(Engine::Server, Engine::Embedded), [](const auto& info) {
                             return info.param == Engine::Server ? "Server" : "Embedded";
                         });

TEST(CopiaSeguranca, a_failed_copy_shows_only_the_error_and_ends_the_copy) {
    Installation installation(9150);
    quor::test::TempDir empty;
    struct Case {
        const char* name;
        std::string folder;
        const char* password;
    };
    // The empty folder has no database to copy. The wrong password keeps the real folder and
    // changes only the environment override.
    const Case cases[] = {
        {"wrong path", empty.path().string(), nullptr},
        {"wrong password", installation.installDir(), "not-the-password"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Held in an optional so the override exists for one case only and is undone before the
        // next case begins.
        std::optional<SetPassword> password;
        if (c.password) password.emplace(c.password);
        RecordingView view;

        EXPECT_FALSE(IniciarCopiaDeSeguranca(pedidoCopiaSeguranca(c.folder), view));

        ASSERT_EQ(view.boxes.size(), 1u);
        // The error text must start with the fixed heading and a CRLF, and the next check requires
        // some detail after it.
        EXPECT_EQ(view.boxes[0].text.rfind("Erro ao gerar backup!\r\n", 0), 0u);
        EXPECT_GT(view.boxes[0].text.size(), std::string("Erro ao gerar backup!\r\n").size());
        EXPECT_EQ(view.boxes[0].icon, MessageIcon::Error);
        // Unlike the success path, a failure turns the buttons on twice before the status is
        // closed.
        const std::vector<std::string> expected{"status: Gerando backup do banco...",
                                                "buttons off",
                                                "buttons on",
                                                "buttons on",
                                                "status closed",
                                                "closed"};
        EXPECT_EQ(view.events, expected);
    }
    // Neither failing case may leave a backup file in the real installation.
    EXPECT_FALSE(fs::exists(installation.sample.installDir / "Quor.fbk"));
}

// The lines of `text` that appear in `lines` in this order (others may come between them).
::testing::AssertionResult inOrder(const std::vector<std::string>& lines,
                                   const std::vector<std::string>& expected) {
    // `at` counts how many expected lines have been matched so far, and other lines are skipped.
    // For example, lines {a, x, b} with expected {a, b} reach at = 2 and succeed, while expected
    // {b, a} stops at 1 and reports "a".
    size_t at = 0;
    for (const auto& line : lines)
        if (at < expected.size() && line == expected[at]) ++at;
    if (at == expected.size()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "missing or out of order: " << expected[at];
}

// Splits on '\n'; a trailing newline gives no empty last line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class HeadlessRun : public ::testing::TestWithParam<Engine> {};

TEST_P(HeadlessRun, from_9150_shows_the_run_log_on_stdout_and_the_labels_on_stderr) {
    Installation installation(9150, GetParam());
    quor::test::TempDir desktop;
    // The child named Talao.exe runs in the installation folder, so the step that closes programs
    // has a real process to stop; `processes` lists the children to `EtapasInstalacao`.
    OwnChildren children;
    OwnProcessList processes(children);
    const pid_t talao = children.start("Talao.exe", installation.sample.installDir);
    std::ostringstream out, err;
    // The run log goes to `out`. `err` receives both the operator's messages and each step label,
    // one per line, from the callback.
    ConsoleOperator op(out, err);
    EtapasInstalacao etapas(&processes, [&err](const std::string& l) { err << l << '\n'; });
    TFDataModule data;
    UpdateRun run(data, op, &etapas);
    run.settings.caminhoAtualizacao = installation.installDir();
    run.settings.pastaRelease = installation.releaseDir();
    // The desktop folder is redirected to the temporary folder, so whatever the run does with
    // shortcuts stays inside the test.
    run.settings.pegaPathDesktop = [&] { return desktop.path().string(); };

    ASSERT_TRUE(run.IniciaIntalacao());

    const auto stdoutLines = linesOf(out.str());
    // Only order is checked, so lines the run adds between these do not fail the test.
    EXPECT_TRUE(inOrder(stdoutLines, {
                                         "Realizando conexão com banco de dados Quor.FDB..",
                                         "Build do banco: 9150   Build atual: 9175",
                                         "Executando Cópia de Segurança do banco de dados ...",
                                         "Excluido Arquivos EXE ...",
                                         "Excluido atalhos ...",
                                         "Atualizando arquivos EXE ...",
                                         "Atualizando arquivos de apoio ...",
                                         "Atualizando Schemas ...",
                                         "Copiando Schemas NFe ...",
                                         "Copiando Schemas MDFe ...",
                                         "Copiando Schemas GTIN ...",
                                         "Atualizando Reports ...",
                                         "ATUALIZAÇÃO CONCLUÍDA >>>>>>>>>>> ...",
                                     }));
    const auto stderrLines = linesOf(err.str());
    // On standard error each label carries a "> " prefix and a box's text carries "Release: ".
    EXPECT_TRUE(inOrder(stderrLines, {
                                         "> Executando Cópia de Segurança do banco de dados ...",
                                         "> Gerando backup do banco...",
                                         "Release: Backup realizado com sucesso!",
                                         "> Excluido Arquivos EXE ...",
                                         "> Copiando novos arquivos EXE ...",
                                         "> Atualizando arquivos de apoio ...",
                                         "> Copiando Schemas ...",
                                         "> Copiando Reports ...",
                                         "> Alinha banco de dados ...",
                                     }));
    // The backup service's messages stay off the run log.
    const auto isServiceLine = [](const std::string& l) { return l.rfind("gbak:", 0) == 0; };
    EXPECT_TRUE(std::none_of(stdoutLines.begin(), stdoutLines.end(), isServiceLine));
    // More than ten gbak lines on standard error shows the copy ran with its service messages,
    // which standard output must not hold.
    EXPECT_GT(std::count_if(stderrLines.begin(), stderrLines.end(), isServiceLine), 10);

    EXPECT_TRUE(fs::exists(installation.sample.installDir / "Quor.fbk"));
    // The child must have ended by SIGTERM, sent by the run's step that closes programs.
    EXPECT_EQ(children.stoppedBy(talao), SIGTERM);
    EXPECT_EQ(installation.storedBuild(), 9175);
}

INSTANTIATE_TEST_SUITE_P(Engines, HeadlessRun, ::testing::Values(Engine::Server, Engine::Embedded),
                         [](const auto& info) {
                             return info.param == Engine::Server ? "Server" : "Embedded";
                         });

}  // namespace
}  // namespace quor::release::test
