// The one parameter binder behind Connection and PreparedStatement, against the real server:
// long values arrive whole, a text too long for its column is refused alike on both paths, and
// no failing call leaves a Firebird object held.
#include "db/param_binder.h"

#include <gtest/gtest.h>

#include <functional>

#include "db/connection.h"
#include "db/fb_api.h"
#include "db/prepared_statement.h"
#include "support/tcp_proxy.h"
#include "support/test_database.h"

namespace quor {
namespace {

using db::DbError;

// Runs one statement with parameters the way each path does.
struct Path {
    const char* name;
    std::function<void(test::TestDatabase&, const std::string&, const db::Params&)> run;
};

const Path kPaths[] = {
    {"Connection", [](test::TestDatabase& tdb, const std::string& sql,
                      const db::Params& params) { tdb.connection().execute(sql, params); }},
    {"PreparedStatement",
     [](test::TestDatabase& tdb, const std::string& sql, const db::Params& params) {
         db::PreparedStatement(tdb.params(), sql).execute(params);
     }},
};

class ParamBinderTest : public ::testing::Test {
protected:
    ParamBinderTest() {
        tdb.connection().execute(
            "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(20), W VARCHAR(20000), "
            "B BLOB SUB_TYPE 1)");
    }
    test::TestDatabase tdb;
};

// Accented, so the bytes on the wire (Windows-1252) differ from the program's (UTF-8).
std::string longText(size_t characters) {
    std::string s;
    for (size_t i = 0; i < characters; ++i) s += (i % 10 == 9) ? "ç" : "x";
    return s;
}

TEST_F(ParamBinderTest, long_values_arrive_whole_on_both_paths) {
    struct Case {
        const char* column;
        size_t characters;
    };
    // 40 KB and more than a 16-bit length into a BLOB; a VARCHAR filled to its last character.
    const Case cases[] = {{"B", 40 * 1024}, {"B", 70000}, {"W", 20000}};
    for (const Path& path : kPaths) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(path.name) + " " + c.column + " " +
                         std::to_string(c.characters));
            tdb.connection().execute("DELETE FROM T");
            const std::string value = longText(c.characters);
            path.run(tdb, std::string("INSERT INTO T (ID, ") + c.column + ") VALUES (1, :X)",
                     {{"X", value}});
            auto stored = tdb.connection().scalar(std::string("SELECT ") + c.column + " FROM T");
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(stored->asString().size(), value.size());
            EXPECT_TRUE(stored->asString() == value);
        }
    }
}

TEST_F(ParamBinderTest, text_longer_than_its_column_is_refused_alike_on_both_paths) {
    std::vector<std::string> messages;
    for (const Path& path : kPaths) {
        // One character too many, and a text whose length overflows 16 bits to exactly 20.
        for (size_t characters : {21u, 65536u + 20u}) {
            SCOPED_TRACE(std::string(path.name) + " " + std::to_string(characters));
            try {
                path.run(tdb, "INSERT INTO T (ID, V) VALUES (1, :V)",
                         {{"V", std::string(characters, 'x')}});
                ADD_FAILURE() << "accepted";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.hasCode(335544914L /* string_truncation */)) << e.message();
                messages.push_back(e.message());
            }
        }
    }
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0], "value of :V is longer than its column: expected length 20, actual 21");
    EXPECT_EQ(messages[0], messages[2]);
    EXPECT_EQ(messages[1], messages[3]);
    EXPECT_EQ(tdb.connection().scalar("SELECT COUNT(*) FROM T")->asInt(), 0);
}

TEST_F(ParamBinderTest, calls_that_fail_midway_leave_no_firebird_object_held) {
    tdb.connection().execute("INSERT INTO T (ID) VALUES (1)");
    const long before = db::fb::liveObjects();
    struct Case {
        const char* what;
        std::string sql;
        db::Params params;
    };
    const Case cases[] = {
        {"refused at prepare", "INSERT INTO NADA (ID) VALUES (:ID)", {{"ID", 2}}},
        {"value missing", "INSERT INTO T (ID, V) VALUES (:ID, :V)", {{"ID", 2}}},
        {"text outside Windows-1252",
         "INSERT INTO T (ID, V) VALUES (:ID, :V)",
         {{"ID", 2}, {"V", "日本"}}},
        {"text too long",
         "INSERT INTO T (ID, V) VALUES (:ID, :V)",
         {{"ID", 2}, {"V", std::string(21, 'x')}}},
        {"refused at execute, after its blob was written",
         "INSERT INTO T (ID, B) VALUES (:ID, :B)",
         {{"ID", 1}, {"B", longText(40 * 1024)}}},
        {"a query refused at execute", "SELECT CAST(:X AS INTEGER) FROM T", {{"X", "abc"}}},
    };
    for (const Path& path : kPaths) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(path.name) + ": " + c.what);
            EXPECT_ANY_THROW(path.run(tdb, c.sql, c.params));
            EXPECT_EQ(db::fb::liveObjects(), before);
        }
    }
    // A statement kept open: its failing executions add nothing to what it holds.
    db::PreparedStatement insert(tdb.params(), "INSERT INTO T (ID, B) VALUES (:ID, :B)");
    insert.execute({{"ID", 2}, {"B", "x"}});
    const long open = db::fb::liveObjects();
    EXPECT_THROW(insert.execute({{"ID", 2}, {"B", longText(40 * 1024)}}), DbError);
    EXPECT_THROW(insert.execute({{"ID", 3}, {"B", "日本"}}), DbError);
    EXPECT_EQ(db::fb::liveObjects(), open);
}

TEST(ParamBinderLostConnection, every_object_is_released_when_the_server_is_gone) {
    test::TestDatabase tdb;
    tdb.connection().execute("CREATE TABLE T (ID INTEGER, B BLOB SUB_TYPE 1)");
    const long before = db::fb::liveObjects();
    {
        test::TcpProxy proxy(test::testDbHost(), std::stoi(test::testDbPort()));
        auto params = tdb.params();
        params.database = db::ConnectionParams::composeDatabase(
            test::testDbHost(), std::to_string(proxy.port()), tdb.file().string());
        auto connection = db::Connection::open(params);
        db::PreparedStatement insert(params, "INSERT INTO T (ID, B) VALUES (:ID, :B)");
        insert.execute({{"ID", 1}, {"B", "x"}});
        proxy.cut();
        // Every closing call (commit, free, detach) now fails too; the owners release anyway.
        EXPECT_THROW(insert.execute({{"ID", 2}, {"B", "y"}}), DbError);
        EXPECT_THROW(connection->execute("INSERT INTO T (ID) VALUES (:ID)", {{"ID", 3}}), DbError);
    }
    EXPECT_EQ(db::fb::liveObjects(), before);
}

}  // namespace
}  // namespace quor
