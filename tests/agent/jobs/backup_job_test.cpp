/*
 * Tests the backup job against a real database. Each test puts a tool at `gbak` beside the agent,
 * either a link to `/usr/bin/gbak` or a shell script. It then triggers a run and checks the log
 * lines, the archive in R2, the error file and any files left over. The fixture fixes the clock on
 * a Saturday morning, so every archive is named with "sab". It creates R2 before loading the
 * configuration, so the job's first log lines are kept. One parameterised test checks that each
 * way of failing keeps the previous archive. A helper restores the archived backup with the real
 * tool, which proves the archive holds a usable database.
 */
#include "jobs/backup_job.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cstring>
#include <regex>
#include <thread>

#include "agent/agent_fixture.h"
#include "platform/process.h"
#include "support/scoped_env.h"
#include "support/scoped_mount.h"
#include "support/tcp_proxy.h"
#include "zip/zip_archive.h"

namespace quor::agent {
namespace {

namespace fs = std::filesystem;
using test::AgentInstallation;
using test::readAll;
using test::writeAll;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Read, write and execute for the owner, execute for everyone else, so the installed script can
// run; the "not executable" failure case writes its script without these bits.
constexpr auto kExecutable = fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec;

// A stand-in tool's output that starts as the backup tool's files do (record 0, format
// attribute 2 of 4 bytes, version 10), so it passes the archive's read-back.
constexpr const char* kFakeBackup = "printf '\\000\\002\\004\\012\\000\\000\\000copia' > \"$6\"";
// The explicit length of 12 keeps the embedded zero bytes, which would end a plain C string early;
// this is what the archive entry must hold when the script above is the tool.
const std::string kFakeBackupContent("\0\2\4\12\0\0\0copia", 12);

// 2025-03-15 was a Saturday.
LocalDateTime saturday() {
    // The weekday gives the "sab" in every file name below; the 11:05 time gives the "entre 11:00
    // - 12:00" window and the timestamp that the error-file lines start with.
    return makeDateTime(2025, 3, 15, 11, 5, 0);
}

class BackupJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        agent.clock().set(saturday());
        agent.createR2();  // so the job's first log lines are kept
        agent.loadConfiguration();
    }
    fs::path tool() const { return agent.dir() / "gbak"; }
    fs::path archive() const { return agent.r2() / "CopiaSeguranca_sab_Quor.zip"; }
    fs::path backupFile() const { return agent.r2() / "CopiaSeguranca_sab_Quor.fbk"; }
    // create_symlink throws if the name already exists, so a test that installs the tool again
    // removes it first.
    void installRealTool() const { fs::create_symlink("/usr/bin/gbak", tool()); }
    // The job calls the tool as `gbak -b -v -user SYSDBA "<db>" "<fbk>"`, so in a script body "$6"
    // is the backup file's path.
    void installScript(const std::string& body) const {
        writeAll(tool(), "#!/bin/sh\n" + body + "\n", kExecutable);
    }
    // Restores the archive's backup into a new database and reads the issuer's trade name.
    std::string restoredFantasia() const {
        const auto restoreDir = agent.root() / "restore";
        fs::create_directories(restoreDir);
        // Opened to all so that a process running as another user can read the backup and create
        // the restored database in this folder.
        fs::permissions(restoreDir, fs::perms::all);
        zip::extractZipEntry(archive(), "CopiaSeguranca_sab_Quor.fbk", restoreDir / "copia.fbk");
        fs::permissions(restoreDir / "copia.fbk", fs::perms::all);
        const auto restored = restoreDir / "restaurado.fdb";
        // gbak -c creates a new database, so any file already at that name is cleared first.
        fs::remove(restored);
        platform::ProcessOptions options;
        // The credentials go through the environment, not the command line.
        options.extraEnv = {{"ISC_USER", "SYSDBA"}, {"ISC_PASSWORD", agentDbPassword()}};
        const auto result = platform::runAndWait(
            {"/usr/bin/gbak", "-c", (restoreDir / "copia.fbk").string(),
             quor::test::testDbHost() + "/" + quor::test::testDbPort() + ":" + restored.string()},
            options);
        EXPECT_EQ(result.exitCode, 0) << result.errorText;
        db::ConnectionParams params = agent.installation().connection;
        params.database =
            quor::test::testDbHost() + "/" + quor::test::testDbPort() + ":" + restored.string();
        params.charset = "UTF8";
        auto c = db::Connection::open(params);
        const auto name = c->scalar("SELECT FANTASIA FROM EMITENTE")->asString();
        // Dropped after reading, so the restored copy does not outlive the check.
        c->dropDatabase();
        return name;
    }
    std::vector<std::string> errorFileLines() const {
        std::istringstream in(readAll(agent.dir() / "backup_error.log"));
        std::vector<std::string> lines;
        // getline splits only on LF, so each line keeps a trailing CR; that is why the exact
        // expectations below end with "\r".
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    AgentInstallation agent;
};

TEST_F(BackupJobTest, backup_leaves_one_weekday_archive_that_restores) {
    installRealTool();
    // Trigger "1" starts an asynchronous run whose first line gives the start-up reason;
    // aguardaBackups blocks until the queued runs have finished, so the checks below see the whole
    // log.
    TBackuptIntegracaoController::comandaBackpIntegra("1");
    TBackupIntegraCorvaneController::aguardaBackups();

    const std::string dir = agent.dir().string() + "/";
    // The logged command names only the user, and the check on the monthly log file below confirms
    // that the password is never written there.
    EXPECT_THAT(
        agent.logMessages(),
        ElementsAre("Iniciano geracao de backup: na inicializacao do windows",
                    "Iniciando rotina de backup", "caminho gbak.exe: " + dir + "gbak",
                    "Usando comando: " + dir + "gbak -b -v -user SYSDBA \"127.0.0.1/" +
                        quor::test::testDbPort() + ":" + dir + "Quor.fdb\" \"" + dir +
                        "R2/CopiaSeguranca_sab_Quor.fbk\"",
                    "zipando script do backup", "removendo arquivo fbk", "backup concluido!"));
    EXPECT_THAT(readAll(agent.r2() / "BackupRetagurda_03_2025.log"),
                Not(HasSubstr(agentDbPassword())));

    const auto entries = zip::listZip(archive());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "CopiaSeguranca_sab_Quor.fbk");
    EXPECT_TRUE(entries[0].deflated);
    // The .fbk is removed once zipped: only the archive stays in R2, and no error file is created.
    EXPECT_FALSE(fs::exists(backupFile()));
    EXPECT_FALSE(fs::exists(agent.dir() / "backup_error.log"));
    // Round trip: the zipped backup restores and still holds the accented trade name.
    EXPECT_EQ(restoredFantasia(), "MERCADO SÃO JOÃO");
}

// Each run commits a different trade name before it backs up, so the restored name shows which
// run's backup survived.
TEST_F(BackupJobTest, three_runs_on_one_day_leave_one_archive_holding_the_last) {
    installRealTool();
    for (int run = 1; run <= 3; ++run) {
        agent.connect()->execute("UPDATE EMITENTE SET FANTASIA = :F",
                                 {{"F", "RODADA " + std::to_string(run)}});
        EXPECT_EQ(TBackuptIntegracaoController::executaBackup(std::to_string(run)),
                  BackupOutcome::ArchiveWritten);
        // Two hours per run moves the clock from 11:05 to 13:05 and 15:05, the same Saturday, so
        // all three runs target the same "sab" archive name.
        agent.clock().advance(std::chrono::hours(2));
    }
    std::vector<std::string> archives;
    // The month's log file and the job's .lock file also live in R2, so they are left out of the
    // archive count.
    for (const auto& entry : fs::directory_iterator(agent.r2()))
        if (entry.path().extension() != ".log" && entry.path().extension() != ".lock")
            archives.push_back(entry.path().filename().string());
    EXPECT_THAT(archives, ElementsAre("CopiaSeguranca_sab_Quor.zip"));
    EXPECT_EQ(restoredFantasia(), "RODADA 3");
}

TEST_F(BackupJobTest, creates_r2_when_missing) {
    installRealTool();
    fs::remove_all(agent.r2());
    // Calling the job directly, without a trigger, must create the missing R2 itself before
    // writing the archive.
    EXPECT_EQ(TBackupIntegraCorvaneController::GeraBackupDBIntegra(),
              BackupOutcome::ArchiveWritten);
    EXPECT_EQ(zip::listZip(archive()).size(), 1u);
    // The log lives in R2 too: only the lines after its creation are kept.
    EXPECT_THAT(agent.logMessages(), Contains("backup concluido!"));
}

struct FailureCase {
    const char* name;
    // "not executable" is a third marker: the script is written without execute permission.
    const char* script;   // body of the tool beside the agent; "" = no tool; "real" = gbak
    const char* logLine;  // the last log line, %s = the tool's path
    // Whether the .fbk is still in R2 after the failure; only the zip case leaves it there.
    bool fbkLeft;
};

class BackupFailureTest : public BackupJobTest,
                          public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BackupFailureTest, failure_logs_its_line_and_keeps_the_previous_archive) {
    const auto& c = GetParam();
    // Every case creates the proxy, but only "real" uses it: the database is reached through it,
    // and cutting it makes the server unreachable without stopping it.
    quor::test::TcpProxy proxy(quor::test::testDbHost(), std::stoi(quor::test::testDbPort()));
    const std::string script = c.script;
    if (script == "real") {
        // The database server cannot be reached: the tool itself reports the failure.
        installRealTool();
        // Pointing the INI at the proxy's local port means the configuration has to be reloaded
        // before the cut.
        agent.writeIni("127.0.0.1", agent.installation().database.string(),
                       std::to_string(proxy.port()));
        agent.loadConfiguration();
        proxy.cut();
    } else if (script == "not executable") {
        // Written without kExecutable, so the process cannot start.
        writeAll(tool(), "#!/bin/sh\nexit 0\n");
    } else if (!script.empty()) {
        installScript(script);
    }
    // A marker archive, which must come through every failure byte for byte.
    writeAll(archive(), "previous archive");

    // Trigger "4" has no reason text, so the first log line ends right after the colon.
    EXPECT_EQ(TBackuptIntegracaoController::executaBackup("4"), BackupOutcome::Failed);

    const auto log = agent.logMessages();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Iniciano geracao de backup: ");
    std::string expected = c.logLine;
    // For example, the missing_tool case becomes "gbak.exe não encontrado: " followed by the agent
    // folder and "/gbak".
    if (auto at = expected.find("%s"); at != std::string::npos)
        expected.replace(at, 2, tool().string());
    // This is a prefix match because the zip case appends the system's own message after "erro ao
    // zipar backup: ".
    EXPECT_TRUE(log.back().starts_with(expected)) << log.back();
    EXPECT_THAT(log, Not(Contains("backup concluido!")));
    EXPECT_EQ(readAll(archive()), "previous archive");
    EXPECT_EQ(fs::exists(backupFile()), c.fbkLeft);
    // The error file says why too (the missing tool with its path), not only that it stopped.
    EXPECT_THAT(errorFileLines(), ElementsAre(::testing::StartsWith(
                                      "2025-03-15 11:05:00 - Erro ao gerar backup: " + expected)));
}

// The lambda turns each case's name into the test name's suffix, for example
// Failures/BackupFailureTest.missing_tool/...
INSTANTIATE_TEST_SUITE_P(
    Failures, BackupFailureTest,
    ::testing::Values(
        FailureCase{"missing_tool", "", "gbak.exe não encontrado: %s", false},
        FailureCase{"tool_cannot_start", "not executable", "falha ao iniciar processo do gbak",
                    false},
        FailureCase{"exit_code_1", "exit 1", "gbak.exe finalizou com erro - código: 1", false},
        FailureCase{"killed_tool", "kill -9 $$", "gbak.exe finalizou com erro - código: 137",
                    false},
        FailureCase{"unreachable_database", "real", "gbak.exe finalizou com erro - código: 1",
                    false},
        FailureCase{"success_without_file", "exit 0", "arquivo .fbk não foi gerado", false},
        // A failed run does not leave what it wrote of the backup filling R2.
        FailureCase{"partial_backup_removed", "echo partial > \"$6\"\nexit 1",
                    "gbak.exe finalizou com erro - código: 1", false},
        // The backup "file" is a folder: it exists but cannot be zipped (and is not removed).
        FailureCase{"zip_fails", "rm -f \"$6\"\nmkdir \"$6\"", "erro ao zipar backup: ", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackupJobTest, jobs_started_together_run_one_after_the_other) {
    // Each run of the tool records its start and end; the lock must keep them from overlapping.
    const auto marks = agent.root() / "marks";
    // The script marks start, sleeps 0.2 s, writes the backup and marks end; without the lock the
    // marks would interleave, for example "start\nstart\nend".
    installScript("echo start >> \"" + marks.string() + "\"\nsleep 0.2\n" + kFakeBackup +
                  "\necho end >> \"" + marks.string() + "\"");
    // Three triggers are queued at once; trigger "2" logs the current hour's window, 11:00 - 12:00
    // with this clock.
    for (int i = 0; i < 3; ++i) TBackuptIntegracaoController::comandaBackpIntegra("2");
    TBackupIntegraCorvaneController::aguardaBackups();

    // Strict start/end alternation shows that each run finished before the next one began.
    EXPECT_EQ(readAll(marks), "start\nend\nstart\nend\nstart\nend\n");
    const auto log = agent.logMessages();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Iniciano geracao de backup: entre 11:00 - 12:00"),
              3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "backup concluido!"), 3);
    EXPECT_EQ(zip::listZip(archive()).size(), 1u);
}

using quor::test::ScopedMount;

// Gone, or merely waiting to be reaped, within a few seconds (a kill is delivered when the
// process is next scheduled).
bool processEnds(pid_t pid) {
    // 100 attempts of 50 ms each give the process up to 5 seconds to end.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string pidText, name, state;
        // The third field of /proc/<pid>/stat is the state; an unreadable file means the process
        // is gone, and "Z" means it has ended and is only waiting to be reaped.
        if (!(stat >> pidText >> name >> state) || state == "Z") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST_F(BackupJobTest, a_tool_past_its_time_limit_is_ended_and_the_lock_released) {
    const auto childPid = agent.root() / "child.pid";
    // The tool starts a 60 s sleep in the background, records its pid, writes a partial backup and
    // waits, so it only ends if the job ends it.
    installScript("sleep 60 &\necho $! > \"" + childPid.string() +
                  "\"\necho partial > \"$6\"\nwait");
    // A copy of the current configuration with a 1 s limit, installed in place of the original.
    auto limited = std::make_shared<TConfiguracaoVO>(*Configuracao());
    limited->FLimiteBackup = std::chrono::seconds(1);
    setConfiguracao(limited);
    writeAll(archive(), "previous archive");

    EXPECT_EQ(TBackuptIntegracaoController::executaBackup("3"), BackupOutcome::Failed);

    EXPECT_EQ(agent.logMessages().back(), "gbak.exe excedeu o tempo limite (1 s) e foi encerrado");
    EXPECT_EQ(readAll(archive()), "previous archive");
    EXPECT_FALSE(fs::exists(backupFile()));
    EXPECT_THAT(errorFileLines(),
                ElementsAre("2025-03-15 11:05:00 - Erro ao gerar backup: gbak.exe excedeu o tempo "
                            "limite (1 s) e foi encerrado\r"));
    // What the tool started went with it.
    EXPECT_TRUE(processEnds(std::stoi(readAll(childPid))));
    // The lock is free: the next trigger runs at once.
    installScript(kFakeBackup);
    // If the timed-out run had kept the lock, this second run could not write the archive.
    EXPECT_EQ(TBackuptIntegracaoController::executaBackup("3"), BackupOutcome::ArchiveWritten);
}

TEST_F(BackupJobTest, full_disk_keeps_the_previous_archive_removes_the_partial_backup_and_logs) {
    installRealTool();
    // R2 on a disk far smaller than the database's backup.
    ScopedMount disk("tmpfs", agent.r2(), "tmpfs", 0, "size=64k,mode=0777");
    // Mounting needs privileges, so the test is skipped rather than failed where it cannot mount.
    if (!disk.mounted()) GTEST_SKIP() << "mounting is not permitted here: " << disk.error();
    writeAll(archive(), "previous archive");

    EXPECT_EQ(TBackuptIntegracaoController::executaBackup("1"), BackupOutcome::Failed);

    EXPECT_EQ(readAll(archive()), "previous archive");
    EXPECT_FALSE(fs::exists(backupFile()));
    // Logged once the partial backup had made room again, after the tool's own lines (its
    // standard output among them) that say why.
    const auto log = agent.logMessages();
    EXPECT_EQ(log.back(), "gbak.exe finalizou com erro - código: 1");
    // The tool's own output lines are logged with a "gbak.exe: " prefix.
    EXPECT_THAT(log, Contains(::testing::StartsWith("gbak.exe: ")));
    EXPECT_THAT(errorFileLines(),
                ElementsAre("2025-03-15 11:05:00 - Erro ao gerar backup: gbak.exe finalizou com "
                            "erro - código: 1\r"));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(agent.r2()))
        left.push_back(entry.path().filename().string());
    // Sorted because directory_iterator gives no fixed order.
    std::sort(left.begin(), left.end());
    // Only the month's log, the lock file and the untouched previous archive remain; no partial
    // .fbk and no temporary file are left.
    EXPECT_THAT(left, ElementsAre("BackupRetagurda_03_2025.log", "CopiaSeguranca.lock",
                                  "CopiaSeguranca_sab_Quor.zip"));
}

TEST_F(BackupJobTest, a_backup_file_that_cannot_be_removed_after_the_zip_is_no_failure) {
    installScript(kFakeBackup);
    // A file mounted over the backup file's name: writable, but unlink fails (busy).
    writeAll(backupFile(), "");
    writeAll(agent.root() / "held.fbk", "");
    // Unlinking a name that is a mount point fails with EBUSY, which the job reports and carries
    // on past.
    ScopedMount pin((agent.root() / "held.fbk").string(), backupFile(), nullptr, MS_BIND, nullptr);
    if (!pin.mounted()) GTEST_SKIP() << "mounting is not permitted here: " << pin.error();

    EXPECT_EQ(TBackuptIntegracaoController::executaBackup("2"), BackupOutcome::ArchiveWritten);

    const auto log = agent.logMessages();
    EXPECT_THAT(log, Contains("não foi possível remover o arquivo fbk: Device or resource busy"));
    EXPECT_EQ(log.back(), "backup concluido!");
    // The archive holds what the script wrote, read back through the mount.
    EXPECT_EQ(zip::readZipEntry(archive(), "CopiaSeguranca_sab_Quor.fbk"), kFakeBackupContent);
    EXPECT_FALSE(fs::exists(agent.dir() / "backup_error.log"));
}

// An archive that does not read back as a whole database backup never replaces the last good one.
TEST_F(BackupJobTest, a_bad_new_archive_is_discarded_and_the_previous_one_kept) {
    // One case uses a script that writes text instead of a backup; the other uses the real tool
    // and corrupts its output through the hook, after writing and before the check.
    struct Case {
        const char* name;
        bool realTool;
        const char* reason;  // how the log line's reason starts
    };
    for (const Case& c :
         {Case{"tool_writes_garbage_and_exits_0", false, "o conteúdo não é um backup do banco"},
          Case{"bytes_flipped_before_the_swap", true, "Cannot read CopiaSeguranca_sab_Quor.fbk"}}) {
        // create_symlink in installRealTool would throw if the previous case's tool were still
        // there.
        fs::remove(tool());
        if (c.realTool)
            installRealTool();
        else
            installScript("echo lixo > \"$6\"");
        fs::remove(agent.dir() / "backup_error.log");
        writeAll(archive(), "previous archive");
        // The hook receives the written archive's path before it is checked and replaced; for the
        // real tool it overwrites 8 bytes at the middle of the file.
        TBackupIntegraCorvaneController::setAntesDaConferencia([&c](const fs::path& written) {
            if (!c.realTool) return;
            std::fstream file(written, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(static_cast<std::streamoff>(fs::file_size(written) / 2));
            file.write("\xff\x00\xff\x00\xff\x00\xff\x00", 8);
        });

        EXPECT_EQ(TBackuptIntegracaoController::executaBackup("1"), BackupOutcome::Failed)
            << c.name;
        // The hook is cleared so that later runs are not corrupted.
        TBackupIntegraCorvaneController::setAntesDaConferencia({});

        EXPECT_EQ(readAll(archive()), "previous archive") << c.name;
        EXPECT_FALSE(fs::exists(backupFile())) << c.name;
        EXPECT_THAT(agent.logMessages().back(),
                    ::testing::StartsWith(std::string("backup descartado na conferência, o "
                                                      "anterior foi mantido: ") +
                                          c.reason))
            << c.name;
        EXPECT_THAT(errorFileLines(),
                    ElementsAre(::testing::StartsWith(
                        "2025-03-15 11:05:00 - Erro ao gerar backup: backup descartado na "
                        "conferência, o anterior foi mantido: ")))
            << c.name;
        // Nothing half-written is left beside the archive.
        for (const auto& entry : fs::directory_iterator(agent.r2()))
            EXPECT_FALSE(entry.path().filename().string().find(".tmp-") != std::string::npos)
                << entry.path();
    }
}

// Saturday's first scheduled backup is followed by a test restore; the second is not, and
// without the setting no backup is.
TEST_F(BackupJobTest, weekly_test_restore_follows_the_first_scheduled_backup_of_its_day) {
    installRealTool();
    // Counts the finished test restores in the whole log.
    const auto countRestores = [this] {
        const auto log = agent.logMessages();
        return std::count_if(log.begin(), log.end(), [](const std::string& line) {
            return line.starts_with("Teste de restauracao concluido: ");
        });
    };
    // Without the weekly setting, even a scheduled backup is not followed by a test restore.
    TBackuptIntegracaoController::comandaBackpIntegra("2");
    TBackupIntegraCorvaneController::aguardaBackups();
    EXPECT_EQ(countRestores(), 0);

    auto weekly = std::make_shared<TConfiguracaoVO>(*Configuracao());
    weekly->FDiaTesteRestauracao = 6;  // sab
    setConfiguracao(weekly);
    // Two scheduled triggers on the same Saturday; only the first one is followed by a restore, so
    // the count becomes 1.
    for (const char* trigger : {"2", "3"}) {
        TBackuptIntegracaoController::comandaBackpIntegra(trigger);
        TBackupIntegraCorvaneController::aguardaBackups();
    }
    EXPECT_EQ(countRestores(), 1);
    EXPECT_THAT(agent.logMessages(),
                Contains("Teste de restauracao iniciado: " + archive().string()));
}

TEST(BackupJobAccents, a_database_under_a_folder_named_with_accents_backs_up) {
    // The second argument names the installation's folder, here with an accented letter and a
    // space.
    AgentInstallation agent(true, "Gestão Loja");
    agent.clock().set(saturday());
    agent.createR2();
    agent.loadConfiguration();
    fs::create_symlink("/usr/bin/gbak", agent.dir() / "gbak");
    // The backup tool is started where the environment names no UTF-8 locale.
    const quor::test::ScopedEnv cLocale("LC_ALL", "C");
    EXPECT_EQ(TBackupIntegraCorvaneController::GeraBackupDBIntegra(),
              BackupOutcome::ArchiveWritten);
    EXPECT_THAT(agent.logMessages(), Contains("backup concluido!"));
    EXPECT_EQ(zip::listZip(agent.r2() / "CopiaSeguranca_sab_Quor.zip").size(), 1u);
}

TEST_F(BackupJobTest, remote_server_share_is_unreachable_and_the_job_fails) {
    installRealTool();
    // A host name with a Windows drive path makes the job look for a network share, which it
    // cannot reach on this system.
    agent.writeIni("SERVIDOR", "C:\\TAVIK\\QUOR\\QUOR.FDB", "3050");
    agent.loadConfiguration();
    EXPECT_EQ(TBackupIntegraCorvaneController::GeraBackupDBIntegra(), BackupOutcome::Failed);
    // The reason is in the log of the agent's folder.
    EXPECT_THAT(agent.logMessages(), Contains("ERRO: Erro ao gerar backup!"));
    // The share path in the message joins the host and the database's folder:
    // \\SERVIDOR\TAVIK\QUOR\.
    EXPECT_THAT(readAll(agent.r2() / "BackupRetagurda_03_2025.log"),
                HasSubstr("Pasta de rede inacessível neste sistema: \\\\SERVIDOR\\TAVIK\\QUOR\\"));
    EXPECT_THAT(agent.logMessages(), Not(Contains("backup concluido!")));
    // Nothing is created under an oddly named local folder.
    for (const auto& entry : fs::directory_iterator(fs::current_path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("\\\\"));
}

}  // namespace
}  // namespace quor::agent
