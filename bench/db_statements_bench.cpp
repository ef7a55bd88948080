// 1,000 statements, half accepted and half refused, each committed on its own: through our
// database layer and, in the same run, through isql-fb with a COMMIT after each statement.
// Prints both times, the ratio (ours / isql-fb; target <= 1) and our peak memory.
#include <fmt/format.h>
#include <sys/resource.h>

#include <chrono>
#include <fstream>

#include "db/connection.h"
#include "platform/process.h"
#include "support/test_database.h"

namespace {

constexpr int kStatements = 1000;

std::string statement(int i) {
    // Even: a new row. Odd: the same key again, which the primary key refuses.
    const int key = i / 2;
    return fmt::format("INSERT INTO T (ID, NOME) VALUES ({}, 'ITEM {} AÇÃO')", key, key);
}

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

int main() {
    using namespace quor;
    using clock = std::chrono::steady_clock;

    test::TestDatabase ours;
    ours.connection().execute("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40))");
    int refused = 0;
    auto start = clock::now();
    for (int i = 0; i < kStatements; ++i) {
        try {
            ours.connection().execute(statement(i));
        } catch (const db::DbError&) {
            ++refused;
        }
    }
    const double oursSeconds = seconds(clock::now() - start);

    test::TestDatabase theirs;
    theirs.connection().execute(
        "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40))");
    auto script = theirs.dir() / "statements.sql";
    {
        std::ofstream out(script, std::ios::binary);
        out << "SET NAMES WIN1252;\nCONNECT '" << theirs.params().database << "';\n";
        for (int i = 0; i < kStatements; ++i)
            out << statement(i) << ";\nCOMMIT;\n";  // UTF-8 text is fine: only ASCII differs
    }
    platform::ProcessOptions options;
    options.extraEnv = {{"ISC_USER", "SYSDBA"}, {"ISC_PASSWORD", test::testDbPassword()}};
    start = clock::now();
    auto result = platform::runAndWait({"isql-fb", "-q", "-i", script.string()}, options);
    const double isqlSeconds = seconds(clock::now() - start);
    if (!result.started) {
        fmt::print(stderr, "isql-fb could not be started: {}\n", result.errorText);
        return 1;
    }
    auto count = theirs.connection().scalar("SELECT COUNT(*) FROM T");

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    fmt::print("statements: {} (refused by ours: {}, rows via isql-fb: {})\n", kStatements, refused,
               count ? count->asString() : "?");
    fmt::print("ours:    {:.3f} s ({:.0f} statements/s)\n", oursSeconds, kStatements / oursSeconds);
    fmt::print("isql-fb: {:.3f} s ({:.0f} statements/s)\n", isqlSeconds, kStatements / isqlSeconds);
    fmt::print("ratio ours/isql-fb: {:.2f} (target <= 1.00)\n", oursSeconds / isqlSeconds);
    fmt::print("our peak memory: {:.1f} MB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
