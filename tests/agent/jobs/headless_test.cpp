// The agent's command line run as a real child process: a copy of the Cofrex executable sits in
// the agent's folder, beside Conexao.ini and the database, as it does on a shop's server.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "agent/agent_fixture.h"
#include "jobs/envio_mensal_xml.h"
#include "support/build_paths.h"
#include "support/child_signals.h"
#include "support/scoped_env.h"
#include "zip/zip_archive.h"

// Declared here so that each child gets this process's current environment, which lets variables
// set earlier in the same test, such as those from ScopedEnv, reach the agent.
extern char** environ;

namespace quor::agent {
namespace {

namespace fs = std::filesystem;
using test::AgentInstallation;
using test::readAll;
using ::testing::HasSubstr;

// A started agent process: its pid, which stays -1 if the spawn failed, and the file its standard
// output went to, which the tests read back.
struct Child {
    pid_t pid = -1;
    fs::path output;
};

// Starts the agent's copy with its standard output and error in `output`, or its standard error
// in `errorOutput` when given.
Child spawnAgent(const fs::path& agentDir, const std::vector<std::string>& args,
                 const fs::path& output, const fs::path& errorOutput = {}) {
    // argv[0] is also the path that gets spawned, so the program that runs is the copy inside
    // agentDir, not the built one.
    std::vector<std::string> argv{(agentDir / "Cofrex").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    // posix_spawn takes non-const char*, so these pointers point into argv's own strings; argv
    // must outlive the spawn call below.
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 is opened in the child with O_TRUNC, so each run's output file holds only that
    // run, even when tests reuse the same path.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // File actions run in order, so stdout is already open when descriptor 2 is duplicated from
    // it; with no error file, both streams interleave in one file.
    if (errorOutput.empty())
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, errorOutput.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Child child{-1, output};
    // posix_spawn returns an error number instead of setting errno; a non-zero rc fails the test,
    // but the Child is still returned.
    const int rc = posix_spawn(&child.pid, cargv[0], &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0);
    return child;
}

// Blocks until the child ends and maps its status to a shell-style code: the exit status if it
// exited, else 128 plus the signal number, so a child killed by SIGKILL (9) gives 137.
int waitFor(const Child& child) {
    int status = 0;
    waitpid(child.pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class HeadlessTest : public ::testing::Test {
protected:
    // Each test gets a fresh installation with the built executable copied in and R2 created; the
    // ASSERT stops the test here if the target was never built.
    void SetUp() override {
        const fs::path built = quor::test::binaryDir() / "agent" / "Cofrex";
        ASSERT_TRUE(fs::exists(built)) << "build the Cofrex target first";
        fs::copy_file(built, agent.dir() / "Cofrex");
        agent.createR2();
    }
    // Runs the agent with standard output and error merged into saida.txt and returns its exit
    // code.
    int run(const std::vector<std::string>& args) {
        return waitFor(spawnAgent(agent.dir(), args, output()));
    }
    fs::path output() const { return agent.root() / "saida.txt"; }
    // Matches R2's entries on both the CopiaSeguranca_ prefix and the .zip extension, so the XML_
    // archives and the .log files are left out.
    std::vector<fs::path> backupArchives() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(agent.r2()))
            if (e.path().filename().string().starts_with("CopiaSeguranca_") &&
                e.path().extension() == ".zip")
                found.push_back(e.path());
        return found;
    }

    AgentInstallation agent;
};

// 64 is the usage-error code: an unknown flag, --backup-now without --no-gui, and two actions at
// once; args.back() names the failing case.
TEST_F(HeadlessTest, usage_errors_exit_64) {
    const std::vector<std::vector<std::string>> cases{
        {"--bogus"}, {"--backup-now"}, {"--no-gui", "--backup-now", "--archive-now"}};
    for (const auto& args : cases) EXPECT_EQ(run(args), 64) << args.back();
}

TEST_F(HeadlessTest, backup_now_waits_for_the_archive_and_logs_to_standard_output) {
    // The agent looks for its backup tool as gbak beside itself; linking the system's gbak there
    // gives it a real one.
    fs::create_symlink("/usr/bin/gbak", agent.dir() / "gbak");
    EXPECT_EQ(run({"--no-gui", "--backup-now"}), 0);
    const auto archives = backupArchives();
    // Exactly one backup archive, and it holds one entry.
    ASSERT_EQ(archives.size(), 1u);
    EXPECT_EQ(zip::listZip(archives[0]).size(), 1u);
    EXPECT_THAT(readAll(output()), HasSubstr(" - backup concluido!\n"));
}

TEST_F(HeadlessTest, backup_now_without_the_tool_exits_1) {
    // SetUp makes no gbak link, so the tool is missing: exit 1, the reason in the output, and no
    // archive left in R2.
    EXPECT_EQ(run({"--no-gui", "--backup-now"}), 1);
    EXPECT_THAT(readAll(output()), HasSubstr(" - gbak.exe não encontrado: "));
    EXPECT_TRUE(backupArchives().empty());
}

// name picks the setup in the test body; reason is the substring expected on standard error and in
// the log.
struct SilentExitCase {
    const char* name;
    const char* reason;  // written to standard error and to the monthly log
};

class HeadlessFailureTest : public HeadlessTest,
                            public ::testing::WithParamInterface<SilentExitCase> {};

// Each of these used to end the run without a word where the operator looks.
TEST_P(HeadlessFailureTest, backup_failure_reason_reaches_standard_error_and_the_log) {
    // Setup is chosen by name; backup_tool_missing needs none, because SetUp creates no gbak link.
    const std::string name = GetParam().name;
    if (name == "database_on_another_server") {
        fs::create_symlink("/usr/bin/gbak", agent.dir() / "gbak");
        // A remote host with a drive path: the expected reason shows SERVIDOR and
        // C:\TAVIK\QUOR\QUOR.FDB turned into the network folder \\SERVIDOR\TAVIK\QUOR\, which
        // cannot be reached here.
        agent.writeIni("SERVIDOR", "C:\\TAVIK\\QUOR\\QUOR.FDB", "3050");
    } else if (name == "unreadable_conexao_ini") {
        fs::remove(agent.dir() / "Conexao.ini");
        // A directory with the file's name makes Conexao.ini exist yet fail to read as a file.
        fs::create_directories(agent.dir() / "Conexao.ini");
    }
    // A separate error file, so the reason is checked on standard error rather than in the merged
    // output.
    const auto errors = agent.root() / "erros.txt";
    EXPECT_EQ(waitFor(spawnAgent(agent.dir(), {"--no-gui", "--backup-now"}, output(), errors)), 1);

    EXPECT_THAT(readAll(errors), HasSubstr(GetParam().reason));
    std::string log;
    // The monthly log's name is not fixed in this test, so every .log file in R2 is read and
    // concatenated.
    for (const auto& e : fs::directory_iterator(agent.r2()))
        if (e.path().extension() == ".log") log += readAll(e.path());
    EXPECT_THAT(log, HasSubstr(GetParam().reason));
}

INSTANTIATE_TEST_SUITE_P(
    SilentExits, HeadlessFailureTest,
    ::testing::Values(
        SilentExitCase{"database_on_another_server",
                       "Pasta de rede inacessível neste sistema: \\\\SERVIDOR\\TAVIK\\QUOR\\"},
        SilentExitCase{"unreadable_conexao_ini", "Ocorreu um erro ao tentar ler as configurações!"},
        SilentExitCase{"backup_tool_missing", "gbak.exe não encontrado: "}),
    [](const auto& info) { return std::string(info.param.name); });

// A damaged Conexao.ini is named by its setting, and the backup tool never starts (on an empty
// path it would back up a folder).
TEST_F(HeadlessTest, a_damaged_conexao_ini_is_named_and_never_starts_the_tool) {
    // gbak here is a script that only touches a marker file and fails; if the marker exists
    // afterwards, the agent started the tool.
    const auto ran = agent.root() / "gbak-ran";
    test::writeAll(agent.dir() / "gbak", "#!/bin/sh\ntouch \"" + ran.string() + "\"\nexit 1\n",
                   fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    const std::string database = (agent.dir() / "Quor.fdb").string();
    // 512 bytes of non-text content including NULs; since 29 and 256 are coprime, each of the 256
    // byte values appears exactly twice. The expected message treats it like an empty file.
    std::string binary(512, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 29 % 256);
    // what labels the case for SCOPED_TRACE, write rewrites Conexao.ini, and said is the text
    // expected after the common prefix.
    const struct {
        const char* what;
        std::function<void()> write;
        std::string said;
    } cases[] = {
        {"empty", [&] { test::writeAll(agent.dir() / "Conexao.ini", ""); },
         "CONEXAO/RETAGUARDA está vazio"},
        {"binary", [&] { test::writeAll(agent.dir() / "Conexao.ini", binary); },
         "CONEXAO/RETAGUARDA está vazio"},
        {"port abc", [&] { agent.writeIni("127.0.0.1", database, "abc"); },
         "CONEXAO/PORTA inválida: \"ABC\" (um número de 1 a 65535)"},
        {"port -1", [&] { agent.writeIni("127.0.0.1", database, "-1"); },
         "CONEXAO/PORTA inválida: \"-1\""},
        {"port 1e23", [&] { agent.writeIni("127.0.0.1", database, "1e23"); },
         "CONEXAO/PORTA inválida: \"1E23\""},
    };
    // All cases share one installation in order. The marker and R2 are checked after every run, so
    // no earlier case may have started the tool either. The port values come back upper-cased (abc
    // gives ABC, 1e23 gives 1E23), and only the first case checks the range hint.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        const auto errors = agent.root() / "erros.txt";
        EXPECT_EQ(waitFor(spawnAgent(agent.dir(), {"--no-gui", "--backup-now"}, output(), errors)),
                  1);
        EXPECT_THAT(readAll(errors), HasSubstr("backup não iniciado: Conexao.ini: " + c.said));
        EXPECT_FALSE(fs::exists(ran));
        EXPECT_TRUE(backupArchives().empty());
    }
}

// exitCode and firstLine follow the monitoring convention seen in the instances: OK 0, WARNING 1,
// CRITICAL 2, UNKNOWN 3.
struct StatusCase {
    const char* name;
    int archiveAgeHours;  // -1: no archive; -2: R2 is not a readable folder; below: in the future
    std::vector<std::string> extraArgs;
    int exitCode;
    const char* firstLine;  // how standard output starts
};

class StatusTest : public HeadlessTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusTest, status_line_and_exit_code_follow_the_newest_backup) {
    const auto& c = GetParam();
    // -2 replaces the R2 folder with a regular file of the same name, so it cannot be listed.
    if (c.archiveAgeHours == -2) {
        fs::remove_all(agent.r2());
        test::writeAll(agent.r2(), "not a folder");
    } else if (c.archiveAgeHours >= 0 || c.archiveAgeHours < -2) {
        // An older archive, 200 hours old, so the status has to pick the newest by time, not by
        // name order.
        test::writeAll(agent.r2() / "CopiaSeguranca_seg_Quor.zip", "older archive");
        fs::last_write_time(agent.r2() / "CopiaSeguranca_seg_Quor.zip",
                            fs::file_time_type::clock::now() - std::chrono::hours(200));
        // 2048 bytes shows as 0.0 MB. The extra minute makes an age of 2 read as 2h01min. For
        // -24*170 the time is 4080 hours minus one minute ahead of now, which is still newer than
        // the 200-hour archive.
        test::writeAll(agent.r2() / "CopiaSeguranca_ter_Quor.zip", std::string(2048, 'z'));
        fs::last_write_time(agent.r2() / "CopiaSeguranca_ter_Quor.zip",
                            fs::file_time_type::clock::now() -
                                std::chrono::hours(c.archiveAgeHours) - std::chrono::minutes(1));
        // Empty XML archives whose names carry periods; the expected "último período" line is the
        // later of the two.
        test::writeAll(agent.r2() / "XML_NFCe_01022025a28022025.zip", "");
        test::writeAll(agent.r2() / "XML_NFe_01032025a31032025.zip", "");
        // The expected Última falha line ends in a bare \n, so the CR of this log line's CRLF does
        // not reach the output.
        test::writeAll(agent.dir() / "backup_error.log",
                       "2025-03-10 11:00:00 - Erro ao gerar backup: Operation aborted\r\n");
    }
    std::vector<std::string> args{"--status"};
    args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
    const auto errors = agent.root() / "erros.txt";
    EXPECT_EQ(waitFor(spawnAgent(agent.dir(), args, output(), errors)), c.exitCode);
    const std::string out = readAll(output());
    EXPECT_TRUE(out.starts_with(c.firstLine)) << out;
    // The extra lines are only checked when the fixture above was written.
    if (c.archiveAgeHours >= 0 || c.archiveAgeHours < -2) {
        EXPECT_THAT(out, HasSubstr("\nÚltima falha: 2025-03-10 11:00:00 - Erro ao gerar backup: "
                                   "Operation aborted\n"));
        EXPECT_THAT(out, HasSubstr("\nÚltimo período de XML arquivado: 03/2025\n"));
        // What the database holds is said beside what the archives' names suggest.
        EXPECT_THAT(out, HasSubstr("\nPeríodo de XML registrado no banco: nenhum\n"));
    }
}

// The default limit is 26 hours: 2h01min is OK, 30h01min warns unless --max-age 48 raises the
// limit, an empty R2 is CRITICAL, and a future date warns.
INSTANTIATE_TEST_SUITE_P(
    Status, StatusTest,
    ::testing::Values(
        StatusCase{
            "fresh_backup",
            2,
            {},
            0,
            "OK - último backup há 2h01min (CopiaSeguranca_ter_Quor.zip, 0.0 MB), limite 26h\n"},
        StatusCase{"old_backup", 30, {}, 1, "WARNING - último backup há 30h01min "},
        StatusCase{"old_backup_within_a_longer_limit",
                   30,
                   {"--max-age", "48"},
                   0,
                   "OK - último backup há 30h01min "},
        StatusCase{"no_backup", -1, {}, 2, "CRITICAL - nenhum backup em "},
        StatusCase{"backup_dated_in_the_future",
                   -24 * 170,
                   {},
                   1,
                   "WARNING - último backup com data no futuro: "},
        StatusCase{"unreadable_folder", -2, {}, 3, "UNKNOWN - estado dos backups ilegível: "}),
    [](const auto& info) { return std::string(info.param.name); });

// Without --status a usage error is 64; with it a monitoring tool gets one status line and 3.
TEST_F(HeadlessTest, usage_errors_of_status_print_one_unknown_line_and_exit_3) {
    // --max-age without --status is an ordinary usage error.
    EXPECT_EQ(run({"--max-age", "5"}), 64);
    // Invalid uses with --status: a zero or non-numeric age, another action, or an unknown flag.
    for (const auto& args : std::vector<std::vector<std::string>>{{"--status", "--max-age", "0"},
                                                                  {"--status", "--max-age", "abc"},
                                                                  {"--status", "--backup-now"},
                                                                  {"--status", "--verify"},
                                                                  {"--status", "--bogus"}}) {
        const auto errors = agent.root() / "erros.txt";
        EXPECT_EQ(waitFor(spawnAgent(agent.dir(), args, output(), errors)), 3) << args.back();
        const std::string out = readAll(output());
        EXPECT_TRUE(out.starts_with("UNKNOWN - uso inválido: ")) << out;
        // Exactly one newline means a monitoring tool reads a single status line.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
}

// The weekday archive a real backup leaves, restored into a scratch database; then the same
// archive cut short.
TEST_F(HeadlessTest, verify_restores_a_real_backup_and_fails_clearly_on_a_truncated_one) {
    fs::create_symlink("/usr/bin/gbak", agent.dir() / "gbak");
    ASSERT_EQ(run({"--no-gui", "--backup-now"}), 0);
    const auto archives = backupArchives();
    ASSERT_EQ(archives.size(), 1u);

    // --verify with no path picks the backup archive from R2; if it fails, the output is printed.
    EXPECT_EQ(run({"--verify"}), 0) << readAll(output());
    EXPECT_THAT(readAll(output()),
                HasSubstr(" - Teste de restauracao concluido: " + archives[0].string() + ", "));

    // The first half of the real archive, written outside R2 and passed by path.
    const auto truncated = agent.root() / "cortado.zip";
    const std::string whole = readAll(archives[0]);
    test::writeAll(truncated, whole.substr(0, whole.size() / 2));
    const auto errors = agent.root() / "erros.txt";
    EXPECT_EQ(waitFor(spawnAgent(agent.dir(), {"--verify", truncated.string()}, output(), errors)),
              1);
    // The failure line ends in CRLF on standard error.
    EXPECT_THAT(readAll(errors),
                HasSubstr(" - ERRO: Teste de restauracao falhou: " + truncated.string() + "\r\n"));
    // The log must hold both the earlier success and this failure.
    std::string log;
    for (const auto& e : fs::directory_iterator(agent.r2()))
        if (e.path().extension() == ".log") log += readAll(e.path());
    EXPECT_THAT(log, HasSubstr("Teste de restauracao concluido: "));
    EXPECT_THAT(log, HasSubstr("ERRO: Teste de restauracao falhou: " + truncated.string()));
    // No scratch database or folder is left behind.
    for (const auto& e : fs::directory_iterator(fs::temp_directory_path()))
        EXPECT_FALSE(e.path().filename().string().starts_with("cofrex-restauracao-")) << e.path();
}

// With nothing to verify it names what it looked for and where; without the tool, the tool.
TEST_F(HeadlessTest, verify_names_what_it_looked_for_and_the_missing_tool) {
    // The searched pattern, with * in place of the weekday part.
    const std::string lookedFor = (agent.r2() / "CopiaSeguranca_*_Quor.zip").string();
    const auto errors = agent.root() / "erros.txt";
    EXPECT_EQ(waitFor(spawnAgent(agent.dir(), {"--verify"}, output(), errors)), 1);
    EXPECT_THAT(readAll(errors), HasSubstr("Teste de restauracao falhou: " + lookedFor + "\r\n"));
    EXPECT_THAT(readAll(errors), HasSubstr("nenhum arquivo de backup encontrado: " + lookedFor));

    // A one-byte file that matches the pattern gets past the search, so the next reason given is
    // the missing tool.
    test::writeAll(agent.r2() / "CopiaSeguranca_seg_Quor.zip", "x");
    EXPECT_EQ(waitFor(spawnAgent(agent.dir(), {"--verify"}, output(), errors)), 1);
    EXPECT_THAT(readAll(errors),
                HasSubstr("gbak.exe não encontrado: " + (agent.dir() / "gbak").string()));
}

// With the database down the tool's own error lines say why, on standard error and in the log;
// every other line is on standard output.
TEST_F(HeadlessTest, backup_now_with_the_database_down_shows_the_tools_error_lines) {
    fs::create_symlink("/usr/bin/gbak", agent.dir() / "gbak");
    agent.writeIni("127.0.0.1", (agent.dir() / "Quor.fdb").string(), "1");  // nothing listens
    const auto errors = agent.root() / "erros.txt";
    EXPECT_EQ(waitFor(spawnAgent(agent.dir(), {"--no-gui", "--backup-now"}, output(), errors)), 1);

    const std::string err = readAll(errors);
    EXPECT_THAT(err, HasSubstr(" - gbak.exe: gbak: ERROR:"));
    // The tool's own error line comes before the agent's summary line.
    EXPECT_LT(err.find("gbak.exe: gbak: ERROR:"), err.find("gbak.exe finalizou com erro"));
    EXPECT_THAT(readAll(output()), HasSubstr(" - Iniciando rotina de backup\n"));
    // The tool's error file does not outlive the run.
    for (const auto& e : fs::directory_iterator(agent.r2()))
        EXPECT_NE(e.path().extension(), ".err") << e.path();
}

// Started from another folder: no Conexao.ini, no R2 and no tool there. Each line still reaches
// standard output, and each missing file is named with its path on standard error.
TEST_F(HeadlessTest, backup_now_outside_the_installation_folder_names_the_missing_files) {
    fs::remove(agent.dir() / "Conexao.ini");
    fs::remove_all(agent.r2());
    const auto errors = agent.root() / "erros.txt";
    EXPECT_EQ(waitFor(spawnAgent(agent.dir(), {"--no-gui", "--backup-now"}, output(), errors)), 1);

    const std::string err = readAll(errors);
    EXPECT_THAT(err,
                HasSubstr("Conexao.ini não encontrado: " + (agent.dir() / "Conexao.ini").string()));
    EXPECT_THAT(err, HasSubstr("gbak.exe não encontrado: " + (agent.dir() / "gbak").string()));
    const std::string out = readAll(output());
    // The start line still reaches standard output even when every file is missing.
    EXPECT_THAT(out, HasSubstr(" - Iniciano geracao de backup: pelo operador\n"));
    EXPECT_THAT(out, HasSubstr(" - caminho gbak.exe: "));
}

TEST_F(HeadlessTest, two_agents_never_write_the_backup_at_once) {
    const auto marks = agent.root() / "marks";
    // The script appends start and end around a 0.3 s sleep and writes fixed bytes to the path
    // given as its sixth argument; overlapping runs would leave start start end end in marks.
    test::writeAll(agent.dir() / "gbak",
                   "#!/bin/sh\necho start >> \"" + marks.string() +
                       "\"\nsleep 0.3\nprintf '\\000\\002\\004\\012\\000\\000\\000x' > "
                       "\"$6\"\necho end >> \"" +
                       marks.string() + "\"\n",
                   fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    // Both are started without waiting, each with its own output file so neither truncates the
    // other's.
    const auto first = spawnAgent(agent.dir(), {"--no-gui", "--backup-now"}, agent.root() / "a");
    const auto second = spawnAgent(agent.dir(), {"--no-gui", "--backup-now"}, agent.root() / "b");
    EXPECT_EQ(waitFor(first), 0);
    EXPECT_EQ(waitFor(second), 0);
    EXPECT_EQ(readAll(marks), "start\nend\nstart\nend\n");
}

TEST_F(HeadlessTest, archive_now_builds_and_records_the_previous_month) {
    // The issuers' XML folders; without them the period is not recorded (see below).
    fs::create_directories(agent.dir() / "XML_NFCe");
    // With only XML_NFCe created, a folder would still be missing.
    fs::create_directories(agent.dir() / "XML");
    EXPECT_EQ(run({"--no-gui", "--archive-now"}), 0);
    // The expected period is derived from today's date through periodoAnterior, so the test holds
    // whatever day it runs.
    const auto periodo = periodoAnterior(dateOf(SystemClock().now()));
    EXPECT_EQ(agent.connect()->scalar("SELECT ENVIO_XML FROM PARAMETROS")->asString(),
              periodo.codigo);
    bool nfceArchive = false;
    // Any R2 entry named XML_NFCe_ counts as the NFCe archive.
    for (const auto& e : fs::directory_iterator(agent.r2()))
        nfceArchive |= e.path().filename().string().starts_with("XML_NFCe_");
    EXPECT_TRUE(nfceArchive);
}

// A missing XML folder, and a PARAMETROS table without its row: said, exit 1, nothing recorded.
TEST_F(HeadlessTest, archive_now_exits_1_when_a_folder_or_the_parametros_row_is_missing) {
    // XML_NFCe exists but XML does not, so the run stops on the missing folder and ENVIO_XML stays
    // null.
    fs::create_directories(agent.dir() / "XML_NFCe");
    const auto errors = agent.root() / "erros.txt";
    EXPECT_EQ(waitFor(spawnAgent(agent.dir(), {"--no-gui", "--archive-now"}, output(), errors)), 1);
    EXPECT_THAT(readAll(errors),
                HasSubstr("Pasta de XML não encontrada: " + (agent.dir() / "XML").string()));
    EXPECT_TRUE(agent.connect()->scalar("SELECT ENVIO_XML FROM PARAMETROS")->isNull());

    // Second run: the folder now exists, but PARAMETROS has no row left for the period.
    fs::create_directories(agent.dir() / "XML");
    agent.connect()->execute("DELETE FROM PARAMETROS");
    EXPECT_EQ(waitFor(spawnAgent(agent.dir(), {"--no-gui", "--archive-now"}, output(), errors)), 1);
    EXPECT_THAT(readAll(errors), HasSubstr("PARAMETROS não tem registro"));
}

// --force asks only with --archive-now.
TEST_F(HeadlessTest, force_without_archive_now_is_a_usage_error) {
    EXPECT_EQ(run({"--no-gui", "--force"}), 64);
}

// On days 1 to 5 the update fails, later the check: either way the run fails.
TEST(HeadlessArchive, archive_now_exits_1_when_the_period_cannot_be_recorded) {
    // Builds its own installation with withEnvioXml false, so it repeats SetUp's copy and createR2
    // by hand.
    AgentInstallation agent(/*withEnvioXml=*/false);
    fs::copy_file(quor::test::binaryDir() / "agent" / "Cofrex", agent.dir() / "Cofrex");
    agent.createR2();
    EXPECT_EQ(
        waitFor(spawnAgent(agent.dir(), {"--no-gui", "--archive-now"}, agent.root() / "saida.txt")),
        1);
    EXPECT_THAT(readAll(agent.root() / "saida.txt"), HasSubstr(" periodo de envio de XML!"));
}

}  // namespace
}  // namespace quor::agent

namespace quor::agent {
namespace {

struct SignalCase {
    int signal;
    const char* name;
};
// Three termination signals, each tried in both modes below: six runs in all.
const SignalCase kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

// The agent as a service, headless and in its window (offscreen), before its start-up sequence
// has touched the database: each termination signal ends it with exit 0 within 5 s.
TEST_F(HeadlessTest, the_service_ends_with_0_on_a_termination_signal_before_connecting) {
    // The offscreen Qt platform lets window mode start without a display; XDG_CONFIG_HOME keeps
    // settings inside the test root.
    const quor::test::ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
    const quor::test::ScopedEnv config("XDG_CONFIG_HOME", (agent.root() / "config").string());
    for (const bool window : {false, true}) {
        for (const SignalCase& c : kSignals) {
            SCOPED_TRACE(std::string(window ? "window " : "headless ") + c.name);
            const std::vector<std::string> args =
                window ? std::vector<std::string>{} : std::vector<std::string>{"--no-gui"};
            const Child child = spawnAgent(agent.dir(), args, output());
            // The signal is sent only once waitUntilCatching reports true for it; otherwise the
            // ASSERT ends the loop.
            ASSERT_TRUE(quor::test::waitUntilCatching(child.pid, c.signal));
            ::kill(child.pid, c.signal);
            EXPECT_EQ(quor::test::exitWithin(child.pid, std::chrono::seconds(5)), 0)
                << readAll(output());
        }
    }
}

// After its start-up backup the client library has its own handlers in place; SIGTERM still ends
// the service at once.
TEST_F(HeadlessTest, the_service_ends_with_0_on_sigterm_after_its_startup_backup) {
    fs::create_symlink("/usr/bin/gbak", agent.dir() / "gbak");
    const Child child = spawnAgent(agent.dir(), {"--no-gui"}, output());
    // Polls the output every 100 ms for up to 90 s for the start-up backup's completion line.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (readAll(output()).find(" - backup concluido!") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_NE(readAll(output()).find(" - backup concluido!"), std::string::npos)
        << readAll(output());
    ::kill(child.pid, SIGTERM);
    EXPECT_EQ(quor::test::exitWithin(child.pid, std::chrono::seconds(5)), 0) << readAll(output());
    // What the backup wrote holds the shop's data: for the owner's eyes only.
    for (const auto& archive : backupArchives())
        EXPECT_EQ(fs::status(archive).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write)
            << archive;
}

}  // namespace
}  // namespace quor::agent
