// The database layer against the real server and the embedded engine.
#include <gtest/gtest.h>
#include <ibase.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <future>
#include <utility>

#include "db/connection.h"
#include "db/named_params.h"
#include "db/service_backup.h"
#include "db/sql_script.h"
#include "platform/termination_signal.h"
#include "support/tcp_proxy.h"
#include "support/test_database.h"

namespace quor {
namespace {

using db::DbError;
using db::ErrorCategory;
using test::Engine;
using test::TestDatabase;

TEST(Connection, AccentsRoundTripOverWin1252AndReadBackOverUtf8) {
    TestDatabase tdb;
    auto& c = tdb.connection();
    c.execute("CREATE TABLE T (ID INTEGER, NOME VARCHAR(20))");
    c.execute("INSERT INTO T VALUES (1, 'MANUTENÇÃO')");
    c.execute("INSERT INTO T VALUES (2, :NOME)", {{"NOME", "SÃO JOÃO"}});
    auto rows = c.query("SELECT NOME, OCTET_LENGTH(NOME) FROM T ORDER BY ID");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].asString(), "MANUTENÇÃO");
    // MANUTENÇÃO has ten characters and each is one byte in Windows-1252, so the length is 10,
    // where UTF-8 would give 12 for Ç and Ã.
    EXPECT_EQ(rows[0][1].asInt(), 10);  // stored as Windows-1252 bytes
    // Cells can be read by position or by column name.
    EXPECT_EQ(rows[1]["NOME"].asString(), "SÃO JOÃO");
    // A UTF8 connection gets the NONE column's Windows-1252 bytes and still shows the accents.
    auto utf8 = tdb.connect("UTF8");
    EXPECT_EQ(utf8->scalar("SELECT NOME FROM T WHERE ID = 1")->asString(), "MANUTENÇÃO");
}

TEST(Connection, TextOutsideWin1252IsRefusedWithAClearError) {
    TestDatabase tdb;
    tdb.connection().execute("CREATE TABLE T (NOME VARCHAR(20))");
    try {
        // 日本 has no Windows-1252 bytes, so the bound value is refused and the message names the
        // encoding.
        tdb.connection().execute("INSERT INTO T VALUES (:N)", {{"N", "日本"}});
        FAIL() << "expected an error";
    } catch (const DbError& e) {
        EXPECT_NE(e.message().find("Windows-1252"), std::string::npos) << e.message();
    }
}

TEST(Connection, NamedParametersNullsNumericsAndDates) {
    TestDatabase tdb;
    auto& c = tdb.connection();
    c.execute(
        "CREATE TABLE T (ID INTEGER, VALOR NUMERIC(15,2), TAXA DOUBLE PRECISION, DIA DATE, "
        "OBS BLOB SUB_TYPE 1, SIGLA CHAR(3))");
    // The same name twice, names in another order than the columns, and a NULL.
    c.execute(
        "INSERT INTO T (ID, VALOR, TAXA, DIA, OBS, SIGLA) VALUES (:ID, :VALOR, :TAXA, :DIA, "
        ":OBS, :SIGLA)",
        {{"valor", "10.5"},
         {"ID", 7},
         {"TAXA", 0.25},
         {"DIA", "2024-02-29"},
         {"OBS", "ação"},
         {"SIGLA", nullptr}});
    // One bound ID fills both :ID placeholders, and one row comes back.
    auto rows = c.query("SELECT ID, VALOR, TAXA, DIA, OBS, SIGLA FROM T WHERE ID = :ID OR ID = :ID",
                        {{"ID", 7}});
    ASSERT_EQ(rows.size(), 1u);
    const auto& r = rows[0];
    EXPECT_EQ(r["ID"].asInt(), 7);
    // NUMERIC(15,2) reads back as text at its scale, so 10.5 comes back as 10.50.
    EXPECT_EQ(r["VALOR"].asString(), "10.50");
    EXPECT_DOUBLE_EQ(r["TAXA"].asDouble(), 0.25);
    EXPECT_EQ(r["DIA"].asString(), "2024-02-29");
    EXPECT_EQ(r["OBS"].asString(), "ação");
    EXPECT_TRUE(r["SIGLA"].isNull());
    // scalar on an empty result gives an empty optional, not an error.
    EXPECT_FALSE(c.scalar("SELECT ID FROM T WHERE ID = 99").has_value());
    // A placeholder with no bound value is an error, even when other parameters are given.
    EXPECT_THROW(c.execute("INSERT INTO T (ID) VALUES (:MISSING)", {{"ID", 1}}), DbError);
}

TEST(Connection, CharColumnsAreTrimmedAndStatementsWithoutParametersGoAsWritten) {
    TestDatabase tdb;
    auto& c = tdb.connection();
    c.execute("CREATE TABLE T (ID INTEGER, SIGLA CHAR(5))");
    // A body with :variables runs unchanged when no parameters are given.
    tdb.run(R"(SET TERM ^ ;
CREATE TRIGGER T_BI FOR T ACTIVE BEFORE INSERT POSITION 0 AS
DECLARE VARIABLE X INTEGER;
BEGIN
  X = 5;
  IF (NEW.ID IS NULL) THEN NEW.ID = :X;
END^
SET TERM ; ^)");
    c.execute("INSERT INTO T (SIGLA) VALUES ('AB')");
    c.execute("SELECT * FROM T");  // a query run for its effect only is not an error
    auto row = c.query("SELECT ID, SIGLA FROM T").at(0);
    // The trigger gives the row ID 5, since the insert names no ID.
    EXPECT_EQ(row["ID"].asInt(), 5);
    // CHAR(5) pads the value to five characters, and it is read back trimmed to AB.
    EXPECT_EQ(row["SIGLA"].asString(), "AB");
}

TEST(Connection, AKeptStatementJoinsEachTransactionItIsSentInAndOutlivesThem) {
    TestDatabase tdb;
    auto& c = tdb.connection();
    c.execute("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, OBS BLOB SUB_TYPE 1)");
    // The same kept statement runs in whatever transaction is open when it is sent, or on its own
    // when none is.
    const std::string insert = "INSERT INTO T (ID, OBS) VALUES (:ID, :OBS)";
    {
        db::Transaction undone(c);
        // This transaction ends without commit, so ID 1 is undone when it goes out of scope.
        c.executeKept(insert, {{"ID", 1}, {"OBS", "desfeita"}});
    }
    {
        db::Transaction kept(c);
        // A default Param binds NULL.
        c.executeKept(insert, {{"ID", 2}, {"OBS", db::Param()}});
        kept.commit();
    }
    c.executeKept(insert, {{"ID", 3}, {"OBS", "sozinha"}});
    // A refused execution undoes only itself; the statement still serves.
    EXPECT_THROW(c.executeKept(insert, {{"ID", 3}, {"OBS", "repetida"}}), DbError);
    c.executeKept(insert, {{"ID", 4}, {"OBS", "depois"}});
    const auto rows = c.query("SELECT ID, OBS FROM T ORDER BY ID");
    // IDs 2, 3 and 4 remain: three rows, since ID 1 was undone.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0].asInt(), 2);
    EXPECT_TRUE(rows[0][1].isNull());
    EXPECT_EQ(rows[1][1].asString(), "sozinha");
    EXPECT_EQ(rows[2][1].asString(), "depois");
}

TEST(DbErrors, RefusedStatementTellsObjectExistsFromConnectionLost) {
    TestDatabase tdb;
    tdb.connection().execute("CREATE TABLE T (ID INTEGER)");
    try {
        tdb.connection().execute("CREATE TABLE T (ID INTEGER)");
        FAIL();
    } catch (const DbError& e) {
        // A second CREATE of the same table falls under ObjectExists, not a lost connection.
        EXPECT_EQ(e.category(), ErrorCategory::ObjectExists) << e.message();
        EXPECT_FALSE(e.connectionLost());
        EXPECT_NE(e.message().find("unsuccessful metadata update"), std::string::npos);
        // The error carries the statement's text and the server's status codes.
        EXPECT_EQ(e.statement(), "CREATE TABLE T (ID INTEGER)");
        EXPECT_FALSE(e.codes().empty());
    }
    try {
        tdb.connection().execute("ALTER TABLE T ADD ID INTEGER");
        FAIL();
    } catch (const DbError& e) {
        // Adding a column that already exists is also ObjectExists.
        EXPECT_EQ(e.category(), ErrorCategory::ObjectExists) << e.message();
    }

    // The server goes away: a proxy in front of it is cut.
    test::TcpProxy proxy(test::testDbHost(), std::stoi(test::testDbPort()));
    auto params = tdb.params();
    // The same database file, reached through the proxy's port instead of the server's.
    params.database = db::ConnectionParams::composeDatabase(
        test::testDbHost(), std::to_string(proxy.port()), tdb.file().string());
    auto viaProxy = db::Connection::open(params);
    EXPECT_EQ(viaProxy->scalar("SELECT COUNT(*) FROM T")->asInt(), 0);
    // Cutting the proxy drops the link under an open connection, and the next statement's error
    // must say the connection was lost.
    proxy.cut();
    try {
        viaProxy->execute("INSERT INTO T VALUES (1)");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.connectionLost()) << e.message();
    }
}

TEST(DbErrors, LoginAndMissingFileAreReported) {
    test::TempDir dir;
    db::ConnectionParams p;
    p.database = db::ConnectionParams::composeDatabase(test::testDbHost(), test::testDbPort(),
                                                       (dir / "missing.fdb").string());
    p.password = test::testDbPassword();
    // A database file that does not exist cannot be opened; only the error type is checked.
    EXPECT_THROW(db::Connection::open(p), DbError);
    TestDatabase tdb;
    auto wrong = tdb.params();
    wrong.password = "not-the-password";
    try {
        db::Connection::open(wrong);
        FAIL();
    } catch (const DbError& e) {
        // A wrong password is classed as LoginFailed.
        EXPECT_EQ(e.category(), ErrorCategory::LoginFailed) << e.message();
    }
}

TEST(Embedded, OpensAFileWithoutServer) {
    // The embedded engine opens the database file with no server involved.
    TestDatabase tdb(Engine::Embedded);
    tdb.connection().execute("CREATE TABLE T (NOME VARCHAR(10))");
    tdb.connection().execute("INSERT INTO T VALUES ('AÇÃO')");
    EXPECT_EQ(tdb.connection().scalar("SELECT NOME FROM T")->asString(), "AÇÃO");
}

TEST(ServiceBackup, VerboseLinesArriveAndTheFileIsWritten) {
    TestDatabase tdb;
    tdb.connection().execute("CREATE TABLE T (ID INTEGER)");
    db::ServiceBackupRequest request;
    request.host = test::testDbHost();
    request.password = test::testDbPassword();
    request.database = tdb.file().string();
    request.backupFile = (tdb.dir() / "copy.fbk").string();
    std::vector<std::string> lines;
    // The callback receives each verbose line of the service backup. More than five lines shows
    // that the verbose output was passed through.
    db::runServiceBackup(request, [&](const std::string& l) { lines.push_back(l); });
    EXPECT_GT(lines.size(), 5u);
    EXPECT_TRUE(std::filesystem::exists(request.backupFile));

    request.database = (tdb.dir() / "nowhere.fdb").string();
    // A database path with no file makes the service backup throw DbError.
    EXPECT_THROW(db::runServiceBackup(request, [](const std::string&) {}), DbError);
}

// The client library has its own handlers for SIGINT and SIGTERM once a database was used; they
// must neither shut the connections down nor keep the program's own handling from running.
TEST(Signals, ATerminationSignalReachesTheProgramAndLeavesTheConnectionsUp) {
    for (const Engine engine : {Engine::Server, Engine::Embedded}) {
        SCOPED_TRACE(engine == Engine::Server ? "server" : "embedded");
        // SIGHUP is checked as well as the two signals the client library handles.
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(strsignal(signal));
            TestDatabase tdb(engine);
            tdb.connection().execute("CREATE TABLE T (ID INTEGER)");
            std::promise<void> received;
            {
                // The callback fulfils the promise, and the wait below gives the signal five
                // seconds to reach it.
                platform::TerminationSignalWatch watch([&] { received.set_value(); }, 0,
                                                       std::chrono::hours(1));
                ::raise(signal);
                ASSERT_EQ(received.get_future().wait_for(std::chrono::seconds(5)),
                          std::future_status::ready);
            }
            // Once the watch is gone, the same connection still runs statements and a new UTF8
            // connection sees the row, so neither was shut down.
            tdb.connection().execute("INSERT INTO T VALUES (1)");
            EXPECT_EQ(tdb.connection().scalar("SELECT COUNT(*) FROM T")->asInt(), 1);
            EXPECT_EQ(tdb.connect("UTF8")->scalar("SELECT COUNT(*) FROM T")->asInt(), 1);
        }
    }
}

// With no handler of the program's own, the client library answers SIGINT and SIGTERM from a
// thread of its own by asking for a shutdown of every connection, the signal as its reason. That
// thread sometimes ends as it starts (the library's own race), so the request is made here as the
// thread makes it: it is refused, and the connections stay up.
TEST(Signals, TheClientLibrarysOwnShutdownOnASignalIsRefused) {
    TestDatabase tdb;
    tdb.connection().execute("CREATE TABLE T (ID INTEGER)");
    struct sigaction current {};
    ::sigaction(SIGTERM, nullptr, &current);
    ASSERT_NE(current.sa_handler, SIG_DFL) << "the client library installed no handler";
    // A nonzero return is taken as refusal. The connection must then still take an insert that a
    // fresh connection can read.
    EXPECT_NE(fb_shutdown(0, fb_shutrsn_signal), 0) << "the shutdown was not refused";
    tdb.connection().execute("INSERT INTO T VALUES (1)");
    EXPECT_EQ(tdb.connect("UTF8")->scalar("SELECT COUNT(*) FROM T")->asInt(), 1);
}

// toPositional turns each :NAME outside quotes and comments into ?, and lists the names
// upper-cased in the order they appear.
TEST(SqlText, PlaceholdersOutsideQuotesAndCommentsBecomePositional) {
    struct Case {
        const char* in;
        const char* sql;
        std::vector<std::string> names;
    } cases[] = {
        {"select * from T where A = :a and B = :B_2",
         "select * from T where A = ? and B = ?",
         {"A", "B_2"}},
        {"select ':X', \":Y\" from T -- :Z\n where A=:A",
         "select ':X', \":Y\" from T -- :Z\n where A=?",
         {"A"}},
        {"select 'it''s :X' /* :Q */ from T where A = :A",
         "select 'it''s :X' /* :Q */ from T where A = ?",
         {"A"}},
        // In a block only the header holds placeholders; the body's :NAMEs are its variables.
        {"execute block (S varchar(10) = :s, /* as */ N integer = :N) as begin insert into T "
         "values (:S, :n); end",
         "execute block (S varchar(10) = ?, /* as */ N integer = ?) as begin insert into T "
         "values (:S, :n); end",
         {"S", "N"}},
        {"EXECUTE BLOCK RETURNS (X INTEGER) AS DECLARE A_S INTEGER = 1; BEGIN X = :A_S; END",
         "EXECUTE BLOCK RETURNS (X INTEGER) AS DECLARE A_S INTEGER = 1; BEGIN X = :A_S; END",
         {}},
        {"update T set CLASS = :AS where ID = :ID",
         "update T set CLASS = ? where ID = ?",
         {"AS", "ID"}},
    };
    for (const auto& c : cases) {
        auto p = db::toPositional(c.in);
        EXPECT_EQ(p.sql, c.sql);
        EXPECT_EQ(p.names, c.names);
    }
}

TEST(SqlText, ScriptSplitterHonoursSetTerm) {
    // Neither the semicolon in the -- line nor the one inside quotes ends a statement. SET TERM
    // switches the terminator to ^ and back, and is not returned as a statement.
    auto parts = db::splitSqlScript(
        "CREATE TABLE A (X INTEGER);\n-- note; with a semicolon\nSET TERM ^ ;\nCREATE PROCEDURE P "
        "AS BEGIN EXIT; END^\nSET TERM ; ^\nINSERT INTO A VALUES (';');\n");
    ASSERT_EQ(parts.size(), 3u);
    // Statements come back without their terminator and without the line breaks around them.
    EXPECT_EQ(parts[1], "CREATE PROCEDURE P AS BEGIN EXIT; END");
    EXPECT_EQ(parts[2], "INSERT INTO A VALUES (';')");
}

}  // namespace
}  // namespace quor
