// Release --no-gui as a real child process, embedded and through the local server.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <regex>

#include "../installation/own_children.h"
#include "../update_run/update_run_fixture.h"
#include "catalogue/alinha_banco_dados.h"
#include "db/password_setting.h"
#include "platform/ini_file.h"
#include "release_process.h"
#include "support/child_signals.h"
#include "support/own_server.h"
#include "support/scoped_env.h"
#include "update_run/update_run.h"

namespace quor::release::test {
namespace {

namespace fs = std::filesystem;
using quor::test::Engine;
using Lines = std::vector<std::string>;

// First line of a run that connects; it is the only output line when the database cannot be
// reached.
const char* const kConectando = "Realizando conexão com banco de dados Quor.FDB..";
// Closes every accepted run's log; in these refusals it is still written, just before the refusal
// line.
const char* const kFim = "ATUALIZAÇÃO CONCLUÍDA >>>>>>>>>>> ...";
// Second error line of each refusal in kPreChecks that names a build or a missing file.
const char* const kRecusa = "Erro: Esta release só pode ser usada apartir da build 9100";

// Arguments in extra are appended after the fixed headless ones, so a test can add options without
// repeating the installation's folders.
Captured update(const Installation& inst, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--no-gui", "--install-dir", inst.installDir(), "--release-dir",
                                  inst.releaseDir()};
    args.insert(args.end(), extra.begin(), extra.end());
    return runRelease(args);
}

// How the sample is altered before a pre-check: left as is, without Conexao.ini, or with
// PARAMETROS emptied so that no build can be read.
enum class Setup { AsIs, NoConexaoIni, EmptyParametros };

// An expected outcome: the stored build, the setup, the exit code, and the output and error lines.
// name is used only to name the test.
struct PreCheckCase {
    const char* name;
    int build;
    Setup setup;
    int exitCode;
    Lines out;
    Lines err;
};

// Each pre-check case is combined with both engines.
class HeadlessPreCheck : public ::testing::TestWithParam<std::tuple<PreCheckCase, Engine>> {};

TEST_P(HeadlessPreCheck, prints_the_run_log_and_the_boxes_and_exits_with_its_status) {
    const auto& [c, engine] = GetParam();
    Installation inst(c.build, engine);
    // The file is removed from the sample's install folder, the folder that the refusal line then
    // names.
    if (c.setup == Setup::NoConexaoIni) fs::remove(inst.sample.installDir / "Conexao.ini");
    if (c.setup == Setup::EmptyParametros) inst.connect()->execute("DELETE FROM PARAMETROS");

    const Captured r = update(inst);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    if (c.exitCode == 0) {
        // Accepted: the stages in between write their own texts; the pre-check's lines open
        // the log, the end text closes it, and no box is shown.
        const Lines out = r.outLines();
        ASSERT_GE(out.size(), c.out.size());
        // Only the first two lines and the last are fixed; the stages in between vary. For
        // build9175 these are the connecting line, the build line and the end text.
        EXPECT_EQ(Lines(out.begin(), out.begin() + 2), Lines(c.out.begin(), c.out.begin() + 2));
        EXPECT_EQ(out.back(), c.out.back());
        // Accepted runs may write to the error stream, but no line there may begin with "Erro:".
        for (const auto& line : r.errLines()) EXPECT_NE(line.rfind("Erro:", 0), 0u) << line;
    } else {
        Lines out = c.out;
        // A refusal names the folder that lacks the file.
        if (c.setup == Setup::NoConexaoIni) out.back() += inst.installDir() + "/";
        EXPECT_EQ(r.outLines(), out);
        EXPECT_EQ(r.errLines(), c.err);
    }
    // Checked only for untouched samples. Build 9099 stays 9099, and an accepted 9175 reads 9175.
    if (c.setup == Setup::AsIs) {
        // A refused database keeps its build; an accepted one gets the release's.
        EXPECT_EQ(inst.storedBuild(), c.exitCode == 0 ? 9175 : c.build);
    }
}

// A database at 9175 is accepted with exit 0. Builds below 9100 or above the release's, a missing
// Conexao.ini and an empty PARAMETROS are refused with exit 2; the last two report build 0, since
// no build was read.
const PreCheckCase kPreChecks[] = {
    {"build9175",
     9175,
     Setup::AsIs,
     0,
     {kConectando, "Build do banco: 9175   Build atual: 9175", kFim},
     {}},
    {"build9099",
     9099,
     Setup::AsIs,
     2,
     {kConectando, "Build do banco: 9099   Build atual: 9175", kFim,
      "ATUALIZAÇÃO RECUSADA: build do banco 9099 anterior à 9100"},
     {"Erro: Atualização interrompida, Esta release só pode atualizar o sistema apartir da "
      "build 9100",
      kRecusa, "Build atual: 9099"}},
    {"build9180",
     9180,
     Setup::AsIs,
     2,
     {kConectando, "Build do banco: 9180   Build atual: 9175", kFim,
      "ATUALIZAÇÃO RECUSADA: build do banco 9180 posterior à desta release (9175)"},
     {kRecusa, "Build atual: 9180"}},
    {"noConexaoIni",
     9150,
     Setup::NoConexaoIni,
     2,
     {kFim, "ATUALIZAÇÃO RECUSADA: Conexao.ini não encontrado em "},
     {"Erro: Atualização interrompida, Arquivo de configuração do banco não encontrado: "
      "Conexao.ini",
      kRecusa, "Build atual: 0"}},
    {"emptyParametros",
     9150,
     Setup::EmptyParametros,
     2,
     {kConectando, kFim, "ATUALIZAÇÃO RECUSADA: a tabela PARAMETROS não tem registro"},
     {"Erro: Atualização interrompida, a tabela PARAMETROS não tem registro: a build do banco "
      "não pode ser lida",
      kRecusa, "Build atual: 0"}},
};

// Test names join the case name and the engine, for example build9099_embedded.
INSTANTIATE_TEST_SUITE_P(Cases, HeadlessPreCheck,
                         ::testing::Combine(::testing::ValuesIn(kPreChecks),
                                            ::testing::Values(Engine::Server, Engine::Embedded)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Engine::Server ? "_server"
                                                                               : "_embedded");
                         });

// A full update with no backup and two programs skipped; every statement line in the output is
// followed by an empty line.
TEST(Headless, full_update_prints_statement_lines_followed_by_an_empty_line) {
    Installation inst(9100);
    const Captured r =
        update(inst, {"--no-backup", "--skip-program", "NFe", "--skip-program", "CbxMDFe"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Two consecutive statements, each with an empty line after it, show the separator between
    // statements and not only at one place.
    EXPECT_NE(r.out.find("\nSQL ... ALTER TABLE NFE_ITENS ADD NRO_PEDIDO VARCHAR(   15)\n\nSQL ... "
                         "ALTER TABLE NFE_ITENS ADD NRO_ITEM_PEDIDO VARCHAR(   6)\n\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.outLines().back(), kFim);
    // With --no-backup no backup text appears.
    EXPECT_EQ(r.out.find("Executando Cópia de Segurança"), std::string::npos);
    EXPECT_EQ(inst.storedBuild(), 9175);
}

// Two processes start together on the same installation. Whichever exits 0 is treated as the
// updater; the other must be refused with exactly one output line and one error line.
TEST(Headless, of_two_runs_started_together_one_updates_and_the_other_refuses) {
    Installation inst(9100);
    auto run = [&] { return update(inst, {"--no-backup"}); };
    auto first = std::async(std::launch::async, run);
    auto second = std::async(std::launch::async, run);
    const Captured a = first.get(), b = second.get();
    // Start order does not decide the winner, so the roles are chosen by exit code.
    const Captured& updated = a.exitCode == 0 ? a : b;
    const Captured& refused = a.exitCode == 0 ? b : a;
    ASSERT_EQ(updated.exitCode, 0) << a.err << b.err;
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_EQ(updated.outLines().back(), kFim);
    EXPECT_EQ(refused.outLines(),
              Lines{"ATUALIZAÇÃO RECUSADA: outra atualização já está em andamento nesta "
                    "instalação"});
    EXPECT_EQ(refused.errLines(),
              Lines{"Erro: Atualização interrompida, outra atualização já está em andamento "
                    "nesta instalação: " +
                    inst.installDir() + "/"});
    EXPECT_EQ(inst.storedBuild(), 9175);
    // The lock went with the run: the next run is not refused.
    EXPECT_EQ(run().exitCode, 0);
}

// The tables and columns of an installation's database, one "TABLE.COLUMN" each.
Lines structure(const Installation& inst) {
    // One "TABLE.COLUMN" entry per user column (system flag 0). TRIM removes the padding of the
    // CHAR name columns, and ORDER BY 1 makes two databases comparable line by line.
    Lines columns;
    for (const auto& row :
         inst.connect()->query("SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) FROM "
                               "RDB$RELATION_FIELDS WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1"))
        columns.push_back(row[0].asString());
    return columns;
}

// The structure an uninterrupted update from 9100 leaves, made once.
const Lines& uninterruptedStructure() {
    // The lambda runs on the first call in the process, and later tests reuse its result. If it
    // throws, the static is not initialised and the next call tries again.
    static const Lines whole = [] {
        Installation inst(9100);
        const Captured r = update(inst, {"--no-backup"});
        // Throwing here keeps tests from comparing against the structure of a failed update.
        if (r.exitCode != 0) throw std::runtime_error("the uninterrupted update failed: " + r.err);
        return structure(inst);
    }();
    return whole;
}

TEST(Headless, a_run_killed_halfway_is_finished_by_the_next_run) {
    Installation killed(9100);

    // The 9117 statement text is where the run is to be killed; a zero exit would mean it finished
    // first.
    const Captured first = [&] {
        std::vector<std::string> args{"--no-gui",      "--install-dir",     killed.installDir(),
                                      "--release-dir", killed.releaseDir(), "--no-backup"};
        return runRelease(args, "Release 9117 1 ");
    }();
    ASSERT_NE(first.exitCode, 0) << "the run ended before it could be killed";
    EXPECT_EQ(killed.storedBuild(), 9175);  // recorded before the alignment
    // The database keeps the build the killed run read, and where it was.
    EXPECT_EQ(killed.connect()->scalar("SELECT BUILD_LIDA FROM RELEASE_ATUALIZACAO")->asInt(),
              9100);
    EXPECT_GT(killed.connect()->scalar("SELECT MAX(GATE) FROM RELEASE_REGISTRO")->asInt(), 0);
    // The 9114 line before the kill point is later looked for in the second run's output as a
    // replay.
    ASSERT_NE(first.out.find("Release 9114 0 CREATE TABLE BANCO_CONTA_BANCARIA ..."),
              std::string::npos);
    // --plan on the interrupted database already announces the resume, with the build read of
    // 9100.
    const Captured plan = runRelease({"--no-gui", "--install-dir", killed.installDir(), "--plan"});
    EXPECT_NE(plan.out.find("Retomando atualização interrompida, build do banco lida: 9100\n"),
              std::string::npos)
        << plan.out;

    const Captured second = update(killed, {"--no-backup"});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.out.find("Retomando atualização interrompida, build do banco lida: 9100\n"),
              std::string::npos)
        << second.out;
    // The resumed database must end with the same columns as one updated without interruption.
    EXPECT_EQ(structure(killed), uninterruptedStructure());
    // What the killed run did is replayed from the record: its lines as it wrote them.
    EXPECT_NE(second.out.find("Release 9114 0 CREATE TABLE BANCO_CONTA_BANCARIA ..."),
              std::string::npos);
    // Once the update finishes, the resume record is gone.
    EXPECT_EQ(killed.connect()->scalar("SELECT COUNT(*) FROM RELEASE_ATUALIZACAO")->asInt(), 0);
    // The history, newest first: this run finished its last gate; the killed one stands where
    // its record ended, inside gate 16 (< 9117).
    const Captured history =
        runRelease({"--no-gui", "--install-dir", killed.installDir(), "--history"});
    std::vector<std::string> rows;
    // Only lines that contain "  release " are history rows; rows[0] is the newest.
    for (const auto& line : history.outLines())
        if (line.find("  release ") != std::string::npos) rows.push_back(line);
    ASSERT_EQ(rows.size(), 2u) << history.out;
    // Each begins with its start, to the second.
    EXPECT_TRUE(
        std::regex_search(rows[1], std::regex("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}  ")))
        << rows[1];
    // The finishing run reached gate 76 and reads CONCLUIDA; the killed run stands at gate 16 and
    // reads INTERROMPIDA.
    EXPECT_NE(rows[0].find("  release 9175  build lida 9100  gate 76  CONCLUIDA  "),
              std::string::npos)
        << rows[0];
    EXPECT_NE(rows[1].find("  release 9175  build lida 9100  gate 16  INTERROMPIDA  "),
              std::string::npos)
        << rows[1];
    // Finished: a third run finds nothing to resume.
    EXPECT_EQ(update(killed, {"--no-backup"}).out.find("Retomando"), std::string::npos);
}

TEST(Headless, a_server_stopped_halfway_ends_the_run_and_the_next_run_finishes_the_update) {
    quor::test::OwnServer server;
    sample::SampleOptions options = sampleOptions(9100, Engine::Server);
    options.port = server.port();
    Installation inst(options);
    // At the same 9117 statement the test kills the database server instead of the release
    // process.
    const Captured first = runRelease({"--no-gui", "--install-dir", inst.installDir(),
                                       "--release-dir", inst.releaseDir(), "--no-backup"},
                                      "Release 9117 1 ", [&] { server.kill(); });
    EXPECT_EQ(first.exitCode, 1) << first.err;
    EXPECT_NE(first.err.find("Erro: A atualização não foi concluída: "), std::string::npos)
        << first.err;
    EXPECT_EQ(first.out.find(kFim), std::string::npos);
    EXPECT_EQ(first.outLines().back().rfind("ATUALIZAÇÃO INTERROMPIDA: a conexão com o banco de "
                                            "dados foi perdida",
                                            0),
              0u)
        << first.out;

    // Restarted (on its port when it is free again, else on another one named in Conexao.ini).
    ASSERT_TRUE(server.start());
    // Both Conexao.ini and the test's own connection point to the port the server now uses, so the
    // second run, structure() and storedBuild reach it.
    platform::IniFile::writeValue(inst.sample.installDir / "Conexao.ini", "CONEXAO", "PORTA",
                                  server.port());
    inst.sample.connection.database = db::ConnectionParams::composeDatabase(
        options.host, server.port(), inst.sample.database.string());
    const Captured second = update(inst, {"--no-backup"});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.out.find("Retomando atualização interrompida, build do banco lida: 9100\n"),
              std::string::npos);
    EXPECT_EQ(structure(inst), uninterruptedStructure());
    EXPECT_EQ(inst.connect()->scalar("SELECT COUNT(*) FROM RELEASE_ATUALIZACAO")->asInt(), 0);
}

TEST(Headless, a_database_under_a_folder_named_with_accents_is_copied_and_updated) {
    // Also where the environment names no UTF-8 locale (a service, a bare cron job).
    const quor::test::ScopedEnv cLocale("LC_ALL", "C");
    // LC_ALL=C covers both engines. Without --no-backup, the copy of the database under the
    // accented folder also runs.
    for (const Engine engine : {Engine::Embedded, Engine::Server}) {
        SCOPED_TRACE(engine == Engine::Embedded ? "embedded" : "server");
        Installation inst(9174, engine, "Gestão Loja");
        const Captured r = update(inst);  // the database copy goes through the server too
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("Erro"), std::string::npos) << r.err;
        EXPECT_EQ(inst.storedBuild(), 9175);
    }
}

TEST(Headless, an_update_stops_its_own_programs_and_no_other_installations) {
    quor::test::OwnChildren bystanders;
    // One Cofrex child runs with no install folder and one runs in this installation's folder.
    // Only the second may receive SIGTERM from the update, while the first must report 0.
    const pid_t neighbour = bystanders.start("Cofrex");
    Installation inst(9175);
    const pid_t own = bystanders.start("Cofrex", inst.sample.installDir);
    const Captured r = update(inst, {"--no-backup"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(bystanders.stoppedBy(own), SIGTERM);
    EXPECT_NE(r.out.find("Programa fechado: " + inst.installDir() + "/"), std::string::npos)
        << r.out;
    EXPECT_EQ(bystanders.stoppedBy(neighbour), 0) << "the update reached another installation";
}

// A server that takes connections and never answers them: a client waits for it.
class SilentServer {
public:
    SilentServer() {
        // sin_port stays 0 from the value-initialisation, so bind takes a free loopback port,
        // which getsockname then reads back.
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // listen lets clients connect, but nothing ever accepts or answers them, so a client stays
        // waiting for a reply.
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot listen");
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    // Returned as text so it can be written into Conexao.ini.
    std::string port() const { return std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
};

struct SignalCase {
    int signal;
    const char* name;
};
// Every signal a run must end on; the resume test uses only the first two.
const SignalCase kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

// Conexao.ini points at the silent server. For each signal the run, caught at the connecting line,
// must exit 1 within 5 seconds without its end text, and the build stays 9150.
TEST(Headless, a_termination_signal_ends_a_run_waiting_for_an_unreachable_server) {
    Installation inst(9150);
    SilentServer silent;
    const auto ini = inst.sample.installDir / "Conexao.ini";
    platform::IniFile::writeValue(ini, "CONEXAO", "IP_SERVIDOR", "127.0.0.1");
    platform::IniFile::writeValue(ini, "CONEXAO", "PORTA", silent.port());
    for (const SignalCase& c : kSignals) {
        SCOPED_TRACE(c.name);
        const Captured r = runRelease({"--no-gui", "--install-dir", inst.installDir(),
                                       "--release-dir", inst.releaseDir(), "--no-backup"},
                                      kConectando, {}, c.signal);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_LT(r.endedAfter, std::chrono::seconds(5));
        EXPECT_EQ(r.out.find(kFim), std::string::npos);
    }
    EXPECT_EQ(inst.storedBuild(), 9150);
}

TEST(Headless, a_termination_signal_stops_the_update_at_a_statement_and_the_next_run_resumes) {
    // For SIGTERM and SIGINT a fresh 9100 installation is signalled at a 9117 statement, ends as
    // "interrompida a pedido", and the next run resumes to the uninterrupted structure.
    for (const SignalCase& c : {kSignals[0], kSignals[1]}) {
        SCOPED_TRACE(c.name);
        Installation inst(9100);
        const Captured first = runRelease({"--no-gui", "--install-dir", inst.installDir(),
                                           "--release-dir", inst.releaseDir(), "--no-backup"},
                                          "Release 9117 1 ", {}, c.signal);
        EXPECT_EQ(first.exitCode, 1) << first.err;
        EXPECT_LT(first.endedAfter, std::chrono::seconds(5));
        EXPECT_NE(first.err.find("Erro: A atualização foi interrompida a pedido"),
                  std::string::npos)
            << first.err;
        EXPECT_EQ(first.out.find(kFim), std::string::npos);
        EXPECT_NE(first.out.find("ATUALIZAÇÃO INTERROMPIDA: interrompida a pedido"),
                  std::string::npos)
            << first.out;

        const Captured second = update(inst, {"--no-backup"});
        EXPECT_EQ(second.exitCode, 0) << second.err;
        EXPECT_NE(second.out.find("Retomando atualização interrompida, build do banco lida: 9100"),
                  std::string::npos)
            << second.out;
        EXPECT_EQ(structure(inst), uninterruptedStructure());
    }
}

TEST(Window, a_termination_signal_closes_the_update_window_within_5_s) {
    // Without a display, Qt runs offscreen.
    const quor::test::ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
    Installation inst(9150);
    for (const SignalCase& c : kSignals) {
        SCOPED_TRACE(c.name);
        quor::test::TempDir home;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard output goes to /dev/null and adddup2 makes standard error a copy of it, so the
        // window's output is discarded.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const pid_t pid = spawnRelease({"--install-dir", inst.installDir()}, actions, home.path());
        // The signal is sent only once the process is catching it.
        ASSERT_TRUE(quor::test::waitUntilCatching(pid, c.signal));
        ::kill(pid, c.signal);
        EXPECT_TRUE(quor::test::exitWithin(pid, std::chrono::seconds(5)).has_value());
    }
}

struct UsageCase {
    std::vector<std::string> args;
    int exitCode;
};

// Unknown or unusable programs and conflicting options exit 64; --help exits 0.
TEST(Headless, usage_errors_exit_64_and_help_exits_0) {
    const UsageCase cases[] = {
        {{"--no-gui", "--skip-program", "CbxInexistente"}, 64},
        {{"--no-gui", "--skip-program", "Vigia"}, 64},  // a program without a check box
        {{"--no-gui", "--plan", "--migrate-cost-centres"}, 64},
        {{"--no-gui", "--import-ibpt", "--plan"}, 64},
        {{"--no-gui", "--sem-opcao"}, 64},
        {{"--help"}, 0},
    };
    for (const auto& c : cases) {
        const Captured r = runRelease(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.back() << "\n" << r.err;
    }
}

TEST(Headless, help_names_the_defaults_and_the_password_setting) {
    const Captured r = runRelease({"--help"});
    // Help must name the default install folder, the password variable, the options and the exit
    // code 64.
    for (const char* text :
         {"/opt/Tavik/QUOR", "QUOR_DB_PASSWORD", "--skip-program", "CbxNFe", "--no-backup",
          "--plan", "--migrate-cost-centres", "--import-ibpt", "64", "CAPTION: TEXT"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
    // The configured password value itself must not appear.
    EXPECT_EQ(r.out.find(db::configuredDatabasePassword()), std::string::npos);
}

class Plan : public ::testing::TestWithParam<int> {};

// With --plan, the "Gate " lines must equal the gates an in-process run on the same stored build
// then enters, and the database keeps its build.
TEST_P(Plan, lists_the_gates_the_run_then_enters_and_changes_nothing) {
    Installation inst(GetParam());
    const Captured r = runRelease({"--no-gui", "--install-dir", inst.installDir(), "--plan"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<int> planned;
    for (const auto& line : r.outLines())
        if (line.rfind("Gate ", 0) == 0) planned.push_back(std::stoi(line.substr(5)));
    EXPECT_EQ(inst.storedBuild(), GetParam());

    RecordingOperator op;
    TFDataModule data;
    UpdateRun run(data, op);
    run.settings.caminhoAtualizacao = inst.installDir();
    run.settings.pastaRelease = inst.releaseDir();
    run.settings.pegaPathDesktop = [] { return std::string(); };
    std::vector<int> entered;
    // Records each gate's number as the run enters it, for comparison with the plan.
    run.observadorGates = [&](const Gate& g) { entered.push_back(g.numero); };
    ASSERT_TRUE(run.IniciaIntalacao());
    EXPECT_EQ(planned, entered);
    EXPECT_FALSE(planned.empty());
}

INSTANTIATE_TEST_SUITE_P(StoredBuilds, Plan, ::testing::Values(9100, 9132, 9160),
                         ::testing::PrintToStringParamName());

TEST(Plan, line_shows_number_comparison_and_step) {
    Installation inst(9160);
    const Captured r = runRelease({"--no-gui", "--install-dir", inst.installDir(), "--plan"});
    const Lines lines = r.outLines();
    // A plan line holds the gate number, the comparison with the stored build, and the step.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Gate 61: = 9160 CriaEstruturaTabelas9160b"),
              lines.end())
        << r.out;
}

// Without Conexao.ini nothing is written to output and exactly one error line is written.
TEST(MigrateCostCentres, without_conexao_ini_shows_only_its_box) {
    quor::test::TempDir dir;
    const Captured r =
        runRelease({"--no-gui", "--install-dir", dir.path().string(), "--migrate-cost-centres"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.errLines(), (Lines{"Erro: Atualização interrompida, Arquivo de configuração do "
                                   "banco não encontrado: Conexao.ini"}));
}

TEST(MigrateCostCentres, unreachable_database_shows_the_reason) {
    Installation inst(9175);
    // RETAGUARDA points at a file that does not exist, so connecting fails after the connecting
    // line.
    platform::IniFile::writeValue(inst.sample.installDir / "Conexao.ini", "CONEXAO", "RETAGUARDA",
                                  (inst.dir.path() / "missing.fdb").string());
    const Captured r =
        runRelease({"--no-gui", "--install-dir", inst.installDir(), "--migrate-cost-centres"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.outLines(), (Lines{kConectando}));
    const Lines err = r.errLines();
    ASSERT_GE(err.size(), 2u) << r.err;
    EXPECT_EQ(err[0],
              "Erro: Atualização interrompida, Não foi possivel conectar com a base de dados!");
    // The second line carries the connection's own error message, which is checked only by its
    // prefix.
    EXPECT_EQ(err[1].rfind("Erro: ", 0), 0u);
}

TEST(MigrateCostCentres, moves_the_cost_centres_and_says_so) {
    Installation inst(9175);
    // A PLANO_CONTAS table in the form the migration reads; after the migration its single row
    // reads "1.. MANUTENÇÃO".
    inst.connect()->execute(
        "CREATE TABLE PLANO_CONTAS (ID INTEGER, CONTA VARCHAR(20), INDICE INTEGER, ARVORE "
        "VARCHAR(10), DESCRICAO VARCHAR(60), TIPO VARCHAR(20), DC CHAR(1), OPERACIONAL CHAR(1))");
    const Captured r =
        runRelease({"--no-gui", "--install-dir", inst.installDir(), "--migrate-cost-centres"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.errLines(), (Lines{"Ok: Atualização realizada com sucesso"}));
    EXPECT_EQ(
        inst.connect()->scalar("select CONTA || ' ' || DESCRICAO from PLANO_CONTAS")->asString(),
        "1.. MANUTENÇÃO");
}

}  // namespace
}  // namespace quor::release::test

namespace quor::release::test {
namespace {

TEST(Headless, unguarded_failure_exits_1_with_the_programs_box_and_no_end_text) {
    Installation inst(9150);
    auto c = inst.connect();
    // A trigger that raises E_BLOQUEIO on every update of PARAMETROS makes the run fail on a
    // statement it does not guard.
    c->execute("CREATE EXCEPTION E_BLOQUEIO 'PARAMETROS bloqueado'");
    c->execute(
        "CREATE TRIGGER PARAMETROS_BLOQUEIO FOR PARAMETROS ACTIVE BEFORE UPDATE POSITION 0 AS "
        "BEGIN EXCEPTION E_BLOQUEIO; END");
    // The test's connection is released before the release runs.
    c.reset();
    const Captured r = update(inst, {"--no-backup"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out.find(kFim), std::string::npos);
    // The run log says why it ended, on one line.
    EXPECT_EQ(r.outLines().back().rfind("ATUALIZAÇÃO FALHOU: ", 0), 0u) << r.out;
    EXPECT_NE(r.outLines().back().find("PARAMETROS bloqueado"), std::string::npos) << r.out;
    // The program's own box (no caption) carries the server's message, one line per line.
    const auto box = r.err.find("Release: ");
    ASSERT_NE(box, std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\n-PARAMETROS bloqueado\n", box), std::string::npos) << r.err;
}

}  // namespace
}  // namespace quor::release::test

namespace quor::release::test {
namespace {

// --check on the installation, with extra options appended, such as --json.
Captured check(const Installation& inst, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--check", "--install-dir", inst.installDir()};
    args.insert(args.end(), extra.begin(), extra.end());
    return runRelease(args);
}

TEST(Check, an_updated_sample_is_clean_a_dropped_index_is_named_and_json_says_the_same) {
    Installation inst(9100);
    ASSERT_EQ(update(inst, {"--no-backup"}).exitCode, 0);
    Captured r = check(inst);
    // A clean check exits 0 with empty output. After the index is dropped it exits 1 and names the
    // gate, comparison, step and statement that create the index.
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");

    inst.connect()->execute("DROP INDEX PRODUTOS_IDX1");
    r = check(inst);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.outLines(),
              (Lines{"missing index PRODUTOS_IDX1: gate 39 (< 9137) CriaEstruturaTabelas9137: "
                     "CREATE INDEX PRODUTOS_IDX1 ON PRODUTOS (PRODUTO);"}));
    // --json reports the same finding as one object per finding, under the database build.
    r = check(inst, {"--json"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out,
              "{\"build\":9175,\"findings\":[{\"problem\":\"missing\",\"kind\":\"index\","
              "\"name\":\"PRODUTOS_IDX1\",\"table\":\"PRODUTOS\",\"gate\":39,\"comparison\":\"< "
              "9137\",\"step\":\"CriaEstruturaTabelas9137\",\"statement\":\"CREATE INDEX "
              "PRODUTOS_IDX1 ON PRODUTOS (PRODUTO);\"}]}\n");
}

TEST(Check, a_database_that_cannot_be_read_exits_2) {
    Installation inst(9175);
    fs::remove(inst.sample.installDir / "Conexao.ini");
    // An unreadable database makes --check exit 2, while --json without --check is a usage error
    // that exits 64.
    EXPECT_EQ(check(inst).exitCode, 2);
    EXPECT_EQ(runRelease({"--json"}).exitCode, 64);  // --json needs --check
}

}  // namespace
}  // namespace quor::release::test
