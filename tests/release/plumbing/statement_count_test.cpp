// The runner counts every statement the database accepted or refused, whichever way it went.
#include <gtest/gtest.h>

#include "plumbing/statement_runner.h"
#include "release/update_run/update_run_fixture.h"
#include "support/test_database.h"

namespace quor::release::test {
namespace {

TEST(StatementCount, counts_accepted_and_refused_statements_of_every_variant_and_no_reads) {
    quor::test::TestDatabase db;
    RecordingOperator op;
    StatementRunner run([&]() -> db::Connection& { return db.connection(); }, op);
    const auto outside = [&](const std::string& sql) {
        return run.guard([&] { run.sendOutside([&] { db.connection().execute(sql); }); });
    };

    EXPECT_TRUE(run.guarded("CREATE TABLE A (ID INTEGER)", "A"));              // accepted
    EXPECT_FALSE(run.guarded("CREATE TABLE A (ID INTEGER)", "A"));             // refused
    EXPECT_FALSE(run.block({{"INSERT INTO A VALUES (1)", ""}, {"BAD", ""}}));  // one of each
    EXPECT_TRUE(outside("INSERT INTO A VALUES (2)"));                          // accepted
    EXPECT_FALSE(outside("INSERT INTO MISSING VALUES (2)"));                   // refused
    EXPECT_EQ(run.readInteger("SELECT COUNT(*) FROM A"), 2);                   // a read
    // A statement the record says an interrupted run had accepted is not sent.
    struct Unwritten : RunJournal {
        void write(db::Connection&, long, const JournalEntry&) override {}
        void discardFrom(db::Connection&, long) override {}
    } journal;
    const std::string sql = "CREATE TABLE B (ID INTEGER)";
    run.startJournal(journal, {{JournalEntry::Kind::Statement,
                                journalIdentity(JournalEntry::Kind::Statement, sql)}});
    EXPECT_TRUE(run.guarded(sql));
    run.stopJournal();

    EXPECT_EQ(run.count().accepted, 3);
    EXPECT_EQ(run.count().refused, 3);
}

}  // namespace
}  // namespace quor::release::test
