/*
 * Drives BackupSchedule through simulated days with the SimulatedAgent from the fakes header. Each
 * agent's clock starts at a chosen moment and start() arms the schedule. runUntil then advances
 * time tick by tick, while sleepUntil lets time jump, so ticks due meanwhile arrive late, as on a
 * sleeping server. Every action the schedule takes lands in a journal as a stamped line such as
 * "d1 08:00:30 backup 1". The tests filter the journal with only() or events() and compare whole
 * sequences: the thirty-second start-up sequence, backups at the window bounds, the next-backup
 * text, and the failures that stop the schedule.
 */
#include "schedule/backup_schedule.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agent/schedule/schedule_fakes.h"

namespace quor::agent::schedule {
namespace {

using namespace simulation;
using namespace ::testing;

// start is when the agent starts, runUntil where the simulation ends, and backups the expected
// journal lines in order.
struct TriggerCase {
    const char* name;
    milliseconds start;
    milliseconds runUntil;
    std::vector<std::string> backups;
};

class ScheduleTriggers : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(ScheduleTriggers, start_up_and_daily_windows_start_their_backups_at_the_expected_ticks) {
    const auto& c = GetParam();
    SimulatedAgent agent(c.start);
    agent.schedule.start();
    agent.days.runUntil(c.runUntil);
    EXPECT_THAT(agent.journal.only("backup"), ElementsAreArray(c.backups));
}

// Backup 1 is the start-up one, 30 s after start; 2 belongs to the 11:00 window and 3 to the 16:00
// window, and ticks come every five minutes from there. Started at 11:30, the start-up backup is
// at 11:30:30, and the first tick, at 11:35:30, is already inside the morning window.
INSTANTIATE_TEST_SUITE_P(
    Days, ScheduleTriggers,
    ::testing::Values(
        TriggerCase{"start_at_0800",
                    at(1, 8, 0),
                    at(2, 8, 0),
                    {"d1 08:00:30 backup 1", "d1 11:00:30 backup 2", "d1 16:00:30 backup 3"}},
        TriggerCase{"start_at_1130_gives_two_backups_close_together",
                    at(1, 11, 30),
                    at(1, 15, 0),
                    {"d1 11:30:30 backup 1", "d1 11:35:30 backup 2"}},
        TriggerCase{"start_at_1900_runs_the_next_mornings_window",
                    at(1, 19, 0),
                    at(2, 17, 0),
                    {"d1 19:00:30 backup 1", "d2 11:00:30 backup 2", "d2 16:00:30 backup 3"}},
        // Ticks land on the windows' exact bounds: 11:00:00.000 and 16:00:00.000 are not
        // inside, the tick five minutes later is.
        TriggerCase{"tick_at_exactly_1100_and_1600_starts_nothing",
                    at(1, 10, 54, 30),
                    at(1, 16, 6),
                    {"d1 10:55:00 backup 1", "d1 11:05:00 backup 2", "d1 16:05:00 backup 3"}},
        // Every tick on a five-minute mark: 12:00:00.000 is outside the morning window and
        // 16:00:00.000 and 11:00:00.000 outside theirs.
        TriggerCase{"ticks_on_the_exact_window_bounds_start_nothing",
                    at(1, 11, 54, 30),
                    at(2, 11, 6),
                    {"d1 11:55:00 backup 1", "d1 16:05:00 backup 3", "d2 11:05:00 backup 2"}},
        TriggerCase{"last_tick_before_the_end_of_a_window_still_counts",
                    at(1, 11, 54, 29, 999),
                    at(1, 12, 30),
                    {"d1 11:54:59.999 backup 1", "d1 11:59:59.999 backup 2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScheduleTriggers, a_day_without_the_afternoon_window_skips_the_next_morning) {
    SimulatedAgent agent(at(1, 8, 0));
    agent.schedule.start();
    agent.days.runUntil(at(2, 15, 50));
    for (int day = 2; day <= 3; ++day) {  // the server sleeps through the afternoon window
        // Asleep from 15:50 to 18:10, the server misses the 16:00 window on days 2 and 3. Day 3
        // therefore gets no 11:00 backup, and day 4's 16:00 backup re-arms day 5's.
        agent.days.sleepUntil(at(day, 18, 10));
        agent.days.runUntil(at(day + 1, 15, 50));
    }
    agent.days.runUntil(at(5, 12, 0));
    EXPECT_THAT(agent.journal.only("backup"),
                ElementsAreArray({"d1 08:00:30 backup 1", "d1 11:00:30 backup 2",
                                  "d1 16:00:30 backup 3", "d2 11:00:30 backup 2",
                                  // days 3: no 11:00 backup; day 4: the 16:00 window re-arms it
                                  "d4 16:00:30 backup 3", "d5 11:00:30 backup 2"}));
    // After the missed afternoons, backRealisado13hs and backRealisado17hs are not both set.
    EXPECT_FALSE(agent.schedule.backRealisado13hs() && agent.schedule.backRealisado17hs());
}

TEST(ScheduleTriggers, a_tick_at_exactly_1800_starts_nothing) {
    SimulatedAgent agent(at(1, 7, 59, 30));  // ticks on the five-minute marks
    agent.schedule.start();
    agent.days.runUntil(at(1, 15, 59, 30));
    agent.days.sleepUntil(at(1, 17, 59, 30));  // the tick due at 16:00:00 comes at 18:00:00
    agent.days.runUntil(at(1, 18, 1));
    EXPECT_THAT(agent.journal.only("status"),
                Contains("d1 18:00:00 status: Próximo horário de backup: amanhã às 11:00"));
    // 18:00:00 is outside the afternoon window, so no backup 3 runs, and the status already points
    // to the next day.
    EXPECT_THAT(agent.journal.only("backup 3"), IsEmpty());
}

TEST(ScheduleTriggers, each_backup_shows_the_animation_and_its_balloon) {
    SimulatedAgent agent(at(1, 8, 0));
    agent.schedule.start();
    agent.days.runUntil(at(1, 16, 1));
    const std::vector<std::string> expected = {
        "d1 08:00:30 animation",
        "d1 08:00:30 backup 1",
        "d1 08:00:30 balloon: Backup Integração | Backup abertura da windows iniciado com sucesso.",
        "d1 11:00:30 animation",
        "d1 11:00:30 backup 2",
        "d1 11:00:30 balloon: Backup Integração | Backup das 11:00 iniciado com sucesso.",
        "d1 16:00:30 animation",
        "d1 16:00:30 backup 3",
        "d1 16:00:30 balloon: Backup Integração | Backup das 16:00 iniciado com sucesso."};
    // only() takes a list of filters too, keeping the three kinds in their journal order.
    const auto got = agent.journal.only({"animation", "backup", "balloon"});
    EXPECT_THAT(got, ElementsAreArray(expected));
}

struct StatusCase {
    milliseconds when;  // the tick at that moment
    const char* status;
};

TEST(NextBackupText, follows_the_day_and_the_flags) {
    SimulatedAgent agent(at(1, 8, 0));
    agent.schedule.start();
    agent.days.runUntil(at(2, 16, 5));
    const auto statuses = agent.journal.only("status");
    const StatusCase cases[] = {
        {at(1, 8, 5, 30), "hoje às 11:00"},    {at(1, 10, 55, 30), "hoje às 11:00"},
        {at(1, 11, 0, 30), "hoje às 16:00"},   {at(1, 15, 55, 30), "hoje às 16:00"},
        {at(1, 16, 0, 30), "amanhã às 11:00"}, {at(1, 23, 55, 30), "amanhã às 11:00"},
        {at(2, 0, 0, 30), "hoje às 11:00"},    {at(2, 11, 0, 30), "hoje às 16:00"},
        {at(2, 16, 0, 30), "amanhã às 11:00"},
    };
    // Each moment is the first tick past a window bound; after midnight, "amanhã" turns into
    // "hoje".
    for (const auto& c : cases) {
        // Built only to format the stamp the journal uses for that moment.
        SimulatedDays moment(c.when);
        const std::string line = moment.stamp() + " status: Próximo horário de backup: " + c.status;
        EXPECT_THAT(statuses, Contains(line)) << line;
    }
}

TEST(NextBackupText, after_a_missed_afternoon_the_morning_says_today_at_1600) {
    SimulatedAgent agent(at(1, 8, 0));
    agent.schedule.start();
    agent.days.runUntil(at(1, 15, 50));
    // Asleep through 16:00 on day 1, the schedule still owes the afternoon backup on day 2's
    // morning, so it names 16:00, and day 2's 11:00 window starts nothing.
    agent.days.sleepUntil(at(2, 8, 0));  // asleep from before 16:00 until the next morning
    agent.days.runUntil(at(2, 8, 30));
    EXPECT_EQ(agent.schedule.ExibeProximoHorarioBackup(), "hoje às 16:00");
    agent.days.runUntil(at(2, 11, 30));
    EXPECT_THAT(agent.journal.only("backup 2"), ElementsAre("d1 11:00:30 backup 2"));
}

TEST(StartupSequence, runs_its_steps_in_order_thirty_seconds_after_start) {
    SimulatedAgent agent(at(1, 8, 0));
    agent.schedule.start();
    // Nothing at 29.999 s: the sequence waits a full 30 s.
    agent.days.runUntil(at(1, 8, 0, 29, 999));
    EXPECT_TRUE(agent.journal.lines.empty());
    EXPECT_EQ(agent.schedule.stage(), BackupSchedule::Stage::Starting);
    agent.days.runUntil(at(1, 8, 4));
    EXPECT_THAT(
        agent.journal.lines,
        ElementsAre(
            "d1 08:00:30 attach log", "d1 08:00:30 configuration", "d1 08:00:30 log available",
            "d1 08:00:30 issuer",
            "d1 08:00:30 issuer shown: Mercado Sol | CNPJ: 12345678000199   Razão "
            "social:Mercado Sol Ltda",
            "d1 08:00:30 archive check", "d1 08:00:30 archive build", "d1 08:00:30 archive record",
            "d1 08:00:30 disconnect", "d1 08:00:30 animation", "d1 08:00:30 backup 1",
            "d1 08:00:30 balloon: Backup Integração | Backup abertura da windows iniciado com "
            "sucesso."));
    EXPECT_EQ(agent.schedule.stage(), BackupSchedule::Stage::Running);
    // The first status tick comes five minutes after the sequence ran.
    agent.days.runUntil(at(1, 8, 5, 30));
    EXPECT_EQ(agent.journal.lines.back(),
              "d1 08:05:30 status: Próximo horário de backup: hoje às 11:00");
}

TEST(StartupSequence, retries_the_issuer_every_second_and_runs_nothing_else_meanwhile) {
    SimulatedAgent agent(at(1, 8, 0));
    // Three failures at :30, :31 and :32, then success at :33, which shifts the start-up backup
    // and the tick by three seconds.
    agent.actions.issuerFailuresLeft = 3;
    agent.schedule.start();
    agent.days.runUntil(at(1, 8, 0, 32));
    EXPECT_EQ(agent.schedule.stage(), BackupSchedule::Stage::WaitingForIssuer);
    EXPECT_THAT(agent.journal.only("backup"), IsEmpty());
    agent.days.runUntil(at(1, 8, 10));
    EXPECT_THAT(agent.journal.only("issuer"),
                ElementsAre("d1 08:00:30 issuer failed", "d1 08:00:31 issuer failed",
                            "d1 08:00:32 issuer failed", "d1 08:00:33 issuer",
                            StartsWith("d1 08:00:33 issuer shown")));
    // Only the issuer step repeats; the configuration is read once.
    EXPECT_THAT(agent.journal.only("configuration"), SizeIs(1));
    // The five-minute tick counts from the end of the start-up sequence.
    EXPECT_THAT(agent.journal.only("status"), ElementsAre(StartsWith("d1 08:05:33")));
    EXPECT_THAT(agent.journal.only("backup"), ElementsAre("d1 08:00:33 backup 1"));
}

struct ArchiveCase {
    const char* name;
    bool recorded, buildRuns, checkFails, recordFails;
    std::vector<std::string> steps;  // archive steps, then what follows
};

class StartupArchive : public ::testing::TestWithParam<ArchiveCase> {};

TEST_P(StartupArchive, runs_the_archive_before_the_first_backup_and_stops_on_a_period_error) {
    const auto& c = GetParam();
    SimulatedAgent agent(at(1, 8, 0));
    // Each flag sets how the fake archive actions answer: period already recorded, build ran,
    // check or record fails.
    agent.actions.archiveRecorded = c.recorded;
    agent.actions.archiveBuildRuns = c.buildRuns;
    agent.actions.archiveCheckFails = c.checkFails;
    agent.actions.archiveRecordFails = c.recordFails;
    agent.schedule.start();
    agent.days.runUntil(at(2, 12, 0));
    // events() lists the matching lines without their stamps, as the expected steps show.
    const auto steps = agent.journal.events({"archive", "disconnect", "backup", "error"});
    EXPECT_THAT(steps, ElementsAreArray(c.steps));
}

// Day 1's start-up, 11:00 and 16:00 backups, then day 2's 11:00 one before the run ends at 12:00.
const std::vector<std::string> kBackupsOfTwoDays = {"backup 1", "backup 2", "backup 3", "backup 2"};

// Returns steps with tail appended; steps is taken by value, so the caller's list is untouched.
std::vector<std::string> then(std::vector<std::string> steps,
                              const std::vector<std::string>& tail) {
    steps.insert(steps.end(), tail.begin(), tail.end());
    return steps;
}

// A failing check or record ends with the error: no backup at all and no daily windows afterwards.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupArchive,
    ::testing::Values(
        ArchiveCase{"due", false, true, false, false,
                    then({"archive check", "archive build", "archive record", "disconnect"},
                         kBackupsOfTwoDays)},
        ArchiveCase{"already_recorded", true, true, false, false,
                    then({"archive check", "disconnect"}, kBackupsOfTwoDays)},
        ArchiveCase{"build_did_not_run", false, false, false, false,
                    then({"archive check", "archive build", "disconnect"}, kBackupsOfTwoDays)},
        ArchiveCase{"check_fails_no_backup_and_no_daily_windows",
                    false,
                    true,
                    true,
                    false,
                    {"archive check", "error: check failed"}},
        ArchiveCase{"record_fails_no_backup_and_no_daily_windows",
                    false,
                    true,
                    false,
                    true,
                    {"archive check", "archive build", "archive record", "error: update failed"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartupSequence, unreadable_configuration_ends_it_with_the_error) {
    SimulatedAgent agent(at(1, 8, 0));
    agent.actions.configurationFails = true;
    agent.schedule.start();
    agent.days.runUntil(at(2, 12, 0));
    EXPECT_THAT(agent.journal.lines,
                ElementsAre("d1 08:00:30 attach log", "d1 08:00:30 configuration",
                            "d1 08:00:30 error: config unreadable"));
    // After the configuration error the schedule is Stopped, and nothing more runs through day 2.
    EXPECT_EQ(agent.schedule.stage(), BackupSchedule::Stage::Stopped);
}

}  // namespace
}  // namespace quor::agent::schedule
