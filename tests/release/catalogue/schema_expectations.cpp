/*
 * Reads the database's system tables to compare its real structure with lists of expected columns
 * and triggers, and turns each mismatch into a readable line. actualColumns converts catalogue
 * rows into the same ExpectedColumn shape the tests declare, so columnDifferences can compare
 * type, nullability, default and collation field by field and print both sides through one
 * operator<<. structureSnapshot dumps every user object as ordered text, so two snapshots can be
 * compared line by line. CatalogueFixture opens a bench on a template database and gives each test
 * its own copy of the template's install folder.
 */
#include "schema_expectations.h"

#include <fstream>
#include <ostream>
#include <set>
#include <sstream>

#include "base_schema.h"
#include "catalogue/alinha_banco_dados.h"
#include "sample_installation.h"
#include "support/template_database.h"

namespace quor::test {

namespace {

// Returns an empty string when the text is only spaces, tabs or line breaks, since
// find_first_not_of then gives npos.
std::string trim(std::string s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// The default's source as declared, without the leading word DEFAULT.
std::string defaultFromSource(const std::string& source) {
    // The first seven characters are upper-cased only for the test, so "  default 'N' " gives
    // "'N'"; text shorter than seven characters is returned just trimmed.
    std::string s = trim(source);
    if (s.size() >= 7) {
        std::string head = s.substr(0, 7);
        for (auto& ch : head) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (head == "DEFAULT") s = trim(s.substr(7));
    }
    return s;
}

// Builds the type as it would be declared. For example type 8 with sub-type 0, precision 9 and
// stored scale -2: scale becomes 2, which is non-zero, so the result is NUMERIC(9,2) and not
// INTEGER; with sub-type 2 it would be DECIMAL(9,2).
std::string typeText(const db::Row& r) {
    const auto type = r["FIELD_TYPE"].asInt();
    const auto subType = r["FIELD_SUB_TYPE"].asInt();
    const auto precision = r["FIELD_PRECISION"].asInt();
    // The catalogue keeps scale as a negative number, so it is negated to get the digits after the
    // point.
    const auto scale = -r["FIELD_SCALE"].asInt();
    // The character length is preferred over the byte length when the catalogue has one, so CHAR
    // and VARCHAR sizes come out in characters.
    const auto length = r["CHARS"].isNull() ? r["FIELD_LENGTH"].asInt() : r["CHARS"].asInt();
    // Only the three integer codes mapped below to SMALLINT, INTEGER and BIGINT can carry a
    // NUMERIC or DECIMAL.
    const bool exact = type == 7 || type == 8 || type == 16;
    if (exact && (subType == 1 || subType == 2 || scale != 0)) {
        return std::string(subType == 2 ? "DECIMAL(" : "NUMERIC(") + std::to_string(precision) +
               "," + std::to_string(scale) + ")";
    }
    switch (type) {
        case 7:
            return "SMALLINT";
        case 8:
            return "INTEGER";
        case 16:
            return "BIGINT";
        case 10:
            return "FLOAT";
        case 27:
            return "DOUBLE PRECISION";
        case 12:
            return "DATE";
        case 13:
            return "TIME";
        case 35:
            return "TIMESTAMP";
        case 23:
            return "BOOLEAN";
        case 14:
            return "CHAR(" + std::to_string(length) + ")";
        case 37:
            return "VARCHAR(" + std::to_string(length) + ")";
        case 261:
            return "BLOB SUB_TYPE " + std::to_string(subType);
        // An unknown code still yields text, so it shows up in a difference line instead of
        // throwing.
        default:
            return "TYPE " + std::to_string(type);
    }
}

// Column settings fall back to the domain's: NOT NULL from the column flag, then the domain flag,
// then 0, and the default source likewise. The collation name is joined only within the field's
// character set, and rows come in column position order.
const char* kColumnsSql = R"(
SELECT TRIM(RF.RDB$FIELD_NAME) AS NAME, F.RDB$FIELD_TYPE AS FIELD_TYPE,
       F.RDB$FIELD_SUB_TYPE AS FIELD_SUB_TYPE, F.RDB$FIELD_PRECISION AS FIELD_PRECISION,
       F.RDB$FIELD_SCALE AS FIELD_SCALE, F.RDB$FIELD_LENGTH AS FIELD_LENGTH,
       F.RDB$CHARACTER_LENGTH AS CHARS,
       COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) AS NOT_NULL,
       COALESCE(RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE) AS DEFAULT_SOURCE,
       RF.RDB$COLLATION_ID AS DECLARED_COLLATION, TRIM(CO.RDB$COLLATION_NAME) AS COLLATION_NAME
FROM RDB$RELATION_FIELDS RF
JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
LEFT JOIN RDB$COLLATIONS CO ON CO.RDB$COLLATION_ID = RF.RDB$COLLATION_ID
     AND CO.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID
WHERE RF.RDB$RELATION_NAME = :TABELA
ORDER BY RF.RDB$FIELD_POSITION)";

// Uses the same operator<< as the reports, so "missing", "expected" and "found" lines all read
// alike.
std::string describe(const ExpectedColumn& c) {
    std::ostringstream out;
    out << c;
    return out.str();
}

}  // namespace

// Prints, for example, "T.C VARCHAR(10) NOT NULL DEFAULT 'A' COLLATE X"; the DEFAULT and COLLATE
// parts are left out when empty.
std::ostream& operator<<(std::ostream& out, const ExpectedColumn& c) {
    out << c.table << "." << c.column << " " << c.type << (c.nullable ? "" : " NOT NULL");
    if (!c.defaultValue.empty()) out << " DEFAULT " << c.defaultValue;
    if (!c.collation.empty()) out << " COLLATE " << c.collation;
    return out;
}

std::vector<ExpectedColumn> actualColumns(db::Connection& c, const std::string& table) {
    std::vector<ExpectedColumn> columns;
    for (const auto& r : c.query(kColumnsSql, {{"TABELA", table}})) {
        ExpectedColumn col;
        col.table = table;
        col.column = r["NAME"].asString();
        col.type = typeText(r);
        col.nullable = r["NOT_NULL"].asInt() == 0;
        col.defaultValue = defaultFromSource(r["DEFAULT_SOURCE"].asString());
        // The collation is filled only when the column declares one itself, so a collation
        // inherited from elsewhere stays empty and matches an expectation with none.
        if (!r["DECLARED_COLLATION"].isNull()) col.collation = r["COLLATION_NAME"].asString();
        columns.push_back(std::move(col));
    }
    return columns;
}

// Each table is read once, in the order it first appears in expected. Each expected column is
// reported as missing or as differing, and with wholeTables every real column not listed is also
// reported as extra.
std::vector<std::string> columnDifferences(db::Connection& c,
                                           const std::vector<ExpectedColumn>& expected,
                                           bool wholeTables) {
    std::map<std::string, std::map<std::string, ExpectedColumn>> actualByTable;
    std::vector<std::string> tableOrder;
    std::map<std::string, std::set<std::string>> expectedNames;
    for (const auto& e : expected) {
        // The count check stops a table from being queried again for each of its expected columns;
        // a table with no real columns still gets an empty entry, so all its columns come out as
        // missing.
        if (!actualByTable.count(e.table)) {
            tableOrder.push_back(e.table);
            auto& byName = actualByTable[e.table];
            for (auto& a : actualColumns(c, e.table)) byName.emplace(a.column, a);
        }
        expectedNames[e.table].insert(e.column);
    }
    std::vector<std::string> differences;
    for (const auto& e : expected) {
        const auto& byName = actualByTable[e.table];
        const auto found = byName.find(e.column);
        if (found == byName.end()) {
            differences.push_back("missing: " + describe(e));
            continue;
        }
        const auto& a = found->second;
        if (a.type != e.type || a.nullable != e.nullable || a.defaultValue != e.defaultValue ||
            a.collation != e.collation) {
            differences.push_back("expected " + describe(e) + ", found " + describe(a));
        }
    }
    if (wholeTables) {
        for (const auto& table : tableOrder) {
            // Extra columns come out in name order within each table, because the inner map is
            // sorted by name.
            for (const auto& [name, a] : actualByTable[table]) {
                if (!expectedNames[table].count(name))
                    differences.push_back("extra: " + describe(a));
            }
        }
    }
    return differences;
}

std::vector<std::string> triggerDifferences(db::Connection& c,
                                            const std::vector<ExpectedTrigger>& expected) {
    // Only codes 1 to 6 get a name; any other trigger type prints as "type n" and so never equals
    // a named expected type.
    static const std::map<int, std::string> kTypes = {{1, "BEFORE INSERT"}, {2, "AFTER INSERT"},
                                                      {3, "BEFORE UPDATE"}, {4, "AFTER UPDATE"},
                                                      {5, "BEFORE DELETE"}, {6, "AFTER DELETE"}};
    std::vector<std::string> differences;
    for (const auto& e : expected) {
        // Only the first row returned for the name is read.
        auto rows = c.query(
            "SELECT TRIM(RDB$RELATION_NAME) AS TABELA, RDB$TRIGGER_TYPE AS TIPO, "
            "RDB$TRIGGER_SEQUENCE AS POSICAO, COALESCE(RDB$TRIGGER_INACTIVE, 0) AS INATIVO "
            "FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = :NOME",
            {{"NOME", e.name}});
        if (rows.empty()) {
            differences.push_back("missing trigger " + e.name);
            continue;
        }
        const auto& r = rows[0];
        const auto type = kTypes.count(static_cast<int>(r["TIPO"].asInt()))
                              ? kTypes.at(static_cast<int>(r["TIPO"].asInt()))
                              : "type " + r["TIPO"].asString();
        const bool active = r["INATIVO"].asInt() == 0;
        // Any one of table, type, position or active state differing gives a single line that
        // shows both the expected and the found set.
        if (r["TABELA"].asString() != e.table || type != e.type ||
            r["POSICAO"].asInt() != e.position || active != e.active) {
            differences.push_back("trigger " + e.name + ": expected " + e.table + " " + e.type +
                                  " POSITION " + std::to_string(e.position) +
                                  (e.active ? " ACTIVE" : " INACTIVE") + ", found " +
                                  r["TABELA"].asString() + " " + type + " POSITION " +
                                  r["POSICAO"].asString() + (active ? " ACTIVE" : " INACTIVE"));
        }
    }
    return differences;
}

// Returns nullopt when the table has no primary key. The columns follow their position in the key,
// and the constraint name is taken from the first row.
std::optional<PrimaryKey> primaryKey(db::Connection& c, const std::string& table) {
    auto rows = c.query(
        "SELECT TRIM(RC.RDB$CONSTRAINT_NAME) AS NOME, TRIM(S.RDB$FIELD_NAME) AS CAMPO "
        "FROM RDB$RELATION_CONSTRAINTS RC "
        "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
        "WHERE RC.RDB$RELATION_NAME = :TABELA AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
        "ORDER BY S.RDB$FIELD_POSITION",
        {{"TABELA", table}});
    if (rows.empty()) return std::nullopt;
    PrimaryKey pk;
    pk.constraintName = rows[0]["NOME"].asString();
    for (const auto& r : rows) pk.columns.push_back(r["CAMPO"].asString());
    return pk;
}

// True when the lookup returns a row; the name is compared exactly as passed, with no trimming or
// change of case.
bool generatorExists(db::Connection& c, const std::string& name) {
    return c
        .scalar("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :NOME", {{"NOME", name}})
        .has_value();
}

int64_t generatorValue(db::Connection& c, const std::string& name) {
    // A generator's name cannot be a parameter; the tests pass their own fixed names.
    return c.scalar("SELECT GEN_ID(" + name + ", 0) FROM RDB$DATABASE")->asInt();
}

bool tableExists(db::Connection& c, const std::string& name) {
    return c.scalar("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NOME", {{"NOME", name}})
        .has_value();
}

bool procedureExists(db::Connection& c, const std::string& name) {
    return c
        .scalar("SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :NOME", {{"NOME", name}})
        .has_value();
}

// Each section is sorted and system objects are left out, by SYSTEM_FLAG or by the RDB$ prefix for
// constraints. This makes the text depend only on the user structure, so two databases can be
// compared as strings.
std::string structureSnapshot(db::Connection& c) {
    std::ostringstream out;
    auto dump = [&](const std::string& title, const std::string& sql) {
        out << "== " << title << "\n";
        for (const auto& r : c.query(sql)) {
            // The fields of a row are joined with " | ", with no separator before the first.
            for (size_t i = 0; i < r.size(); ++i) out << (i ? " | " : "") << r[i].asString();
            out << "\n";
        }
    };
    for (const auto& r :
         c.query("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                 "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$RELATION_NAME")) {
        const auto table = r[0].asString();
        out << "== table " << table << "\n";
        for (const auto& col : actualColumns(c, table)) out << col << "\n";
    }
    dump("constraints",
         "SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$CONSTRAINT_NAME), RDB$CONSTRAINT_TYPE, "
         "TRIM(RDB$INDEX_NAME) FROM RDB$RELATION_CONSTRAINTS "
         "WHERE RDB$RELATION_NAME NOT STARTING WITH 'RDB$' "
         "ORDER BY RDB$RELATION_NAME, RDB$CONSTRAINT_NAME");
    dump("indices",
         "SELECT TRIM(I.RDB$RELATION_NAME), TRIM(I.RDB$INDEX_NAME), TRIM(S.RDB$FIELD_NAME) "
         "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
         "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 "
         "ORDER BY I.RDB$RELATION_NAME, I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION");
    dump("generators",
         "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
         "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$GENERATOR_NAME");
    dump("triggers",
         "SELECT TRIM(RDB$TRIGGER_NAME), TRIM(RDB$RELATION_NAME), RDB$TRIGGER_TYPE, "
         "RDB$TRIGGER_SEQUENCE, COALESCE(RDB$TRIGGER_INACTIVE, 0), RDB$TRIGGER_SOURCE "
         "FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$TRIGGER_NAME");
    dump("procedures",
         "SELECT TRIM(RDB$PROCEDURE_NAME), RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES "
         "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$PROCEDURE_NAME");
    return out.str();
}

// Looks up the named template and delegates to the constructor that takes the template itself.
CatalogueFixture::CatalogueFixture(const std::string& templateName)
    : CatalogueFixture(templates::get(templateName)) {}

// The bench opens the template's database at the template's build. The install folder is copied so
// each test can change its own files without touching the template.
CatalogueFixture::CatalogueFixture(const templates::Template& from)
    : GateBench(from.database(), from.build) {
    copyFolder(from.installDir(), installDir.path());
}

void CatalogueFixture::reconnectThroughConexaoIni() {
    // The copy's connection file is pointed at this fixture's database before ConectaRetaguarda is
    // called.
    templates::pointConexaoIniAt(installDir.path(), database.params().database);
    data.ConectaRetaguarda(ctx.Destino, op);
}

}  // namespace quor::test
