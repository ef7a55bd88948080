// The IBPT import of five real-size state tables (about 12,100 lines each) against the local
// server, and in the same run isql-fb executing the equivalent INSERT script with a COMMIT after
// each statement. Prints rows per second of both, the ratio and our peak memory.
#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "counting_operator.h"
#include "isql_baseline.h"
#include "plumbing/operator.h"
#include "reference_data/ibpt_table.h"
#include "reference_data/line_script.h"
#include "reference_data/reference_data.h"
#include "release/reference_data/ibpt_schema.h"
#include "support/build_paths.h"
#include "support/temp_dir.h"

namespace {

using namespace quor;
using bench::CountingOperator;
using test::kIbptTable;

// Five states, each a copy of a real IBPT table.
const std::pair<const char*, const char*> kStates[] = {{"AC", "TabelaIBPTaxSP.csv"},
                                                       {"AL", "TabelaIBPTaxAM.csv"},
                                                       {"AM", "TabelaIBPTaxAM.csv"},
                                                       {"AP", "TabelaIBPTaxBA15.1.B.csv"},
                                                       {"BA", "TabelaIBPTaxBA15.1.B.csv"}};

// Doubles each single quote to make an SQL literal, so O'X becomes 'O''X'.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// The INSERT statements the import's rows amount to, with the values written out.
std::vector<std::string> equivalentInserts(const std::filesystem::path& releaseDir) {
    // Reads the same copied CSVs the import reads, so both runs start from identical data.
    std::vector<std::string> statements;
    for (const auto& [uf, source] : kStates) {
        release::IbptTable table;
        table.AbrirTabela(
            (releaseDir / "IBPT" / (std::string("TabelaIBPT") + uf + ".csv")).string());
        for (const auto& item : table.Itens()) {
            // Items of table LC116 get no statement. main's exit code requires both row counts to
            // be equal.
            if (item.Tabela == release::TabelaIbpt::LC116) continue;
            // The code is cut to its first 8 characters and the table is written as its integer
            // value. The four rates are written with 4 decimals.
            statements.push_back(fmt::format(
                "INSERT INTO IBPT (UF, NCM, EX, TABELA, DESCRICAO, NACIONAL, IMPORTADO, ESTADUAL, "
                "MUNICIPAL) VALUES ({}, {}, {}, '{}', {}, {:.4f}, {:.4f}, {:.4f}, {:.4f})",
                quoted(uf), quoted(item.Codigo.substr(0, 8)), quoted(item.Excecao),
                static_cast<int>(item.Tabela), quoted(item.Descricao), item.NacionalFederal,
                item.ImportadosFederal, item.Estadual, item.Municipal));
        }
    }
    return statements;
}

}  // namespace

int main() {
    test::TempDir releaseDir;
    std::filesystem::create_directories(releaseDir / "IBPT");
    // Each state gets a file named TabelaIBPT<UF>.csv. Some states share a source, e.g. AL and AM
    // are both copies of TabelaIBPTaxAM.csv.
    for (const auto& [uf, source] : kStates)
        std::filesystem::copy_file(quor::test::sourceDir() / "tests/data/ibpt" / source,
                                   releaseDir / "IBPT" / (std::string("TabelaIBPT") + uf + ".csv"));

    test::TestDatabase database;
    database.run(kIbptTable);
    CountingOperator op;
    // The runner gets its connection through the callback, and logs through op, which only counts
    // lines.
    release::StatementRunner run([&]() -> db::Connection& { return database.connection(); }, op);
    release::ReferenceData reference(run, releaseDir.path().string() + "/");

    // The timed span covers all five state imports back to back.
    auto start = bench::Clock::now();
    for (const auto& [uf, source] : kStates) reference.FnAtualizaTabelaIBPT(uf);
    const double ours = bench::secondsSince(start);
    const long long ourRows = database.connection().scalar("SELECT COUNT(*) FROM IBPT")->asInt();
    // Peak memory is read before equivalentInserts builds the baseline's statements, so their
    // strings don't count against ours.
    const double ourPeak = bench::peakMegabytes();

    const auto statements = equivalentInserts(releaseDir.path());
    // Empties the table so isql-fb's row count starts from zero.
    database.connection().execute("DELETE FROM IBPT");
    const double theirs = bench::runIsqlWithCommits(database, statements);
    const long long theirRows = database.connection().scalar("SELECT COUNT(*) FROM IBPT")->asInt();

    fmt::print("IBPT import, {} states, {} log lines\n", std::size(kStates), op.lines);
    bench::printComparison("rows", ourRows, ours, theirRows, theirs, ourPeak);
    // Exits with 1 when the two runs left different row counts.
    return ourRows == theirRows ? 0 : 1;
}
