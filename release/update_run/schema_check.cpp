/*
 * Compares a database's real structure, read once from the system tables, with the catalogue
 * model's expectations for the build the database records. It renders the findings as text lines
 * or as JSON. checkSchema reads the build and, when given a starting build, keeps only the
 * expectations from gates that build admits. It then matches every expectation against the
 * in-memory Structure, querying the database again only for row expectations. Each finding carries
 * its expectation, whose origin leads to the gate and statement that create the object.
 */
#include "update_run/schema_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "plumbing/build_primitives.h"
#include "plumbing/conversao.h"

namespace quor::release {

namespace {

using Kind = ColumnType::Kind;

// The structure as the system tables describe it.
struct Structure {
    // All names are trimmed, so they compare equal to the catalogue's names without their padding.
    std::set<std::string> tables, views, primaryKeys, constraints, indices, generators, procedures;
    std::map<std::string, ColumnType> columns;  // "TABLE.COLUMN"
    // Columns whose type code typeOf does not map, keyed like `columns`, with the text "type N"
    // for the code.
    std::map<std::string, std::string> columnTypesUnknown;
    std::map<std::string, bool> triggers;  // name -> active
};

std::optional<ColumnType> typeOf(const db::Row& r) {
    const auto n = [&](const char* c) { return static_cast<int>(r[c].asInt()); };
    const int type = n("FTYPE");
    const int precision = n("FPREC");
    // The system table stores scale negated: an FSCALE of -2 becomes a scale of 2.
    const int scale = -n("FSCALE");
    // The character length is preferred; FLEN is used when it is null.
    const int characters = r["FCHARS"].isNull() ? n("FLEN") : n("FCHARS");
    // Each code maps to one kind. A zero precision falls back to that code's width: code 8 with
    // precision 0 gives Exact 9.
    switch (type) {
        case 7:
            return ColumnType{Kind::Exact, precision ? precision : 4, scale};
        case 8:
            return ColumnType{Kind::Exact, precision ? precision : 9, scale};
        case 16:
            return ColumnType{Kind::Exact, precision ? precision : 18, scale};
        case 10:
            return ColumnType{Kind::Float, 1, 0};
        case 27:
            return ColumnType{Kind::Float, 2, 0};
        case 12:
            return ColumnType{Kind::Date, 0, 0};
        case 13:
            return ColumnType{Kind::Time, 0, 0};
        case 35:
            return ColumnType{Kind::Timestamp, 0, 0};
        case 14:
            return ColumnType{Kind::Char, characters, 0};
        case 37:
            return ColumnType{Kind::Varchar, characters, 0};
        case 261:
            // For blobs, size holds the sub-type, which compareTypes then requires to match
            // exactly.
            return ColumnType{Kind::Blob, n("FSUB"), 0};
    }
    // An unmapped code yields nullopt, and readStructure records the column under
    // columnTypesUnknown.
    return std::nullopt;
}

std::set<std::string> names(StatementRunner& run, const std::string& sql) {
    std::set<std::string> out;
    // Keeps only each row's first column.
    for (const auto& row : run.readRows(sql)) out.insert(row[0].asString());
    return out;
}

Structure readStructure(StatementRunner& run) {
    Structure s;
    for (const auto& r : run.readRows(
             "select trim(RDB$RELATION_NAME), iif(RDB$VIEW_BLR is null, 0, 1) from RDB$RELATIONS "
             "where coalesce(RDB$SYSTEM_FLAG, 0) = 0"))
        (r[1].asInt() ? s.views : s.tables).insert(r[0].asString());
    for (const auto& r : run.readRows(
             "select trim(rf.RDB$RELATION_NAME) || '.' || trim(rf.RDB$FIELD_NAME) as NAME, "
             "f.RDB$FIELD_TYPE as FTYPE, f.RDB$FIELD_SUB_TYPE as FSUB, "
             "f.RDB$FIELD_LENGTH as FLEN, f.RDB$CHARACTER_LENGTH as FCHARS, "
             "f.RDB$FIELD_PRECISION as FPREC, f.RDB$FIELD_SCALE as FSCALE "
             "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = "
             "rf.RDB$FIELD_SOURCE where coalesce(rf.RDB$SYSTEM_FLAG, 0) = 0")) {
        if (const auto type = typeOf(r))
            s.columns[r["NAME"].asString()] = *type;
        else
            s.columnTypesUnknown[r["NAME"].asString()] = "type " + r["FTYPE"].asString();
    }
    // The set holds the names of tables that have a primary key, so a primary-key expectation is
    // matched by its table's name.
    s.primaryKeys = names(run,
                          "select trim(RDB$RELATION_NAME) from RDB$RELATION_CONSTRAINTS where "
                          "RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'");
    // No system-flag filter: every constraint name counts.
    s.constraints = names(run, "select trim(RDB$CONSTRAINT_NAME) from RDB$RELATION_CONSTRAINTS");
    s.indices = names(run,
                      "select trim(RDB$INDEX_NAME) from RDB$INDICES where "
                      "coalesce(RDB$SYSTEM_FLAG, 0) = 0");
    s.generators = names(run,
                         "select trim(RDB$GENERATOR_NAME) from RDB$GENERATORS where "
                         "coalesce(RDB$SYSTEM_FLAG, 0) = 0");
    s.procedures = names(run, "select trim(RDB$PROCEDURE_NAME) from RDB$PROCEDURES");
    for (const auto& r : run.readRows(
             "select trim(RDB$TRIGGER_NAME), coalesce(RDB$TRIGGER_INACTIVE, 0) from RDB$TRIGGERS "
             "where coalesce(RDB$SYSTEM_FLAG, 0) = 0"))
        s.triggers[r[0].asString()] = r[1].asInt() == 0;
    return s;
}

bool rowExists(StatementRunner& run, const Expectation& e) {
    std::string where;
    db::Params params;
    for (const auto& [column, value] : e.key) {
        where += std::string(where.empty() ? " where " : " and ") + column + " = :" + column;
        params[column] = value;
    }
    return run.readInteger("select count(*) from " + e.table + where, params) > 0;
}

std::optional<SchemaFinding::Problem> compareTypes(const ColumnType& expected,
                                                   const ColumnType& found) {
    using P = SchemaFinding::Problem;
    if (expected.kind != found.kind) return P::DifferentType;
    // For exact kinds, a different scale is a different type, not a narrower one.
    if (expected.kind == Kind::Exact && expected.scale != found.scale) return P::DifferentType;
    if (expected.kind == Kind::Blob) {
        if (expected.size != found.size) return P::DifferentType;
    } else if (found.size < expected.size) {
        return P::NarrowerType;
    }
    return std::nullopt;
}

std::string firstLine(const std::string& sql) {
    const auto end = sql.find('\n');
    // A statement spanning several lines shows its first line followed by " ...".
    return end == std::string::npos ? sql : sql.substr(0, end) + " ...";
}

std::string jsonText(const std::string& s) {
    std::string out = "\"";
    for (const unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20)
                    out += fmt::format("\\u{:04x}", c);
                else
                    out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

const char* problemName(SchemaFinding::Problem problem) {
    switch (problem) {
        case SchemaFinding::Problem::Missing:
            return "missing";
        case SchemaFinding::Problem::NarrowerType:
            return "narrower type";
        case SchemaFinding::Problem::DifferentType:
            return "different type";
        case SchemaFinding::Problem::Inactive:
            return "inactive";
        case SchemaFinding::Problem::StillExists:
            return "still exists";
    }
    // Reached only for a value the switch does not list.
    return "";
}

SchemaCheck checkSchema(StatementRunner& run, std::optional<int> ranFrom) {
    SchemaCheck check;
    // The build the database records, not the release's, chooses the model.
    check.build = StrToInt(FnPegaVersaoBuildNoBanco(run));
    auto expectations = modelForBuild(check.build).expectations();
    // With a starting build, an expectation survives only if its gate admits that build. For a
    // start of 9110, a gate "< 9105" is dropped.
    if (ranFrom)
        expectations.erase(
            std::remove_if(expectations.begin(), expectations.end(),
                           [&](const Expectation& e) { return !e.origin->gate->admite(*ranFrom); }),
            expectations.end());
    const Structure s = readStructure(run);
    using P = SchemaFinding::Problem;
    // A table the catalogue creates and the database lacks is one finding, not one per column.
    std::set<std::string> missingTables;
    // This first pass collects the missing tables, so the second pass can skip everything that
    // depends on them.
    for (const auto& e : expectations)
        if (e.kind == ObjectKind::Table && e.mustExist && !s.tables.count(e.name))
            missingTables.insert(e.name);
    for (const auto& e : expectations) {
        // Columns, keys and rows of a missing table were already covered by that table's one
        // finding.
        if (e.kind != ObjectKind::Table && missingTables.count(e.table)) continue;
        // After an update: a column, key, index or trigger of a table the database lacks is
        // an earlier build's gap, not this run's (a check without `ranFrom` reports it).
        if (ranFrom && e.kind != ObjectKind::Table && e.kind != ObjectKind::Row &&
            !e.table.empty() && !s.tables.count(e.table))
            continue;
        bool present = false;
        switch (e.kind) {
            case ObjectKind::Table:
                present = s.tables.count(e.name) > 0;
                break;
            case ObjectKind::View:
                present = s.views.count(e.name) > 0;
                break;
            case ObjectKind::Column:
                // A column whose type code is unmapped still counts as present.
                present = s.columns.count(e.name) || s.columnTypesUnknown.count(e.name);
                break;
            case ObjectKind::PrimaryKey:
                present = s.primaryKeys.count(e.name) > 0;
                break;
            case ObjectKind::Constraint:
                present = s.constraints.count(e.name) > 0;
                break;
            case ObjectKind::Index:
                present = s.indices.count(e.name) > 0;
                break;
            case ObjectKind::Generator:
                present = s.generators.count(e.name) > 0;
                break;
            case ObjectKind::Trigger:
                present = s.triggers.count(e.name) > 0;
                break;
            case ObjectKind::Procedure:
                present = s.procedures.count(e.name) > 0;
                break;
            case ObjectKind::Row:
                // A row is looked for only when its table exists, so the count query always
                // targets a real table.
                present = s.tables.count(e.table) && rowExists(run, e);
                break;
        }
        // mustExist false expects the object gone; finding it is the only problem possible.
        if (!e.mustExist) {
            if (present) check.findings.push_back({P::StillExists, e, {}});
            continue;
        }
        if (!present) {
            check.findings.push_back({P::Missing, e, {}});
        } else if (e.kind == ObjectKind::Column && e.type) {
            const auto found = s.columns.find(e.name);
            if (found == s.columns.end()) {
                // An unmapped type is always reported as DifferentType, with its "type N" text as
                // the found value.
                check.findings.push_back({P::DifferentType, e, s.columnTypesUnknown.at(e.name)});
            } else if (const auto problem = compareTypes(*e.type, found->second)) {
                check.findings.push_back({*problem, e, found->second.text()});
            }
        } else if (e.kind == ObjectKind::Trigger && e.active && !s.triggers.at(e.name)) {
            check.findings.push_back({P::Inactive, e, {}});
        }
    }
    return check;
}

std::vector<std::string> findingLines(const SchemaCheck& check) {
    std::vector<std::string> lines;
    for (const auto& f : check.findings) {
        const Expectation& e = f.expected;
        std::string line =
            std::string(problemName(f.problem)) + " " + objectKindName(e.kind) + " " + e.name;
        // `found` is filled only by type findings, which come from column expectations that carry
        // a type, so e.type is set here.
        if (!f.found.empty()) line += " (" + e.type->text() + ", found " + f.found + ")";
        const Gate& gate = *e.origin->gate;
        line += ": gate " + std::to_string(gate.numero) + " (" + gate.textoComparacao() + ") " +
                gate.nome + ": " + firstLine(e.origin->sql);
        lines.push_back(line);
    }
    return lines;
}

std::string findingsJson(const SchemaCheck& check) {
    // Produces {"build":N,"findings":[...]} followed by a newline. "table", "expected_type" and
    // "found_type" are left out when empty.
    std::string out = "{\"build\":" + std::to_string(check.build) + ",\"findings\":[";
    bool first = true;
    for (const auto& f : check.findings) {
        const Expectation& e = f.expected;
        const Gate& gate = *e.origin->gate;
        out += first ? "" : ",";
        first = false;
        out += "{\"problem\":" + jsonText(problemName(f.problem)) +
               ",\"kind\":" + jsonText(objectKindName(e.kind)) + ",\"name\":" + jsonText(e.name);
        if (!e.table.empty()) out += ",\"table\":" + jsonText(e.table);
        if (e.type) out += ",\"expected_type\":" + jsonText(e.type->text());
        if (!f.found.empty()) out += ",\"found_type\":" + jsonText(f.found);
        out += ",\"gate\":" + std::to_string(gate.numero) +
               ",\"comparison\":" + jsonText(gate.textoComparacao()) +
               ",\"step\":" + jsonText(gate.nome) + ",\"statement\":" + jsonText(e.origin->sql) +
               "}";
    }
    return out + "]}\n";
}

}  // namespace quor::release
