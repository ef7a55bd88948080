// Resuming inside a gate: the runner replays what an interrupted run recorded.
#include <gtest/gtest.h>

#include "plumbing/statement_runner.h"
#include "release/update_run/update_run_fixture.h"
#include "support/test_database.h"

namespace quor::release::test {
namespace {

bool tableExists(db::Connection& c, const std::string& table) {
    return c.scalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :T",
                    {{"T", table}})
               ->asInt() == 1;
}

// A block as the steps write them: a refused statement ends it.
const std::vector<Logged> kBlock = {{"CREATE TABLE A (ID INTEGER)", "A"},
                                    {"CREATE TABLE B (ID INTEGER)", "B"},
                                    {"CREATE TABLE C (ID INTEGER)", "C"}};

TEST(StatementJournal, records_each_outcome_and_a_resumed_gate_sends_only_what_was_not_accepted) {
    quor::test::TestDatabase db;
    db.connection().execute("CREATE TABLE B (ID INTEGER)");
    RecordingOperator op;
    StatementRunner run([&]() -> db::Connection& { return db.connection(); }, op);
    std::vector<std::string> recorded;
    const auto record = [&](const std::string& outcomes) { recorded.push_back(outcomes); };

    // First run: A accepted, B refused (it exists), so C is never sent.
    run.startJournal({}, record);
    EXPECT_FALSE(run.block(kBlock));
    run.stopJournal();
    EXPECT_EQ(recorded, (std::vector<std::string>{"+", "+-"}));
    EXPECT_EQ(op.lines, std::vector<std::string>{"A"});

    // Resumed with what an interrupted run recorded after A: A is not sent again (that would
    // refuse it and end the block), B now goes through and so does C.
    db.connection().execute("DROP TABLE B");
    recorded.clear();
    op.lines.clear();
    run.startJournal("+", record);
    EXPECT_TRUE(run.block(kBlock));
    run.stopJournal();
    EXPECT_EQ(recorded, (std::vector<std::string>{"+", "++", "+++"}));
    EXPECT_EQ(op.lines, (std::vector<std::string>{"B", "C"}));  // A's line is in the first log
    EXPECT_TRUE(tableExists(db.connection(), "B"));
    EXPECT_TRUE(tableExists(db.connection(), "C"));

    // A refused statement changed nothing: on resuming it is sent again.
    db.connection().execute("DROP TABLE C");
    run.startJournal("-", record);
    EXPECT_TRUE(run.guarded("CREATE TABLE C (ID INTEGER)", "C again"));
    run.stopJournal();
    EXPECT_TRUE(tableExists(db.connection(), "C"));
    EXPECT_EQ(op.lines.back(), "C again");

    // Without a journal nothing is recorded or replayed.
    recorded.clear();
    EXPECT_FALSE(run.guarded("CREATE TABLE C (ID INTEGER)"));
    EXPECT_TRUE(recorded.empty());
}

}  // namespace
}  // namespace quor::release::test
