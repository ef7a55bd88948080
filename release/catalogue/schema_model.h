#pragma once
// What the catalogue's statements leave in the database, read from the statements themselves: a
// small interpreter of the forms the catalogue sends. Each table, column (with its type), key,
// index, generator, trigger, procedure and view a statement creates or alters must exist; each
// a later statement drops must not. A statement that would be refused because its object is
// already there (a second CREATE of a table, an ADD of a column the model has) changes nothing,
// as on the database. Data statements change no structure, except the catalogue rows inserted
// by their key (modules by group and description, operation natures by name), which must exist.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/catalogue_statements.h"

namespace quor::release {

// A column type as declared: the kind and its size.
struct ColumnType {
    enum class Kind { Char, Varchar, Exact, Float, Date, Time, Timestamp, Blob };
    Kind kind = Kind::Exact;
    int size = 0;   // characters (text), digits (exact: SMALLINT 4, INTEGER 9, BIGINT 18), 1/2
                    // (FLOAT/DOUBLE), blob subtype
    int scale = 0;  // decimals of an exact number
    // "VARCHAR(15)", "NUMERIC(18,2)", "INTEGER".
    std::string text() const;
    bool operator==(const ColumnType& o) const {
        return kind == o.kind && size == o.size && scale == o.scale;
    }
};

// Parses a declared type ("VARCHAR(   15)", "NUMERIC( 18, 2)", "DOUBLE PRECISION"); nullopt
// when it is not one the model knows.
std::optional<ColumnType> parseColumnType(const std::string& declared);

enum class ObjectKind {
    Table,
    View,
    Column,
    PrimaryKey,
    Constraint,
    Index,
    Generator,
    Trigger,
    Procedure,
    Row
};
// "table", "column", "primary key", ...
const char* objectKindName(ObjectKind kind);

// One object the catalogue decides about, and the statement that decided last.
struct Expectation {
    ObjectKind kind;
    std::string name;   // "TABLE", "TABLE.COLUMN", the index's name, "TABLE" for its primary key
    std::string table;  // columns, keys, indices, triggers: their table
    bool mustExist = true;
    std::optional<ColumnType> type;  // columns
    bool active = true;              // triggers
    // Rows: the table's key columns and their values.
    std::vector<std::pair<std::string, std::string>> key;
    const CatalogueStatement* origin = nullptr;
};

// A statement whose form the model does not know.
class UnknownStatementForm : public std::runtime_error {
public:
    explicit UnknownStatementForm(const std::string& sql)
        : std::runtime_error("Statement form not known to the schema model: " + sql) {}
};

class SchemaModel {
public:
    // Applies one statement. Throws UnknownStatementForm for a form it does not know.
    void apply(const CatalogueStatement& statement);
    // Every expectation, ordered by kind and name.
    std::vector<Expectation> expectations() const;

private:
    Expectation* find(ObjectKind kind, const std::string& name);
    void set(Expectation e);
    void dropTable(const std::string& table, const CatalogueStatement& origin);

    std::map<std::pair<ObjectKind, std::string>, Expectation> objects_;
};

// The model of the gates a database at `build` has passed: those that an update from the oldest
// build it accepts (9100) runs and an update from `build` does not.
SchemaModel modelForBuild(int build);
// The gate table's admission rule for that question.
bool gatePassed(const Gate& gate, int build);

}  // namespace quor::release
