// The prepared statement of bulk loads against the real server: each execution is committed on
// its own, a refused one undoes only itself, and a lost connection says so.
#include "db/prepared_statement.h"

#include <gtest/gtest.h>

#include "support/tcp_proxy.h"
#include "support/test_database.h"

namespace quor {
namespace {

using db::DbError;
using db::PreparedStatement;

class PreparedStatementTest : public ::testing::Test {
protected:
    PreparedStatementTest() {
        tdb.connection().execute(
            "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(600), "
            "VALOR NUMERIC(18,4))");
    }
    long long count() { return tdb.connection().scalar("SELECT COUNT(*) FROM T")->asInt(); }
    test::TestDatabase tdb;
};

TEST_F(PreparedStatementTest, each_execution_is_committed_as_it_returns) {
    PreparedStatement insert(tdb.params(),
                             "INSERT INTO T (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)");
    const db::Params rows[] = {
        {{"ID", 1}, {"NOME", "AÇÃO …"}, {"VALOR", "13.4500"}},
        {{"id", 2}, {"nome", std::string(600, 'x')}, {"valor", nullptr}},  // grows the slot
        {{"ID", 3}, {"NOME", "curto"}, {"VALOR", "0"}},
    };
    for (int i = 0; i < 3; ++i) {
        insert.execute(rows[i]);
        // Seen by the other attachment while the statement is still open: committed.
        EXPECT_EQ(count(), i + 1);
    }
    auto r = tdb.connection().query("SELECT NOME, VALOR FROM T ORDER BY ID");
    EXPECT_EQ(r[0][0].asString(), "AÇÃO …");
    EXPECT_EQ(r[0][1].asString(), "13.4500");
    EXPECT_EQ(r[1][0].asString().size(), 600u);
    EXPECT_TRUE(r[1][1].isNull());
    EXPECT_EQ(r[2][0].asString(), "curto");
}

TEST_F(PreparedStatementTest, refused_execution_undoes_only_itself_and_the_statement_goes_on) {
    PreparedStatement insert(tdb.params(), "INSERT INTO T (ID, NOME) VALUES (:ID, :NOME)");
    insert.execute({{"ID", 1}, {"NOME", "a"}});
    EXPECT_THROW(insert.execute({{"ID", 1}, {"NOME", "dup"}}), DbError);
    EXPECT_THROW(insert.execute({{"ID", 2}, {"NOME", std::string(601, 'x')}}), DbError);
    EXPECT_THROW(insert.execute({{"ID", 2}}), DbError);  // no value for :NOME
    insert.execute({{"ID", 2}, {"NOME", "b"}});
    EXPECT_EQ(count(), 2);
}

TEST_F(PreparedStatementTest, bad_statement_or_lost_connection_raise) {
    EXPECT_THROW(PreparedStatement(tdb.params(), "INSERT INTO NADA VALUES (:X)"), DbError);

    test::TcpProxy proxy(test::testDbHost(), std::stoi(test::testDbPort()));
    auto params = tdb.params();
    params.database = db::ConnectionParams::composeDatabase(
        test::testDbHost(), std::to_string(proxy.port()), tdb.file().string());
    PreparedStatement insert(params, "INSERT INTO T (ID) VALUES (:ID)");
    insert.execute({{"ID", 1}});
    proxy.cut();
    try {
        insert.execute({{"ID", 2}});
        FAIL() << "no error after the connection was cut";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.connectionLost()) << e.message();
    }
    EXPECT_EQ(count(), 1);
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

TEST(ImmediateSession, runs_each_statement_as_written_committed_and_survives_refusals) {
    test::TestDatabase tdb;
    tdb.connection().execute("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))");
    auto count = [&] { return tdb.connection().scalar("SELECT COUNT(*) FROM T")->asInt(); };
    db::ImmediateSession session(tdb.params());
    session.execute("INSERT INTO T VALUES (1, 'AÇÃO')");
    EXPECT_EQ(count(), 1);  // committed while the session is open
    for (const char* refused : {"INSERT INTO T VALUES (1, 'dup')", "", "   ", "NOT SQL"})
        EXPECT_THROW(session.execute(refused), db::DbError) << '"' << refused << '"';
    session.execute("COMMIT");  // a script line that commits leaves the session usable
    session.execute("INSERT INTO T VALUES (2, 'b')");
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(tdb.connection().scalar("SELECT NOME FROM T WHERE ID = 1")->asString(), "AÇÃO");
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

// Both open a second attachment beside the program's connection: that must work in-process too.
TEST(SecondAttachment, works_beside_an_embedded_connection) {
    test::TestDatabase tdb(test::Engine::Embedded);
    tdb.connection().execute("CREATE TABLE T (ID INTEGER)");
    db::ImmediateSession(tdb.params()).execute("INSERT INTO T VALUES (1)");
    db::PreparedStatement(tdb.params(), "INSERT INTO T VALUES (:ID)").execute({{"ID", 2}});
    EXPECT_EQ(tdb.connection().scalar("SELECT SUM(ID) FROM T")->asInt(), 3);
}

}  // namespace
}  // namespace quor
