// A recording runner hands every statement to its recorder and never reaches the database: not
// for the statements, not for the reads, not for the run record, not for a unit's transaction.
#include <gtest/gtest.h>

#include "plumbing/statement_runner.h"
#include "support/recording_operator.h"

namespace quor::release::test {
namespace {

struct Collected : StatementRecorder {
    void record(const std::string& sql, const db::Params& params) override {
        statements.push_back(sql + (params.empty() ? "" : " +params"));
    }
    std::vector<std::string> statements;
};

struct CountedJournal : RunJournal {
    void write(db::Connection&, long, const JournalEntry&) override { ++writes; }
    void discardFrom(db::Connection&, long) override { ++writes; }
    int writes = 0;
};

TEST(StatementRecorder, records_every_statement_without_the_database_or_the_run_record) {
    quor::test::RecordingOperator op;
    int connectionAsked = 0;
    StatementRunner run(
        [&]() -> db::Connection& {
            ++connectionAsked;
            throw db::DbError("no database while recording");
        },
        op);
    Collected recorder;
    run.recordInto(&recorder);
    CountedJournal journal;
    // A replay that matches nothing recorded: a runner that consulted it would discard it.
    run.startJournal(journal, {{JournalEntry::Kind::Statement, "0000000000000000"}});
    bool outsideSent = false;

    EXPECT_TRUE(run.guarded("CREATE TABLE A (ID INTEGER)", "A criada"));
    EXPECT_FALSE(run.read("SELECT 1 FROM RDB$DATABASE").has_value());
    EXPECT_TRUE(run.readRows("SELECT 1 FROM RDB$DATABASE").empty());
    run.unit("loader", [&] {
        EXPECT_FALSE(run.inUnit());
        run.execute("INSERT INTO A VALUES (:ID)", {{"ID", 1}});
        run.sendOutside("INSERT INTO A VALUES (2)", [&] { outsideSent = true; });
    });
    run.stopJournal();

    EXPECT_EQ(recorder.statements, (std::vector<std::string>{"CREATE TABLE A (ID INTEGER)",
                                                             "INSERT INTO A VALUES (:ID) +params",
                                                             "INSERT INTO A VALUES (2)"}));
    EXPECT_FALSE(outsideSent);
    EXPECT_EQ(connectionAsked, 0);
    EXPECT_EQ(journal.writes, 0);
    EXPECT_EQ(run.count().accepted, 3);
    EXPECT_EQ(run.count().refused, 0);
    EXPECT_EQ(op.lines, (std::vector<std::string>{"A criada"}));
}

}  // namespace
}  // namespace quor::release::test
