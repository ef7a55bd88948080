#include "installation/fecha_executaveis.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "own_children.h"

namespace quor::release::test {
namespace {

using quor::test::OwnChildren;
using quor::test::OwnProcessList;

TEST(FechaEXE, kills_every_instance_and_leaves_other_programs_running) {
    OwnChildren children;
    OwnProcessList processes(children);
    const pid_t first = children.start("Quor.exe");
    const pid_t second = children.start("Quor.exe");
    const pid_t other = children.start("Talao.exe");

    EXPECT_TRUE(PrgRodando("Quor.exe", processes));
    EXPECT_EQ(FechaEXE("Quor.exe", processes), 1);

    EXPECT_EQ(children.endSignal(first), SIGKILL);
    EXPECT_EQ(children.endSignal(second), SIGKILL);
    EXPECT_EQ(children.endSignal(other), SIGTERM);
}

TEST(FechaEXE, matches_the_whole_name_without_regard_to_case) {
    struct Case {
        const char* executable;
        bool stopped;
    };
    const Case cases[] = {
        {"Quor.exe", true},   {"QUOR.EXE", true},   {"quor.exe", true},
        {"Quor", true},  // the suite's Linux build of the same program
        {"QuorX.exe", false}, {"XQuor.exe", false}, {"Quor.exe.old", false},
        {"Quo.exe", false},   {"Quor.ex", false},   {"Quorum", false},
    };
    OwnChildren children;
    OwnProcessList processes(children);
    std::vector<pid_t> pids;
    for (const Case& c : cases) pids.push_back(children.start(c.executable));

    EXPECT_EQ(FechaEXE("Quor.exe", processes), 1);

    for (size_t i = 0; i < pids.size(); ++i)
        EXPECT_EQ(children.endSignal(pids[i]), cases[i].stopped ? SIGKILL : SIGTERM)
            << cases[i].executable;
}

TEST(FechaEXE, reports_no_success_when_nothing_matched_or_the_last_termination_failed) {
    OwnChildren children;
    OwnProcessList processes(children);
    EXPECT_FALSE(PrgRodando("Quor.exe", processes));
    EXPECT_EQ(FechaEXE("Quor.exe", processes), 0);
    EXPECT_TRUE(processes.terminated.empty());

    // An entry the list refuses to terminate (another user's process, say).
    processes.extra.push_back({999999, "/srv/loja/Quor.exe"});
    EXPECT_TRUE(PrgRodando("Quor.exe", processes));
    EXPECT_EQ(FechaEXE("Quor.exe", processes), 0);
}

TEST(FechaExecutaveis, stops_every_program_of_the_suite) {
    OwnChildren children;
    OwnProcessList processes(children);
    std::vector<pid_t> pids;
    for (const auto& name : executaveisDaSuite()) pids.push_back(children.start(name));
    const pid_t release = children.start("Release");
    const pid_t server = children.start("fbguard");

    FechaExecutaveis(processes);

    for (size_t i = 0; i < pids.size(); ++i)
        EXPECT_EQ(children.endSignal(pids[i]), SIGKILL) << executaveisDaSuite()[i];
    EXPECT_EQ(children.endSignal(release), SIGTERM);
    EXPECT_EQ(children.endSignal(server), SIGTERM);
}

TEST(FechaExecutaveis, a_program_not_running_costs_one_snapshot_and_nothing_else) {
    OwnChildren children;
    OwnProcessList processes(children);
    const pid_t unrelated = children.start("Quorum");

    FechaExecutaveis(processes);

    EXPECT_EQ(processes.snapshots, static_cast<int>(executaveisDaSuite().size()));
    EXPECT_TRUE(processes.terminated.empty());
    EXPECT_EQ(children.endSignal(unrelated), SIGTERM);
}

TEST(FechaExecutaveis, a_failed_termination_keeps_the_others_going_and_never_stops_itself) {
    OwnChildren children;
    OwnProcessList processes(children);
    // The list says this very process is the back-office program, and refuses one termination.
    processes.extra.push_back({::getpid(), "/opt/Tavik/QUOR/Quor.exe"});
    processes.extra.push_back({999998, "/opt/Tavik/QUOR/Vitrine.exe"});
    processes.failOn = 999998;
    const pid_t talao = children.start("Talao.exe");
    const pid_t cofrex = children.start("Cofrex.exe");

    FechaExecutaveis(processes);

    EXPECT_EQ(children.endSignal(talao), SIGKILL);
    EXPECT_EQ(children.endSignal(cofrex), SIGKILL);
    EXPECT_EQ(std::count(processes.terminated.begin(), processes.terminated.end(), ::getpid()), 0);
}

}  // namespace
}  // namespace quor::release::test
