// The statement trace against the real server: every path of the database layer writes its
// statements with their outcome, parameters as literals, and never the connection's password.
#include "db/statement_trace.h"

#include <gtest/gtest.h>

#include <fstream>

#include "db/prepared_statement.h"
#include "support/test_database.h"
#include "support/text_file.h"

namespace quor {
namespace {

using db::StatementTrace;

// Reads the file in binary mode, so line ends and non-ASCII bytes come back exactly as written. A
// file that cannot be opened gives an empty string.
std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets a fresh test database. The constructor creates table T before any trace is
// opened, so the CREATE never shows up in a trace.
class StatementTraceTest : public ::testing::Test {
protected:
    StatementTraceTest() {
        tdb.connection().execute(
            "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME "
            "VARCHAR(40))");
    }
    // What the trace holds once `work` has run with it active.
    template <class Work>
    std::string traceOf(Work&& work) {
        const auto file = tdb.dir() / "trace.sql";
        {
            // The trace lives in its own scope so its destructor closes the file before slurp
            // reads it. The closing " end" line checked below is written by that close.
            StatementTrace trace(file);
            work();
        }
        return slurp(file);
    }
    void expectHas(const std::string& text, const std::string& part) {
        // On failure it prints both the missing piece and the whole trace, so the two can be
        // compared.
        EXPECT_NE(text.find(part), std::string::npos) << "missing:\n" << part << "\nin:\n" << text;
    }
    test::TestDatabase tdb;
};

TEST_F(StatementTraceTest, every_path_writes_its_statements_with_their_outcome) {
    const std::string trace = traceOf([&] {
        auto& c = tdb.connection();
        c.execute("INSERT INTO T (ID, NOME) VALUES (:ID, :NOME)", {{"ID", 1}, {"NOME", "D'ÁGUA"}});
        // ID 1 is already there, so the server refuses this with a key violation. The trace still
        // records the statement and the server's message.
        EXPECT_THROW(c.execute("INSERT INTO T (ID, NOME) VALUES (1, 'again')"), db::DbError);
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM T")->asInt(), 1);
        db::PreparedStatement insert(tdb.params(), "INSERT INTO T (ID, NOME) VALUES (:ID, :NOME)");
        insert.execute({{"ID", 2}, {"NOME", nullptr}});
        db::ImmediateSession session(tdb.params());
        session.execute("UPDATE T SET NOME = 'x' WHERE ID = 2");
        db::traceMark("half way");
        EXPECT_THROW(c.execute("INSERT INTO T (ID, NOME) VALUES (:ID, :NOME)",
                               {{"ID", 3}, {"NOME", "€ ✓"}}),  // no Windows-1252 form
                     db::DbError);
    });
    // Each replayable statement is followed by the ^^ terminator and a COMMIT. This relies on the
    // SET TERM ^^ written at the head of the trace.
    const std::string commit = "\n^^\nCOMMIT^^\n";
    expectHas(trace, "\nSET TERM ^^ ;\n");
    expectHas(trace, " accepted ");
    // Parameters are written as quoted literals with inner quotes doubled: D'ÁGUA becomes
    // 'D''ÁGUA', and the integer 1 becomes '1'.
    expectHas(trace, "(2 parameters)\nINSERT INTO T (ID, NOME) VALUES ('1', 'D''ÁGUA')" + commit);
    expectHas(trace, " refused ");
    expectHas(trace, "--   violation of PRIMARY or UNIQUE KEY constraint");
    expectHas(trace, "\nINSERT INTO T (ID, NOME) VALUES (1, 'again')" + commit);
    expectHas(trace, "\nSELECT COUNT(*) FROM T" + commit);
    expectHas(trace, "(prepare)\n-- | INSERT INTO T (ID, NOME) VALUES (:ID, :NOME)\n");
    expectHas(trace,
              "(prepared, 2 parameters)\nINSERT INTO T (ID, NOME) VALUES ('2', NULL)" + commit);
    expectHas(trace, "(session)\nUPDATE T SET NOME = 'x' WHERE ID = 2" + commit);
    expectHas(trace, " half way\n");
    // Refused before the server saw it: kept, but not replayed.
    expectHas(trace, " not sent ");
    // The statement refused before sending appears only as comment lines (-- | and --@), so a
    // replay of the trace skips it.
    expectHas(trace, "\n-- | INSERT INTO T (ID, NOME) VALUES (:ID, :NOME)\n--@ ");
    // rfind equal to size minus 5 puts the five characters " end\n" at the very end of the file.
    EXPECT_EQ(trace.rfind(" end\n"), trace.size() - 5);
}

TEST_F(StatementTraceTest, a_block_with_parameters_is_written_in_a_form_that_replays) {
    const std::string sql =
        "EXECUTE BLOCK (Q VARCHAR(200) CHARACTER SET NONE = :Q, ID INTEGER = :ID) AS\nBEGIN\n  "
        "EXECUTE STATEMENT :Q;\n  INSERT INTO T (ID) VALUES (:ID);\nEND";
    // Q's value holds a comma, parentheses and quotes. None of them may split or end the DECLARE
    // that replaces the block's parameter list.
    const db::Params params{{"Q", "INSERT INTO T (ID, NOME) VALUES (1, 'a, (b)')"}, {"ID", 2}};
    const std::string trace = traceOf([&] { tdb.connection().executeKept(sql, params); });
    expectHas(trace,
              "\nEXECUTE BLOCK AS\nDECLARE Q VARCHAR(200) CHARACTER SET NONE = 'INSERT INTO T (ID, "
              "NOME) VALUES (1, ''a, (b)'')';\nDECLARE ID INTEGER = '2';\n\nBEGIN\n  EXECUTE "
              "STATEMENT :Q;\n  INSERT INTO T (ID) VALUES (:ID);\nEND\n^^\nCOMMIT^^\n");
    // The same rows again from the trace, on an empty table.
    auto& c = tdb.connection();
    c.execute("DELETE FROM T");
    // Takes the text from the block's heading up to the ^^ terminator, leaving out the terminator
    // and the COMMIT, so only the block itself is executed.
    const size_t from = trace.find("EXECUTE BLOCK AS"), to = trace.find("\n^^", from);
    c.execute(trace.substr(from, to - from));
    // Row 1 comes from the dynamic statement and row 2 from the INSERT. Row 2's NULL NOME is shown
    // as '-'.
    EXPECT_EQ(c.scalar("SELECT LIST(R, ' ') FROM (SELECT ID || ':' || COALESCE(NOME, '-') AS R "
                       "FROM T ORDER BY ID)")
                  ->asString(),
              "1:a, (b) 2:-");
}

TEST_F(StatementTraceTest, a_statement_holding_the_password_is_withheld) {
    const std::string password = tdb.params().password;
    // find of an empty string always matches at 0, so the check below needs a non-empty password
    // to mean anything.
    ASSERT_FALSE(password.empty());
    const std::string trace = traceOf([&] {
        tdb.connection().scalar("SELECT '" + password + "' FROM RDB$DATABASE");
        tdb.connection().scalar("SELECT CAST(:P AS VARCHAR(60)) FROM RDB$DATABASE",
                                {{"P", password}});
    });
    EXPECT_EQ(trace.find(password), std::string::npos) << trace;
    // Each statement is still numbered and its outcome written; only its text is withheld.
    expectHas(trace, "#1 accepted");
    expectHas(trace, "#2 accepted");
    expectHas(trace, "statement withheld, it holds the connection's password");
}

TEST_F(StatementTraceTest, an_unwritable_file_is_named_one_trace_is_active_and_its_owners_alone) {
    try {
        // The folder does not exist, so the constructor must throw, and its message must name the
        // path.
        StatementTrace missing(tdb.dir() / "no-such-folder" / "x.sql");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no-such-folder/x.sql"), std::string::npos);
    }
    // A failed construction leaves no trace registered as active.
    EXPECT_EQ(db::activeStatementTrace(), nullptr);
    StatementTrace trace(tdb.dir() / "one.sql");
    // Statements carry the shop's data: the file is its owner's alone.
    const auto perms = std::filesystem::status(tdb.dir() / "one.sql").permissions();
    // All group and others bits must be clear.
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    // A second trace is refused while one is active, and the first one stays the active trace.
    EXPECT_THROW(StatementTrace(tdb.dir() / "two.sql"), std::runtime_error);
    EXPECT_EQ(db::activeStatementTrace(), &trace);
}

TEST_F(StatementTraceTest, a_link_in_the_traces_place_is_replaced_never_written_through) {
    const auto elsewhere = tdb.dir() / "elsewhere.txt";
    std::ofstream(elsewhere) << "someone else's";
    std::filesystem::create_symlink(elsewhere, tdb.dir() / "trace.sql");
    { StatementTrace trace(tdb.dir() / "trace.sql"); }
    EXPECT_FALSE(std::filesystem::is_symlink(tdb.dir() / "trace.sql"));
    EXPECT_EQ(test::slurp(elsewhere), "someone else's");
    // Exactly owner read and owner write, with no other bits set.
    EXPECT_EQ(std::filesystem::status(tdb.dir() / "trace.sql").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
}  // namespace quor
