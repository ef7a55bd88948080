// What the run record costs a statement, and where: the same statements (table definitions,
// each committed with its own DDL work, and row inserts) sent through the statement runner
// without a record, with the record as an update keeps it (the statement and its entry in one
// round trip), with each entry written apart (a round trip of its own), and with the statement
// inside the block alone (no entry: what sending it through the block costs by itself). Each way
// on a fresh database, the ways taking turns over the rounds; medians per statement.
//
//   release_run_record_bench [--rounds N] [--statements N] [--rows-only]
//     --rows-only  every statement an INSERT (the cheapest kind, where the block's share shows)
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "counting_operator.h"
#include "plumbing/statement_runner.h"
#include "support/test_database.h"
#include "update_run/registro_atualizacao.h"

namespace {

using namespace quor;
using release::JournalEntry;

// The record of an update, but each entry written apart from its statement.
class EntriesApart : public release::RunJournal {
public:
    explicit EntriesApart(release::RegistroAtualizacao& record) : record_(record) {}
    void write(db::Connection& c, long seq, const JournalEntry& e) override {
        record_.write(c, seq, e);
    }
    void discardFrom(db::Connection& c, long seq) override { record_.discardFrom(c, seq); }

private:
    release::RegistroAtualizacao& record_;
};

// No record at all: each statement sent inside the block that would carry its entry, alone.
class BlockWithoutEntry : public release::RunJournal {
public:
    void write(db::Connection&, long, const JournalEntry&) override {}
    void discardFrom(db::Connection&, long) override {}
    bool sendWithEntry(db::Connection& c, long, const JournalEntry&,
                       const std::string& sql) override {
        c.executeKept(
            "EXECUTE BLOCK (Q VARCHAR(30000) CHARACTER SET NONE = :Q) AS\nBEGIN\nEXECUTE "
            "STATEMENT :Q;\nEND",
            {{"Q", sql}});
        return true;
    }
};

enum class Way { Unrecorded, Recorded, EntriesApart, BlockAlone };

const std::map<Way, const char*> kNames = {
    {Way::Unrecorded, "without a record"},
    {Way::Recorded, "recorded (statement and entry in one block)"},
    {Way::EntriesApart, "recorded, each entry in a round trip of its own"},
    {Way::BlockAlone, "the statement in the block, no entry"},
};

// Seconds per statement of `statements` statements sent one way on a fresh database.
double perStatement(Way way, int statements, bool rowsOnly) {
    test::TestDatabase tdb;
    auto& c = tdb.connection();
    c.execute("CREATE TABLE LINHAS (ID INTEGER NOT NULL PRIMARY KEY)");
    release::RegistroAtualizacao record(c);
    record.garanteTabelas();
    EntriesApart apart(record);
    BlockWithoutEntry alone;
    bench::CountingOperator op;
    release::StatementRunner run([&]() -> db::Connection& { return c; }, op);
    if (way == Way::Recorded) run.startJournal(record, {});
    if (way == Way::EntriesApart) run.startJournal(apart, {});
    if (way == Way::BlockAlone) run.startJournal(alone, {});
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < statements; ++i) {
        // Half definitions, half rows.
        run.execute(rowsOnly || i % 2
                        ? fmt::format("INSERT INTO LINHAS (ID) VALUES ({})", i)
                        : fmt::format("CREATE TABLE T{} (ID INTEGER, NOME VARCHAR(40))", i));
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return seconds / statements;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 3, statements = 400;
    bool rowsOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rows-only") rowsOnly = true;
        if (arg == "--rounds" && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        if (arg == "--statements" && i + 1 < argc) statements = std::max(2, std::atoi(argv[++i]));
    }
    std::map<Way, std::vector<double>> times;
    std::vector<Way> order = {Way::Unrecorded, Way::Recorded, Way::EntriesApart, Way::BlockAlone};
    for (int r = 0; r < rounds; ++r) {
        for (Way way : order) times[way].push_back(perStatement(way, statements, rowsOnly));
        std::rotate(order.begin(), order.begin() + 1, order.end());
    }
    const double base = median(times[Way::Unrecorded]);
    fmt::print("{} statements a way ({}), medians of {} rounds\n", statements,
               rowsOnly ? "INSERT" : "half CREATE TABLE, half INSERT", rounds);
    for (const auto& [way, name] : kNames) {
        const double t = median(times[way]);
        fmt::print("{:<50} {:7.3f} ms a statement, {:+6.1f} % on no record\n", name, 1000 * t,
                   100 * (t - base) / base);
    }
    return 0;
}
