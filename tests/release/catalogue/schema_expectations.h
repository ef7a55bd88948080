#pragma once
// Checks of what a catalogue step leaves in the database, read from the system tables, and a
// fixture that gives a step a fresh server database holding the suite's base schema.
//
// Expected columns are written by hand from the data model, never generated from the steps, so
// a step that declares a wrong type, default, nullability or collation shows up as a difference.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/step_context.h"
#include "db/connection.h"
#include "plumbing/data_module.h"
#include "plumbing/operator.h"
#include "plumbing/statement_runner.h"
#include "reference_data/reference_data.h"
#include "reference_data/row_helpers.h"
#include "support/temp_dir.h"
#include "support/test_database.h"

namespace quor::test {

// One column as the data model states it.
//   type:      "INTEGER", "SMALLINT", "BIGINT", "DOUBLE PRECISION", "DATE", "TIME",
//              "TIMESTAMP", "VARCHAR(60)", "CHAR(1)", "NUMERIC(18,2)", "DECIMAL(18,6)",
//              "BLOB SUB_TYPE 1" (text) or "BLOB SUB_TYPE 0"
//   defaultValue: the default's source without the word DEFAULT ("0", "'N'", "CURRENT_DATE");
//              empty when the column has none
//   collation: "NONE" when the column is declared COLLATE NONE, empty without a collation clause
struct ExpectedColumn {
    ExpectedColumn() = default;
    ExpectedColumn(std::string table, std::string column, std::string type, bool nullable = true,
                   std::string defaultValue = {}, std::string collation = {})
        : table(std::move(table)),
          column(std::move(column)),
          type(std::move(type)),
          nullable(nullable),
          defaultValue(std::move(defaultValue)),
          collation(std::move(collation)) {}

    std::string table;
    std::string column;
    std::string type;
    bool nullable = true;
    std::string defaultValue;
    std::string collation;
};

std::ostream& operator<<(std::ostream& out, const ExpectedColumn& c);

// The columns of a table as the database holds them, in field position order (empty when the
// table does not exist).
std::vector<ExpectedColumn> actualColumns(db::Connection& c, const std::string& table);

// One line per difference between `expected` and the database; empty when all match. With
// `wholeTables`, every table named in `expected` must also have no column beyond the listed ones.
std::vector<std::string> columnDifferences(db::Connection& c,
                                           const std::vector<ExpectedColumn>& expected,
                                           bool wholeTables = true);

// A trigger as the data model states it. `type` is "BEFORE INSERT", "AFTER INSERT",
// "BEFORE UPDATE", "AFTER UPDATE", "BEFORE DELETE" or "AFTER DELETE".
struct ExpectedTrigger {
    std::string table;
    std::string name;
    std::string type = "BEFORE INSERT";
    int position = 0;
    bool active = true;
};

// One line per trigger that is missing or differs; empty when all match.
std::vector<std::string> triggerDifferences(db::Connection& c,
                                            const std::vector<ExpectedTrigger>& expected);

struct PrimaryKey {
    std::string constraintName;  // "INTEG_nn" for a constraint declared without a name
    std::vector<std::string> columns;
    bool unnamed() const { return constraintName.rfind("INTEG_", 0) == 0; }
};
// The table's primary key; nullopt when it has none.
std::optional<PrimaryKey> primaryKey(db::Connection& c, const std::string& table);

bool generatorExists(db::Connection& c, const std::string& name);
// The generator's current value (GEN_ID(name, 0)).
int64_t generatorValue(db::Connection& c, const std::string& name);
bool tableExists(db::Connection& c, const std::string& name);
bool procedureExists(db::Connection& c, const std::string& name);

// A text that changes whenever a user object's structure changes: relations and views with
// their columns (type, nullability, default, collation), constraints, indices, generators,
// triggers (with their source) and procedures (with their source). Generator values are not
// part of it.
std::string structureSnapshot(db::Connection& c);

// An operator that records what a run shows.
class RecordingOperator : public release::Operator {
public:
    void logLine(const std::string& line) override { lines.push_back(line); }
    void progress(const std::string& text) override { progressTexts.push_back(text); }
    void messageBox(const release::MessageBoxRequest& request) override {
        messages.push_back(request);
    }
    void pause(std::chrono::milliseconds) override {}

    std::vector<std::string> lines;
    std::vector<std::string> progressTexts;
    std::vector<release::MessageBoxRequest> messages;
};

// A fresh server database with the base schema, and a StepContext over it. The installation
// folder (Destino) and release folder (Origem) are empty temporary folders with a trailing '/'.
class CatalogueFixture : public ::testing::Test {
protected:
    CatalogueFixture();

    db::Connection& db() { return database.connection(); }
    // The run-log lines written since the last call (and forgets them).
    std::vector<std::string> takeLines();
    // Brings the database to `build` through the alignment's gate table: runs, in order and each
    // under its own guard, the content of every gate that a database of the stored build runs
    // and one of `build` would not; then records `build` as the stored build. The stored build
    // starts at 9100 (the base schema). The lines the gates log are forgotten.
    //   bringToBuild(9134);  // every step up to and including 9134 has run
    void bringToBuild(int build);
    // The same, keeping the lines the gates log for takeLines().
    void runGatesTo(int build);
    // Runs the gates a database stored at `from` runs and one stored at `to` would not, whatever
    // the stored build says (a second run repeats them); returns the lines they logged.
    std::vector<std::string> runGates(int from, int to);
    int storedBuild() const { return storedBuild_; }
    // Writes Destino + "Conexao.ini" with section CONEXAO pointing at `database`.
    void writeConexaoIni(const std::string& server, const std::string& port,
                         const std::string& retaguarda);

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
