#pragma once
// A database on the tests' server, empty installation and release folders, a recording operator
// and the catalogue's step context over them: what the alignment's gates need outside a whole
// update, to bring a database from one build to another.
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/step_context.h"
#include "db/connection.h"
#include "plumbing/data_module.h"
#include "plumbing/statement_runner.h"
#include "reference_data/reference_data.h"
#include "reference_data/row_helpers.h"
#include "support/recording_operator.h"
#include "support/temp_dir.h"
#include "support/test_database.h"

namespace quor::test {

class GateBench {
public:
    // A fresh database holding the suite's base schema (build 9100, no PARAMETROS row).
    GateBench();
    // A copy of a database file stored at `build`.
    GateBench(const std::filesystem::path& copyOf, int build);

    db::Connection& db() { return database.connection(); }
    // The run-log lines written since the last call (and forgets them).
    std::vector<std::string> takeLines() { return op.takeLines(); }
    // Brings the database to `build` through the alignment's gate table: runs, in order and each
    // under its own guard, the content of every gate that a database of the stored build runs
    // and one of `build` would not; then records `build` as the stored build. The lines the
    // gates log are forgotten.
    //   bringToBuild(9134);  // every step up to and including 9134 has run
    void bringToBuild(int build);
    // The same, keeping the lines the gates log for takeLines().
    void runGatesTo(int build);
    // Runs the gates a database stored at `from` runs and one stored at `to` would not, whatever
    // the stored build says (a second run repeats them); returns the lines they logged.
    std::vector<std::string> runGates(int from, int to);
    // Runs, in order, the gates a database stored at `build` runs, whatever the stored build
    // says, up to and including the one named `last` ("CriaEstruturaTabelas9159"); the lines they
    // log are kept for takeLines().
    void runGatesFor(int build, const std::string& last);
    int storedBuild() const { return storedBuild_; }
    // Writes Destino + "Conexao.ini" with section CONEXAO pointing at `database`.
    void writeConexaoIni(const std::string& server, const std::string& port,
                         const std::string& retaguarda);
    // Conexao.ini in the installation folder names this database and the data module is
    // connected through it, as in a real run: steps that use the second connection (the
    // apportionment procedure) then reach the same database.
    void connectThroughConexaoIni();

    TestDatabase database;
    TempDir installDir;
    TempDir releaseDir;
    RecordingOperator op;
    release::StatementRunner run;
    release::RowHelpers rows;
    release::ReferenceData reference;
    release::TFDataModule data;
    release::StepContext ctx;

private:
    void runGatesBetween(int from, int to);
    int storedBuild_ = 9100;
};

}  // namespace quor::test
