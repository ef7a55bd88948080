#pragma once
// What the database still lacks of what the catalogue's passed gates create: it reads the
// database's system tables and compares them with the schema model of its stored build.
// Objects the catalogue never names are the shop's own and never reported.
#include <optional>
#include <string>
#include <vector>

#include "catalogue/schema_model.h"
#include "plumbing/statement_runner.h"

namespace quor::release {

struct SchemaFinding {
    enum class Problem { Missing, NarrowerType, DifferentType, Inactive, StillExists };
    Problem problem;
    Expectation expected;
    std::string found;  // the type the column has (type findings)
};

// "missing", "narrower type", "different type", "inactive", "still exists".
const char* problemName(SchemaFinding::Problem problem);

struct SchemaCheck {
    int build = 0;  // the stored build the database was checked at
    std::vector<SchemaFinding> findings;
};

// Reads the stored build and the system tables and compares. Throws db::DbError when the
// database cannot be read; UnknownStatementForm when the model cannot be built.
// `ranFrom`: only what the gates that admit that build decide (what an update from it ran), and
// nothing of a table the database lacks altogether.
SchemaCheck checkSchema(StatementRunner& run, std::optional<int> ranFrom = std::nullopt);

// One line per finding: "missing column NFE.X (VARCHAR(15)): gate 2 (< 9103) step ...: SQL".
std::vector<std::string> findingLines(const SchemaCheck& check);
// The same as one JSON object: {"build":9175,"findings":[{...}]}.
std::string findingsJson(const SchemaCheck& check);

}  // namespace quor::release
