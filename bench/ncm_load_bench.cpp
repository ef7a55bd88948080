// The NCM-SH load of a 12,000-line script (each line its own statement, guarded and committed)
// against the local server, and in the same run isql-fb executing the same script with a COMMIT
// after each statement. Prints lines per second of both, the ratio and our peak memory.
#include <fmt/format.h>

#include <fstream>

#include "counting_operator.h"
#include "isql_baseline.h"
#include "plumbing/operator.h"
#include "reference_data/reference_data.h"
#include "support/temp_dir.h"

namespace {

using namespace quor;
using bench::CountingOperator;

constexpr int kLines = 12000;

std::string line(int i) {
    return fmt::format(
        "INSERT INTO NCM_SH (NCM, DESCRICAO, UN, IPI) VALUES ('{:08d}', 'Mercadoria {} "
        "classificação', 'UN', '{}')",
        10000000 + i, i, i % 20);
}

}  // namespace

int main() {
    test::TempDir releaseDir;
    std::vector<std::string> lines;
    {
        std::string script;
        for (int i = 0; i < kLines; ++i) {
            lines.push_back(line(i));
            script += lines.back() + "\r\n";
        }
        std::ofstream(releaseDir / "TabelaNCM-SH.sql", std::ios::binary)
            << text::utf8ToCp1252(script);
    }

    test::TestDatabase database;
    database.connection().execute(
        "CREATE TABLE NCM_SH (NCM VARCHAR(10) NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(600))");
    CountingOperator op;
    release::StatementRunner run([&]() -> db::Connection& { return database.connection(); }, op);
    release::ReferenceData reference(run, releaseDir.path().string() + "/");

    auto start = bench::Clock::now();
    reference.InsertNCM_SH();
    const double ours = bench::secondsSince(start);
    const long long ourRows = database.connection().scalar("SELECT COUNT(*) FROM NCM_SH")->asInt();
    const double ourPeak = bench::peakMegabytes();

    database.connection().execute("DELETE FROM NCM_SH");
    const double theirs = bench::runIsqlWithCommits(database, lines);
    const long long theirRows =
        database.connection().scalar("SELECT COUNT(*) FROM NCM_SH")->asInt();

    fmt::print("NCM-SH load, {} script lines, rows: ours {}, isql-fb {}\n", kLines, ourRows,
               theirRows);
    bench::printComparison("lines", kLines, ours, kLines, theirs, ourPeak);
    return ourRows == theirRows ? 0 : 1;
}
