// The run record in the database: each statement with its entry in one transaction, reads and
// loading units recorded, and a resumed run replaying what the record holds.
#include <gtest/gtest.h>

#include <optional>

#include "plumbing/statement_runner.h"
#include "update_run/registro_atualizacao.h"
#include "update_run_fixture.h"

namespace quor::release::test {
namespace {

using Lines = std::vector<std::string>;

bool tableExists(db::Connection& c, const std::string& table) {
    return c.scalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :T",
                    {{"T", table}})
               ->asInt() == 1;
}

long long count(db::Connection& c, const std::string& table) {
    return c.scalar("SELECT COUNT(*) FROM " + table)->asInt();
}

// A runner and the record of one database, as an update has them.
struct Recorded {
    Recorded() : record(db.connection()) { record.garanteTabelas(); }

    // Starts recording (replaying what the record holds) with a fresh runner and operator.
    StatementRunner& start() {
        op = std::make_unique<RecordingOperator>();
        run = std::make_unique<StatementRunner>(
            [this]() -> db::Connection& { return db.connection(); }, *op);
        run->startJournal(record, record.entradas());
        return *run;
    }

    quor::test::TestDatabase db;
    RegistroAtualizacao record;
    std::unique_ptr<RecordingOperator> op;
    std::unique_ptr<StatementRunner> run;
};

// A block as the steps write them: a refused statement ends it.
const std::vector<Logged> kBlock = {{"CREATE TABLE A (ID INTEGER)", "A"},
                                    {"CREATE TABLE B (ID INTEGER)", "B"},
                                    {"CREATE TABLE C (ID INTEGER)", "C"}};

TEST(RunRecord, a_resumed_run_replays_accepted_and_refused_statements_without_sending_them) {
    Recorded r;
    r.db.connection().execute("CREATE TABLE B (ID INTEGER)");
    // First run: A accepted, B refused (it exists), so C is never sent.
    EXPECT_FALSE(r.start().block(kBlock));
    EXPECT_EQ(r.op->lines, Lines{"A"});
    EXPECT_EQ(count(r.db.connection(), "RELEASE_REGISTRO"), 2);

    // Whatever the database now says, the replay answers from the record: A's line again, B
    // refused again, C still not sent.
    r.db.connection().execute("DROP TABLE A");
    r.db.connection().execute("DROP TABLE B");
    StatementRunner& again = r.start();
    EXPECT_FALSE(again.block(kBlock));
    EXPECT_EQ(r.op->lines, Lines{"A"});
    EXPECT_FALSE(tableExists(r.db.connection(), "A"));
    EXPECT_FALSE(tableExists(r.db.connection(), "B"));
    EXPECT_EQ(again.count().accepted + again.count().refused, 0);

    // Past the record it runs normally and records on.
    EXPECT_TRUE(again.guarded("CREATE TABLE C (ID INTEGER)", "C"));
    EXPECT_TRUE(tableExists(r.db.connection(), "C"));
    EXPECT_EQ(count(r.db.connection(), "RELEASE_REGISTRO"), 3);
}

TEST(RunRecord, a_refused_statement_replays_its_message) {
    Recorded r;
    const std::string sql = "INSERT INTO NAO_EXISTE VALUES (1)";
    EXPECT_FALSE(r.start().guardedLoggingFailure(sql, "ok", "falhou: "));
    const std::string first = r.op->lines.at(0);
    EXPECT_EQ(first.rfind("falhou: ", 0), 0u);
    EXPECT_FALSE(r.start().guardedLoggingFailure(sql, "ok", "falhou: "));
    EXPECT_EQ(r.op->lines, Lines{first});
}

TEST(RunRecord, reads_return_their_recorded_rows_and_a_mismatch_ends_the_replay) {
    Recorded r;
    auto& c = r.db.connection();
    c.execute("CREATE TABLE T (ID INTEGER, NOME VARCHAR(20))");
    c.execute("INSERT INTO T VALUES (1, 'São Paulo')");
    c.execute("INSERT INTO T VALUES (2, NULL)");
    const auto firstRun = [](StatementRunner& run) {
        const auto rows = run.readRows("SELECT ID, NOME FROM T ORDER BY ID");
        const long long maior = run.readInteger("SELECT MAX(ID) FROM T");
        run.guardedWith("INSERT INTO T VALUES (:ID, 'novo')", {{"ID", maior + 1}}, "insert");
        return rows;
    };
    firstRun(r.start());
    // The interrupted run's read base is what the resumed run uses, not what the table holds.
    c.execute("DELETE FROM T WHERE ID = 3");
    c.execute("INSERT INTO T VALUES (7, 'outro')");
    const auto rows = firstRun(r.start());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["NOME"].asString(), "São Paulo");
    EXPECT_TRUE(rows[1]["NOME"].isNull());
    EXPECT_EQ(r.op->lines, Lines{"insert"});
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM T WHERE ID = 3")->asInt(), 0);  // not sent again

    // Another statement where the record holds the insert: the replay ends, said in the run log.
    StatementRunner& other = r.start();
    other.readRows("SELECT ID, NOME FROM T ORDER BY ID");
    other.readInteger("SELECT MAX(ID) FROM T");
    EXPECT_TRUE(other.guarded("INSERT INTO T VALUES (9, 'diferente')", "diferente"));
    ASSERT_EQ(r.op->lines.size(), 2u);
    EXPECT_EQ(r.op->lines[0].rfind("Retomada: ", 0), 0u);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM T WHERE ID = 9")->asInt(), 1);
    EXPECT_EQ(count(c, "RELEASE_REGISTRO"), 3);  // the insert's entry replaced
}

TEST(RunRecord, a_unit_commits_its_work_with_its_entry_and_replays_its_lines) {
    Recorded r;
    auto& c = r.db.connection();
    c.execute("CREATE TABLE L (ID INTEGER)");
    c.execute("INSERT INTO L VALUES (100)");
    const auto load = [&](StatementRunner& run) {
        run.unit("load L", [&] {
            run.guarded("DELETE FROM L", "limpa");
            // A column added inside the unit is there for the loading that follows.
            run.guarded("ALTER TABLE L ADD NOME VARCHAR(10)", "ajusta");
            for (int i = 1; i <= 3; ++i) {
                run.sendOutside([&] {
                    c.execute("INSERT INTO L (ID, NOME) VALUES (" + std::to_string(i) + ", 'x')");
                });
                run.log("linha " + std::to_string(i));
            }
        });
    };
    load(r.start());
    const Lines lines{"limpa", "ajusta", "linha 1", "linha 2", "linha 3"};
    EXPECT_EQ(r.op->lines, lines);
    EXPECT_EQ(count(c, "L"), 3);
    // Replayed: the same lines, nothing sent.
    c.execute("DELETE FROM L");
    load(r.start());
    EXPECT_EQ(r.op->lines, lines);
    EXPECT_EQ(count(c, "L"), 0);
}

TEST(RunRecord, a_failure_to_record_stops_the_run_and_undoes_its_statement) {
    Recorded r;
    auto& c = r.db.connection();
    c.execute("CREATE EXCEPTION SEM_REGISTRO 'registro bloqueado'");
    c.execute(
        "CREATE TRIGGER BLOQUEIA FOR RELEASE_REGISTRO ACTIVE BEFORE INSERT AS BEGIN EXCEPTION "
        "SEM_REGISTRO; END");
    StatementRunner& run = r.start();
    EXPECT_THROW(run.guarded("CREATE TABLE X (ID INTEGER)", "X"), RunRecordError);
    EXPECT_FALSE(tableExists(c, "X"));  // neither the statement nor its entry
    EXPECT_THROW(run.guarded("CREATE TABLE NAO_EXISTE_NADA (ID INTEGER"), RunRecordError);
    EXPECT_THROW(run.readRows("SELECT 1 FROM RDB$DATABASE"), RunRecordError);
    EXPECT_TRUE(r.op->lines.empty());
}

TEST(RunRecord, a_statement_sent_with_its_entry_is_refused_as_it_is_when_sent_alone) {
    Recorded r;
    auto& c = r.db.connection();
    c.execute("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, S VARCHAR(5))");
    c.execute("INSERT INTO T VALUES (1, 'a')");
    c.execute("INSERT INTO T VALUES (3, 'a')");
    c.execute("CREATE EXCEPTION RECUSA 'recusado pelo gatilho'");
    c.execute(
        "CREATE TRIGGER RECUSA_ZERO FOR T ACTIVE BEFORE UPDATE AS BEGIN\n  IF (NEW.ID = 0) "
        "THEN\n    EXCEPTION RECUSA;\nEND");
    const char* const refused[] = {
        "CREATE TABLE T (X INTEGER)",                    // exists
        "INSERT INTO T VALUES (1, 'b')",                 // duplicate key
        "INSERT INTO T VALUES (2, 'longer than five')",  // truncation
        "UPDATE T SET ID = 0",                           // the trigger's exception and position
        "ALTER TABLE NAO_EXISTE\n  ADD X INTEGER",       // over two lines
        "DROP PROCEDURE NAO_EXISTE",
        "CREATE UNIQUE INDEX UX_T_S ON T (S)",  // refused only at commit
    };
    StatementRunner& run = r.start();
    for (const std::string sql : refused) {
        SCOPED_TRACE(sql);
        std::optional<db::DbError> alone, recorded;
        try {
            c.execute(sql);
        } catch (const db::DbError& e) {
            alone = e;
        }
        try {
            run.execute(sql);
        } catch (const db::DbError& e) {
            recorded = e;
        }
        ASSERT_TRUE(alone && recorded);
        EXPECT_FALSE(dynamic_cast<const RunRecordError*>(&*recorded));
        EXPECT_EQ(recorded->message(), alone->message());
        EXPECT_EQ(recorded->codes(), alone->codes());
        EXPECT_EQ(recorded->statement(), sql);
    }
    EXPECT_EQ(run.count().refused, std::ssize(refused));
    // Each refusal is recorded once, as refused.
    EXPECT_EQ(count(c, "RELEASE_REGISTRO"), std::ssize(refused));
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM RELEASE_REGISTRO WHERE ACEITA = 'N'")->asInt(),
              std::ssize(refused));
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'UX_T_S'")->asInt(),
              0);
}

TEST(RunRecord, statements_of_every_length_and_form_are_recorded_once) {
    Recorded r;
    auto& c = r.db.connection();
    // Past what one round trip takes, a statement goes apart from its entry.
    const std::string longComment(40000, 'x');
    const std::vector<std::string> accepted = {
        "CREATE TABLE T (ID INTEGER, S VARCHAR(20))",
        "INSERT INTO T VALUES (1, 'it''s; ok')",
        "CREATE PROCEDURE P RETURNS (N INTEGER) AS\nBEGIN\n  /* " + longComment +
            " */\n  SELECT COUNT(*) FROM T INTO :N;\n  SUSPEND;\nEND",
        "INSERT INTO T VALUES (2, 'b') RETURNING ID",
        "UPDATE T SET S = 'c' WHERE ID = :ID",
    };
    StatementRunner& run = r.start();
    for (std::size_t i = 0; i < accepted.size(); ++i)
        run.execute(accepted[i], i + 1 == accepted.size() ? db::Params{{"ID", 2}} : db::Params{});
    EXPECT_EQ(run.count().accepted, std::ssize(accepted));
    EXPECT_EQ(count(c, "RELEASE_REGISTRO"), std::ssize(accepted));
    EXPECT_EQ(c.scalar("SELECT N FROM P")->asInt(), 2);
    EXPECT_EQ(c.scalar("SELECT S FROM T WHERE ID = 1")->asString(), "it's; ok");
    EXPECT_EQ(c.scalar("SELECT S FROM T WHERE ID = 2")->asString(), "c");
    // A resumed run replays all of them without sending any.
    c.execute("DELETE FROM T");
    StatementRunner& again = r.start();
    for (std::size_t i = 0; i < accepted.size(); ++i)
        again.execute(accepted[i], i + 1 == accepted.size() ? db::Params{{"ID", 2}} : db::Params{});
    EXPECT_EQ(again.count().accepted, 0);
    EXPECT_EQ(count(c, "T"), 0);
}

}  // namespace
}  // namespace quor::release::test
