/*
 * Tests the stopping of an installation's programs. FechaEXE and PrgRodando find processes by
 * their whole executable name, case folded, under a folder. executavelNaPasta decides whether a
 * path lies under the resolved installation folder. FechaExecutaveis walks the suite's program
 * list: it asks each matching process to end, gives it a grace period, ends by force any that
 * outlive it, and reports each program to the operator. Most tests run copies of sleep through
 * OwnChildren and OwnProcessList, so only the test's own children can be signalled; the last test
 * uses the machine's real list with Standin programs that record the signals they get.
 */
#include "installation/fecha_executaveis.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include "../update_run/update_run_fixture.h"
#include "own_children.h"
#include "support/build_paths.h"
#include "support/text_file.h"

namespace quor::release::test {
namespace {

namespace fs = std::filesystem;
using quor::test::OwnChildren;
using quor::test::OwnProcessList;
using quor::test::TempDir;

constexpr std::chrono::milliseconds kShortGrace{300};

TEST(FechaEXE, asks_every_instance_of_the_installation_and_leaves_the_rest_running) {
    TempDir install, otherInstall;
    OwnChildren children;
    OwnProcessList processes(children);
    // OwnChildren puts each child in its own numbered subfolder, so these are install/0/Quor.exe
    // and install/1/Quor.exe: a match must accept paths below the folder, not only directly in it.
    const pid_t first = children.start("Quor.exe", install.path());
    const pid_t second = children.start("Quor.exe", install.path());
    const pid_t other = children.start("Talao.exe", install.path());
    const pid_t neighbour = children.start("Quor.exe", otherInstall.path());
    // Passed with a trailing slash; the executavelNaPasta cases accept both spellings.
    const std::string pasta = install.path().string() + "/";

    EXPECT_TRUE(PrgRodando("Quor.exe", pasta, processes));
    // The result is 1 for success, not a count: two instances were asked here and it is still 1.
    EXPECT_EQ(FechaEXE("Quor.exe", pasta, processes), 1);
    // waitForEnd returns the pids still alive at the limit, so an empty result means both exited
    // within ten seconds.
    EXPECT_TRUE(processes.waitForEnd({first, second}, std::chrono::seconds(10)).empty());

    // stoppedBy reports the signal that had already ended a child; one still running is killed now
    // and reports 0, so the last two lines prove Talao.exe and the other installation's Quor.exe
    // were left running.
    EXPECT_EQ(children.stoppedBy(first), SIGTERM);
    EXPECT_EQ(children.stoppedBy(second), SIGTERM);
    EXPECT_EQ(children.stoppedBy(other), 0);
    EXPECT_EQ(children.stoppedBy(neighbour), 0);
    // Both exited on the request alone, so the forced terminate was never needed.
    EXPECT_TRUE(processes.terminated.empty());
}

TEST(FechaEXE, matches_the_whole_name_without_regard_to_case) {
    struct Case {
        const char* executable;
        bool stopped;
    };
    // Only the whole file name counts, case folded, and the name without .exe also matches: "Quor"
    // is stopped, while "Quorum", "Quor.ex" and "Quor.exe.old" are not.
    const Case cases[] = {
        {"Quor.exe", true},   {"QUOR.EXE", true},   {"quor.exe", true},
        {"Quor", true},  // the suite's Linux build of the same program
        {"QuorX.exe", false}, {"XQuor.exe", false}, {"Quor.exe.old", false},
        {"Quo.exe", false},   {"Quor.ex", false},   {"Quorum", false},
    };
    TempDir install;
    OwnChildren children;
    OwnProcessList processes(children);
    std::vector<pid_t> pids;
    for (const Case& c : cases) pids.push_back(children.start(c.executable, install.path()));

    // All cases share one folder, passed here without a trailing slash.
    EXPECT_EQ(FechaEXE("Quor.exe", install.path().string(), processes), 1);
    // Waiting on exactly the asked pids lets each SIGTERM land first; otherwise stoppedBy could
    // find a slow child still running, kill it and report 0.
    processes.waitForEnd(processes.asked, std::chrono::seconds(10));

    for (size_t i = 0; i < pids.size(); ++i)
        EXPECT_EQ(children.stoppedBy(pids[i]), cases[i].stopped ? SIGTERM : 0)
            << cases[i].executable;
}

TEST(FechaEXE, reports_no_success_when_nothing_matched_or_the_last_request_failed) {
    OwnChildren children;
    OwnProcessList processes(children);
    // No child started, so every snapshot is empty: not running, nothing asked, result 0.
    EXPECT_FALSE(PrgRodando("Quor.exe", "/srv/loja", processes));
    EXPECT_EQ(FechaEXE("Quor.exe", "/srv/loja", processes), 0);
    EXPECT_TRUE(processes.asked.empty());

    // An entry the list refuses to signal (another user's process, say).
    processes.extra.push_back({999999, "/srv/loja/Quor.exe"});
    // The extra entry shows in every snapshot, so the program counts as running, but askToEnd
    // refuses it because it is not a child of this test, and that failed last request gives 0.
    EXPECT_TRUE(PrgRodando("Quor.exe", "/srv/loja", processes));
    EXPECT_EQ(FechaEXE("Quor.exe", "/srv/loja", processes), 0);
}

TEST(ExecutavelNaPasta, only_paths_under_the_resolved_installation_folder) {
    TempDir dir;
    fs::create_directories(dir / "real/QUOR");
    fs::create_directory_symlink(dir / "real/QUOR", dir / "link");
    const std::string real = (dir / "real/QUOR").string();
    struct Case {
        std::string executable;
        std::string folder;
        bool under;
    };
    // The folder is resolved before comparing: "/srv/loja2" is not under "/srv/loja", a path that
    // climbs out with ".." is not under it, a bare command name has no folder, and an empty folder
    // matches nothing. The executable path is taken as given, so one spelled through the link does
    // not match the real folder.
    const Case cases[] = {
        {"/srv/loja/Quor", "/srv/loja", true},
        {"/srv/loja/Quor", "/srv/loja/", true},
        {"/srv/loja/bin/Quor", "/srv/loja", true},
        {"/srv/loja2/Quor", "/srv/loja", false},
        {"/srv/Quor", "/srv/loja", false},
        {"/srv/loja/../outra/Quor", "/srv/loja", false},
        {"Quor", "/srv/loja", false},  // only the command name: another user's process
        {"/srv/loja/Quor", "", false},
        {real + "/Quor", (dir / "link").string(), true},  // the folder box names a link
        {(dir / "link/Quor").string(), real, false},      // the system reports resolved paths
    };
    for (const Case& c : cases)
        EXPECT_EQ(executavelNaPasta(c.executable, c.folder), c.under)
            << c.executable << " in " << c.folder;
}

TEST(FechaExecutaveis, stops_every_program_of_the_installation_and_names_each) {
    TempDir install;
    OwnChildren children;
    OwnProcessList processes(children);
    RecordingOperator op;
    std::vector<pid_t> pids;
    // One sleep copy per suite program, each in its own subfolder of the installation.
    for (const auto& name : executaveisDaSuite())
        pids.push_back(children.start(name, install.path()));
    // Release and fbguard run from the same folder but are not suite programs, so they must
    // survive.
    const pid_t release = children.start("Release", install.path());
    const pid_t server = children.start("fbguard", install.path());

    FechaExecutaveis(install.path().string(), processes, op, kShortGrace);

    for (size_t i = 0; i < pids.size(); ++i)
        EXPECT_EQ(children.stoppedBy(pids[i]), SIGTERM) << executaveisDaSuite()[i];
    EXPECT_EQ(children.stoppedBy(release), 0);
    EXPECT_EQ(children.stoppedBy(server), 0);
    // Each stopped program gets one line with its full path; the first names Vitrine.exe, so
    // Vitrine.exe is handled before the rest.
    const auto closed = op.linesStartingWith("Programa fechado: ");
    ASSERT_EQ(closed.size(), executaveisDaSuite().size());
    EXPECT_NE(closed[0].find("/Vitrine.exe"), std::string::npos) << closed[0];
    EXPECT_TRUE(processes.terminated.empty());
}

TEST(FechaExecutaveis, a_program_not_running_costs_one_snapshot_and_nothing_else) {
    TempDir install;
    OwnChildren children;
    OwnProcessList processes(children);
    RecordingOperator op;
    const pid_t unrelated = children.start("Quorum", install.path());

    FechaExecutaveis(install.path().string(), processes, op);

    // Exactly one snapshot per suite program: a program with no process costs no request, wait or
    // operator line, and "Quorum" only shares a prefix with Quor.
    EXPECT_EQ(processes.snapshots, static_cast<int>(executaveisDaSuite().size()));
    EXPECT_TRUE(processes.asked.empty());
    EXPECT_TRUE(op.lines.empty());
    EXPECT_EQ(children.stoppedBy(unrelated), 0);
}

TEST(FechaExecutaveis, a_failed_request_keeps_the_others_going_and_never_stops_itself) {
    TempDir install;
    OwnChildren children;
    OwnProcessList processes(children);
    RecordingOperator op;
    // The list says this very process is the back-office program, and refuses one request.
    const std::string pasta = install.path().string();
    // The list claims the test process itself is Quor.exe in this installation; the count at the
    // end shows FechaExecutaveis never asks its own pid.
    processes.extra.push_back({::getpid(), pasta + "/Quor.exe"});
    processes.extra.push_back({999998, pasta + "/Vitrine.exe"});
    // askToEnd throws for this pid; the loop must still reach Talao.exe and Cofrex.exe afterwards.
    processes.failOn = 999998;
    const pid_t talao = children.start("Talao.exe", install.path());
    const pid_t cofrex = children.start("Cofrex.exe", install.path());

    FechaExecutaveis(pasta, processes, op, kShortGrace);

    EXPECT_EQ(children.stoppedBy(talao), SIGTERM);
    EXPECT_EQ(children.stoppedBy(cofrex), SIGTERM);
    EXPECT_EQ(std::count(processes.asked.begin(), processes.asked.end(), ::getpid()), 0);
}

// The sample's stand-in, copied under a suite program's name, started and ready for SIGTERM.
class Standin {
public:
    // Copies the sample program to exe and starts it with stdout on a pipe; "--record" points it
    // at the shared signal file, and with ignoreTerm it outlives SIGTERM, as the stubborn case
    // below expects. The constructor returns only after a seven-byte ready line, so no test
    // signals it too early.
    Standin(const fs::path& exe, const fs::path& record, bool ignoreTerm = false) {
        fs::create_directories(exe.parent_path());
        fs::copy_file(quor::test::binaryDir() / "sample/quor-standin", exe);
        int out[2];
        // O_CLOEXEC keeps the pipe's own descriptors out of the child; only the copy dup2 puts on
        // its fd 1 survives exec.
        if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        std::vector<std::string> args{exe.string(), "--record", record.string()};
        if (ignoreTerm) args.push_back("--ignore-term");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (rc != 0) throw std::runtime_error("cannot start " + exe.string());
        pollfd ready{out[0], POLLIN, 0};
        char line[16] = {};
        // Up to ten seconds for the ready line; anything other than seven bytes counts as not
        // ready.
        const bool answered = ::poll(&ready, 1, 10000) == 1 && ::read(out[0], line, 7) == 7;
        ::close(out[0]);
        if (!answered) throw std::runtime_error("the stand-in never got ready");
    }
    ~Standin() {
        if (pid_ <= 0) return;  // reaped already (kill(-1) would reach every process of ours)
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }

    // How it ended: the exit code, 128 + the signal, or -1 while it is still running.
    int ended() {
        int status = 0;
        // With WNOHANG a child still running returns 0, not its pid, which gives -1.
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return -1;
        // Reaped once, the pid can be reused; -1 makes the destructor skip it.
        pid_ = -1;
        // A clean exit gives its code, 0; death by SIGKILL gives 128 + 9 = 137.
        return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    }

private:
    pid_t pid_ = -1;
};

// The machine's real process list: two installations side by side, the update of one.
TEST(FechaExecutaveis, on_a_shared_server_only_this_installations_programs_are_stopped) {
    TempDir root;
    const fs::path record = root / "sinais.txt";
    // A and B each hold Quor and Cofrex, all writing to one record file; only A's Talao ignores
    // SIGTERM.
    Standin quor(root / "A/QUOR/Quor", record);
    Standin agent(root / "A/QUOR/Cofrex", record);
    Standin stubborn(root / "A/QUOR/Talao", record, true);
    Standin neighbourAgent(root / "B/QUOR/Cofrex", record);
    Standin neighbourQuor(root / "B/QUOR/Quor", record);
    // The real list: only the path check keeps B's programs out.
    platform::SystemProcessList machine;
    RecordingOperator op;

    FechaExecutaveis((root / "A/QUOR").string(), machine, op, kShortGrace);

    EXPECT_EQ(quor.ended(), 0);
    EXPECT_EQ(agent.ended(), 0);
    // Talao outlived the short grace and was killed.
    EXPECT_EQ(stubborn.ended(), 128 + SIGKILL);
    // -1 means B's programs are still running.
    EXPECT_EQ(neighbourAgent.ended(), -1);
    EXPECT_EQ(neighbourQuor.ended(), -1);
    const std::string a = (root / "A/QUOR").string();
    const std::string signals = quor::test::slurp(record);
    EXPECT_EQ(quor::test::occurrences(signals, "TERM " + a + "/Quor\n"), 1) << signals;
    EXPECT_EQ(quor::test::occurrences(signals, "TERM " + a + "/Cofrex\n"), 1) << signals;
    // Exactly two TERM lines: B got none and the ignoring Talao records nothing.
    EXPECT_EQ(quor::test::occurrences(signals, "TERM "), 2) << signals;
    // Talao's forced line comes before Cofrex's, so each program's wait and kill finish before the
    // next program is handled.
    EXPECT_EQ(op.lines, (std::vector<std::string>{
                            "Programa fechado: " + a + "/Quor",
                            "Programa não fechou no prazo, encerrado à força: " + a + "/Talao",
                            "Programa fechado: " + a + "/Cofrex",
                        }));
}

}  // namespace
}  // namespace quor::release::test
