#pragma once
// Checks of what a catalogue step leaves in the database, read from the system tables, and a
// fixture that gives a step a server database copied from a template.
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
#include "support/templates/gate_bench.h"
#include "support/templates/template_databases.h"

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

// A copy of a template database (support/templates) on the tests' server, its installation
// folder's files included, with the bench that brings it on through the alignment's gates. The
// installation folder (Destino) and release folder (Origem) are temporary folders with a
// trailing '/'.
class CatalogueFixture : public ::testing::Test, public GateBench {
protected:
    explicit CatalogueFixture(const std::string& templateName = templates::kBase);
    explicit CatalogueFixture(const templates::Template& from);
    // A template connected through Conexao.ini: Conexao.ini names this copy again and the data
    // module is connected through it.
    void reconnectThroughConexaoIni();
};

}  // namespace quor::test
