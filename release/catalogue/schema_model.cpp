/*
 * Builds, from the catalogue's own SQL text, the objects and rows a database should hold. apply
 * normalises a statement, tries its forms in a fixed order (CREATE TABLE, ALTER TABLE, index,
 * generator, trigger, procedure, DROP, data) and records each decision with set under the pair of
 * kind and name, so the last statement about an object wins. The string helpers cut table
 * definitions and ALTER clauses at top-level commas, and literalValues reads an INSERT's quoted
 * and numeric values for row keys. modelForBuild feeds catalogueStatements in their order through
 * gatePassed, so that order decides the outcome.
 */
#include "catalogue/schema_model.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace quor::release {

namespace {

// The build that gatePassed puts to every gate as the starting point of an update.
constexpr int kOldestBuild = 9100;

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    // Semicolons are stripped along with blanks, so "  DROP TABLE X; " gives "DROP TABLE X" and a
    // definition's closing ')' becomes the last character. An all-blank input gives an empty
    // string.
    const auto b = s.find_first_not_of(" \t\r\n;");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n;");
    return s.substr(b, e - b + 1);
}

// The statement's text up to its body (trigger and procedure bodies are not read), upper-cased,
// whitespace runs made one blank.
std::string normalised(const std::string& sql) {
    std::string out;
    bool blank = false;
    for (char c : trim(sql)) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            blank = true;
            continue;
        }
        // A blank is written only before a character that follows a run of whitespace, and never
        // at the start, so "CREATE\n   TABLE  X" becomes "CREATE TABLE X". Quoted text is
        // upper-cased too, which is why literal values are read from the raw statement.
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

// Splits at commas outside parentheses and quotes.
std::vector<std::string> splitTopLevel(const std::string& s) {
    std::vector<std::string> parts;
    int depth = 0;
    bool quoted = false;
    std::string current;
    for (char c : s) {
        // A doubled quote inside a literal toggles twice, so 'x,''y' stays quoted throughout and
        // its comma and parentheses are not counted.
        if (c == '\'') quoted = !quoted;
        if (!quoted && c == '(') ++depth;
        if (!quoted && c == ')') --depth;
        // Only a comma at depth 0 ends a part. "ID INTEGER, CONSTRAINT P PRIMARY KEY (A, B)" gives
        // two parts, the second keeping "(A, B)" whole.
        if (!quoted && depth == 0 && c == ',') {
            parts.push_back(trim(current));
            current.clear();
        } else {
            current += c;
        }
    }
    // An empty last part is dropped, but an empty part between two commas is kept as "", so "A,,B"
    // gives three parts.
    if (!trim(current).empty()) parts.push_back(trim(current));
    return parts;
}

std::string firstWord(const std::string& s, std::string* rest = nullptr) {
    const auto t = trim(s);
    // A word ends at a blank or '('. "VARCHAR(15) COLLATE NONE" gives "VARCHAR" with rest "(15)
    // COLLATE NONE"; with neither, the whole trimmed text is the word and rest is empty.
    const auto end = t.find_first_of(" (");
    if (rest) *rest = end == std::string::npos ? std::string() : trim(t.substr(end));
    return t.substr(0, end);
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// The values an INSERT names as literals, by column: "INSERT INTO T (A, B) VALUES (1, 'x''y')"
// gives A=1, B=x'y. A NULL, an expression or a placeholder gives no value for its column.
std::map<std::string, std::string> literalValues(const std::string& sql) {
    // The column list may hold no ')' and the match must cover the whole statement, ignoring case.
    // An INSERT ... SELECT or any other shape gives an empty map.
    static const std::regex insert(
        R"(^\s*INSERT\s+INTO\s+\w+\s*\(([^)]*)\)\s*VALUES\s*\((.*)\)\s*;?\s*$)", std::regex::icase);
    std::smatch m;
    std::map<std::string, std::string> out;
    if (!std::regex_match(sql, m, insert)) return out;
    const auto columns = splitTopLevel(m[1]);
    const auto values = splitTopLevel(m[2]);
    // When the counts differ, the VALUES list was not cut as the column list was, so no value is
    // taken and the map stays empty.
    if (columns.size() != values.size()) return out;
    static const std::regex number(R"(^-?[0-9]+(\.[0-9]+)?$)");
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string& v = values[i];
        const std::string column = upper(trim(columns[i]));
        if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') {
            std::string text;
            // Each doubled quote is kept once: for 'x''y' the loop copies x, copies the quote at
            // position 2, steps over its twin, then copies y.
            for (std::size_t at = 1; at + 1 < v.size(); ++at) {
                text += v[at];
                if (v[at] == '\'' && v[at + 1] == '\'') ++at;
            }
            out[column] = text;
        } else if (std::regex_match(v, number)) {
            out[column] = v;
        }
    }
    return out;
}

}  // namespace

// An exact type of scale 0 with 4, 9 or 18 digits prints as the integer name. NUMERIC(9,0) and
// INTEGER therefore both print as INTEGER and compare equal.
std::string ColumnType::text() const {
    switch (kind) {
        case Kind::Char:
            return "CHAR(" + std::to_string(size) + ")";
        case Kind::Varchar:
            return "VARCHAR(" + std::to_string(size) + ")";
        case Kind::Exact:
            if (scale == 0 && size == 4) return "SMALLINT";
            if (scale == 0 && size == 9) return "INTEGER";
            if (scale == 0 && size == 18) return "BIGINT";
            return "NUMERIC(" + std::to_string(size) + "," + std::to_string(scale) + ")";
        case Kind::Float:
            return size == 1 ? "FLOAT" : "DOUBLE PRECISION";
        case Kind::Date:
            return "DATE";
        case Kind::Time:
            return "TIME";
        case Kind::Timestamp:
            return "TIMESTAMP";
        case Kind::Blob:
            return "BLOB SUB_TYPE " + std::to_string(size);
    }
    return {};
}

std::optional<ColumnType> parseColumnType(const std::string& declared) {
    // Matched after normalised, which upper-cases and leaves at most one blank, so each " ?"
    // allows the single blank a spaced declaration keeps. "numeric( 18,  2) default 0" becomes
    // "NUMERIC( 18, 2) DEFAULT 0" and gives size 18, scale 2. The trailing .* lets COLLATE, NOT
    // NULL or DEFAULT follow.
    static const std::regex sized(
        R"(^(CHAR|VARCHAR|NUMERIC|DECIMAL) ?\( ?(\d+) ?(, ?(\d+) ?)?\).*)");
    static const std::regex blob(R"(^BLOB( SUB_TYPE (\d+|TEXT|BINARY))?.*)");
    using K = ColumnType::Kind;
    const std::string t = normalised(declared);
    std::smatch m;
    if (std::regex_match(t, m, sized)) {
        const int a = std::stoi(m[2]);
        // A missing scale is 0, so NUMERIC(9) equals INTEGER. DECIMAL falls through to the same
        // exact kind as NUMERIC.
        const int b = m[4].matched ? std::stoi(m[4]) : 0;
        if (m[1] == "CHAR") return ColumnType{K::Char, a, 0};
        if (m[1] == "VARCHAR") return ColumnType{K::Varchar, a, 0};
        return ColumnType{K::Exact, a, b};
    }
    if (std::regex_match(t, m, blob)) {
        // No subtype means 0; TEXT becomes 1 and BINARY 0, so BLOB SUB_TYPE TEXT and BLOB SUB_TYPE
        // 1 give the same type.
        const std::string sub = m[2].matched ? m[2].str() : "0";
        return ColumnType{K::Blob, sub == "TEXT" ? 1 : sub == "BINARY" ? 0 : std::stoi(sub), 0};
    }
    // A bare CHAR is one character wide; any CHAR(n) was already taken by the sized pattern.
    const std::pair<const char*, ColumnType> simple[] = {{"SMALLINT", {K::Exact, 4, 0}},
                                                         {"INTEGER", {K::Exact, 9, 0}},
                                                         {"BIGINT", {K::Exact, 18, 0}},
                                                         {"DOUBLE PRECISION", {K::Float, 2, 0}},
                                                         {"FLOAT", {K::Float, 1, 0}},
                                                         {"DATE", {K::Date, 0, 0}},
                                                         {"TIMESTAMP", {K::Timestamp, 0, 0}},
                                                         {"TIME", {K::Time, 0, 0}},
                                                         {"CHAR", {K::Char, 1, 0}}};
    for (const auto& [name, type] : simple) {
        const std::string n = name;
        // A name counts only alone or followed by a blank. "TIME" therefore never takes
        // "TIMESTAMP", and "INTEGER NOT NULL" is still INTEGER.
        if (t == n || startsWith(t, n + " ")) return type;
    }
    return std::nullopt;
}

const char* objectKindName(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Table:
            return "table";
        case ObjectKind::View:
            return "view";
        case ObjectKind::Column:
            return "column";
        case ObjectKind::PrimaryKey:
            return "primary key";
        case ObjectKind::Constraint:
            return "constraint";
        case ObjectKind::Index:
            return "index";
        case ObjectKind::Generator:
            return "generator";
        case ObjectKind::Trigger:
            return "trigger";
        case ObjectKind::Procedure:
            return "procedure";
        case ObjectKind::Row:
            return "row";
    }
    return "";
}

// The pointer is into the map and stays valid until that entry is erased, which only dropTable
// does.
Expectation* SchemaModel::find(ObjectKind kind, const std::string& name) {
    const auto it = objects_.find({kind, name});
    return it == objects_.end() ? nullptr : &it->second;
}

void SchemaModel::set(Expectation e) {
    auto key = std::make_pair(e.kind, e.name);
    // insert_or_assign replaces a known entry whole, origin included, so the latest statement
    // about an object is the one reported.
    objects_.insert_or_assign(std::move(key), std::move(e));
}

void SchemaModel::dropTable(const std::string& table, const CatalogueStatement& origin) {
    // Its columns, keys, indices and triggers go with it; none is expected any more.
    for (auto it = objects_.begin(); it != objects_.end();) {
        // Rows survive, and so do entries whose table is empty, such as generators and procedures.
        // The table's own entry is erased here too and written back below as must-not-exist.
        if (it->second.table == table && it->first.first != ObjectKind::Row)
            it = objects_.erase(it);
        else
            ++it;
    }
    set({ObjectKind::Table, table, table, false, {}, true, {}, &origin});
}

void SchemaModel::apply(const CatalogueStatement& s) {
    const std::string sql = normalised(s.sql);
    const auto unknown = [&] { return UnknownStatementForm(s.sql); };
    // An entry recorded as dropped counts as absent, so a CREATE after a DROP records the object
    // again.
    const auto exists = [&](ObjectKind k, const std::string& name) {
        const Expectation* e = find(k, name);
        return e && e->mustExist;
    };
    const auto create = [&](ObjectKind k, const std::string& name, const std::string& table) {
        // A CREATE of an object that is there is refused and changes nothing.
        if (!exists(k, name)) set({k, name, table, true, {}, true, {}, &s});
    };
    const auto setColumn = [&](const std::string& table, const std::string& column,
                               const ColumnType& type) {
        set({ObjectKind::Column, table + "." + column, table, true, type, true, {}, &s});
    };
    // A drop is recorded even for an object the model never saw, so the object is still expected
    // gone.
    const auto drop = [&](ObjectKind k, const std::string& name, const std::string& table) {
        set({k, name, table, false, {}, true, {}, &s});
    };
    // Long texts (table definitions, bodies) are cut apart by hand; the patterns read heads.
    const std::string head = sql.substr(0, 160);
    static const std::regex createIndex(
        R"(^CREATE (UNIQUE )?((ASC|ASCENDING|DESC|DESCENDING) )?INDEX (\w+) ON (\w+) ?\(.*)");
    static const std::regex generator(R"(^(CREATE|DROP) (GENERATOR|SEQUENCE) (\w+)$)");
    static const std::regex trigger(
        R"(^(CREATE|CREATE OR ALTER|RECREATE) TRIGGER (\w+) FOR (\w+) (ACTIVE|INACTIVE)? ?.*)");
    static const std::regex procedure(R"(^(CREATE|CREATE OR ALTER|RECREATE) PROCEDURE (\w+).*)");
    static const std::regex dropObject(R"(^DROP (TABLE|VIEW|TRIGGER|PROCEDURE|INDEX) (\w+)$)");
    static const std::regex data(
        R"(^(INSERT INTO|UPDATE|DELETE FROM|SET GENERATOR|UPDATE OR INSERT INTO) .*)");
    std::smatch m;
    if (startsWith(sql, "CREATE TABLE ")) {
        const auto open = sql.find('(');
        // trim has already removed a final ';', so the text must end with the definition's ')'.
        // Anything else is a form the model does not read.
        if (open == std::string::npos || sql.back() != ')') throw unknown();
        // 13 is the length of "CREATE TABLE ", so "CREATE TABLE BANCO (ID ...)" gives BANCO.
        const std::string table = trim(sql.substr(13, open - 13));
        // A second CREATE of a table is refused by the database, so none of its columns or keys
        // are recorded either.
        if (exists(ObjectKind::Table, table)) return;
        create(ObjectKind::Table, table, table);
        for (const auto& item : splitTopLevel(sql.substr(open + 1, sql.size() - open - 2))) {
            std::string rest;
            const std::string word = firstWord(item, &rest);
            if (word == "CONSTRAINT" || word == "PRIMARY" || word == "UNIQUE" ||
                word == "FOREIGN") {
                // PRIMARY KEY in any constraint form records the table's single primary key. A
                // named UNIQUE records a constraint under the word after CONSTRAINT. Foreign keys
                // are accepted and recorded nowhere; any other constraint form throws.
                if (item.find("PRIMARY KEY") != std::string::npos)
                    create(ObjectKind::PrimaryKey, table, table);
                else if (word == "CONSTRAINT" && item.find(" UNIQUE") != std::string::npos)
                    create(ObjectKind::Constraint, firstWord(rest), table);
                else if (word != "FOREIGN" && item.find(" FOREIGN KEY") == std::string::npos)
                    throw unknown();
                continue;
            }
            // Any other item is a column. "VALOR NUMERIC(18,2) DEFAULT 0" gives TABLE.VALOR of
            // NUMERIC(18,2), written without a check because the table is new.
            const auto type = parseColumnType(rest);
            if (!type) throw unknown();
            setColumn(table, word, *type);
            if (rest.find("PRIMARY KEY") != std::string::npos)
                create(ObjectKind::PrimaryKey, table, table);
        }
        return;
    }
    if (startsWith(sql, "ALTER TABLE ")) {
        std::string clauses;
        // 12 is the length of "ALTER TABLE ". The clauses are cut at top-level commas, so "ADD A
        // INTEGER, ADD B DATE" gives two clauses applied in order.
        const std::string table = firstWord(sql.substr(12), &clauses);
        for (const auto& clause : splitTopLevel(clauses)) {
            std::string rest;
            const std::string verb = firstWord(clause, &rest);
            std::string detail;
            std::string column = firstWord(rest, &detail);
            if (verb == "ADD" && column == "CONSTRAINT") {
                std::string after;
                const std::string name = firstWord(detail, &after);
                // after is what follows the constraint's name. A PRIMARY KEY goes under the
                // table's name, as in CREATE TABLE.
                if (startsWith(after, "UNIQUE"))
                    create(ObjectKind::Constraint, name, table);
                else if (startsWith(after, "PRIMARY KEY"))
                    create(ObjectKind::PrimaryKey, table, table);
                else if (!startsWith(after, "FOREIGN KEY"))
                    throw unknown();
            } else if (verb == "ADD") {
                const auto type = parseColumnType(detail);
                if (!type) throw unknown();
                // The database refuses an ADD of a column it already has, so a known column keeps
                // its recorded type.
                if (!exists(ObjectKind::Column, table + "." + column))
                    setColumn(table, column, *type);
            } else if (verb == "DROP") {
                // DROP is recorded whether or not the column was known, and the entry carries no
                // type.
                drop(ObjectKind::Column, table + "." + column, table);
            } else if (verb == "ALTER") {
                // The COLUMN keyword is optional: "ALTER COLUMN NFCE_SERIE TYPE ..." and "ALTER
                // NFCE_SERIE TYPE ..." name the same column.
                if (column == "COLUMN") column = firstWord(detail, &detail);
                // TYPE writes the column as existing with the new type. SET DEFAULT and DROP
                // DEFAULT change nothing the model holds; a lower-case "set DEFAULT" matches
                // because normalised upper-cased it.
                if (startsWith(detail, "TYPE ")) {
                    const auto type = parseColumnType(detail.substr(5));
                    if (!type) throw unknown();
                    setColumn(table, column, *type);
                } else if (!startsWith(detail, "SET DEFAULT") &&
                           !startsWith(detail, "DROP DEFAULT")) {
                    throw unknown();
                }
            } else {
                throw unknown();
            }
        }
        return;
    }
    if (std::regex_match(head, m, createIndex)) {
        // Group 4 is the index name and group 5 its table, so dropTable later removes the index
        // along with its table.
        create(ObjectKind::Index, m[4], m[5]);
        return;
    }
    if (std::regex_match(head, m, generator)) {
        // Generators carry no table, so only a DROP of the generator itself marks it gone.
        if (m[1] == "CREATE")
            create(ObjectKind::Generator, m[3], "");
        else
            drop(ObjectKind::Generator, m[3], "");
        return;
    }
    if (std::regex_match(head, m, trigger)) {
        // A plain CREATE of a known trigger is refused and changes nothing; CREATE OR ALTER and
        // RECREATE replace it. Only the word INACTIVE makes it inactive, and no word at all means
        // active.
        if (m[1] == "CREATE" && exists(ObjectKind::Trigger, m[2])) return;
        set({ObjectKind::Trigger, m[2], m[3], true, {}, m[4] != "INACTIVE", {}, &s});
        return;
    }
    if (std::regex_match(head, m, procedure)) {
        // Same rule as for triggers. A procedure has no table, so dropTable never touches it.
        if (m[1] == "CREATE" && exists(ObjectKind::Procedure, m[2])) return;
        set({ObjectKind::Procedure, m[2], "", true, {}, true, {}, &s});
        return;
    }
    if (std::regex_match(head, m, dropObject)) {
        const std::string what = m[1];
        // Other kinds keep the table they were known under, so a later dropTable of that table
        // erases the drop record with the rest.
        if (what == "TABLE") return dropTable(m[2], s);
        const ObjectKind kind = what == "VIEW"      ? ObjectKind::View
                                : what == "TRIGGER" ? ObjectKind::Trigger
                                : what == "INDEX"   ? ObjectKind::Index
                                                    : ObjectKind::Procedure;
        const Expectation* known = find(kind, m[2]);
        drop(kind, m[2], known ? known->table : "");
        return;
    }
    // Data statements never throw. Every form here that is not an INSERT into a keyed table is
    // accepted and changes nothing.
    if (std::regex_match(head, data)) {
        // The rows the row helpers insert when missing (their values bound), and the payment
        // forms and service codes the steps write as literals, found again by their key. Payment
        // forms are found by their description: their IDs follow the shop's own.
        struct Key {
            std::vector<std::string> columns;
            bool literals;
        };
        static const std::map<std::string, Key> keyed = {
            {"USUARIO_MODULOS", {{"GRUPO", "DESCRICAO"}, false}},
            {"NATUREZA_OPERACAO", {{"NATUREZA_OPERACAO"}, false}},
            {"NFCE_FORMAS_PAGAMENTO", {{"DESCRICAO"}, true}},
            {"DAV_FORMAS_PAGAMENTO", {{"DESCRICAO"}, true}},
            {"NFE_FORMAS_PAGAMENTO", {{"DESCRICAO"}, true}},
            {"FRENTE_FORMAS_PAGAMENTO", {{"DESCRICAO"}, true}},
            {"NFSE_TABELA_CODIGOS", {{"CODIGO_SERVICO"}, true}}};
        static const std::regex insert(R"(^INSERT INTO (\w+) .*)");
        if (!std::regex_match(head, m, insert)) return;
        const auto it = keyed.find(m[1]);
        // Tables keyed by bound values need params. A table read from literals is taken with or
        // without params, and a param wins over a literal for its column.
        if (it == keyed.end() || (s.params.empty() && !it->second.literals)) return;
        // Values are read from the raw text, not from sql, because normalising upper-cases quoted
        // values.
        const auto literals = literalValues(s.sql);
        Expectation row{ObjectKind::Row, m[1], m[1], true, {}, true, {}, &s};
        for (const auto& column : it->second.columns) {
            std::string value;
            if (const auto p = s.params.find(column); p != s.params.end()) {
                // A NULL key value, or a key column with neither a param nor a literal, leaves no
                // row expectation at all.
                if (p->second.isNull()) return;
                value = p->second.text();
            } else if (const auto l = literals.find(column); l != literals.end()) {
                value = l->second;
            } else {
                return;
            }
            row.key.emplace_back(column, value);
            // The name grows with each key column, for example "USUARIO_MODULOS: GRUPO=Contas,
            // DESCRICAO=Editar Contas a Pagar". Rows with other key values are separate entries,
            // and repeated values land on the same entry.
            row.name += (row.name == m[1] ? ": " : ", ") + column + "=" + value;
        }
        set(row);
        return;
    }
    // Anything not matched above ends apply with UnknownStatementForm carrying the raw text.
    throw unknown();
}

std::vector<Expectation> SchemaModel::expectations() const {
    std::vector<Expectation> out;
    // The map orders entries by kind in enum order, then by name, and the output keeps that order.
    for (const auto& [key, e] : objects_) out.push_back(e);
    return out;
}

bool gatePassed(const Gate& gate, int build) {
    // For build 9100 itself, admite(9100) is both required and forbidden, so no gate passes and
    // the model is empty.
    return gate.admite(kOldestBuild) && !gate.admite(build);
}

SchemaModel modelForBuild(int build) {
    SchemaModel model;
    // Statements are applied in catalogue order, so a later DROP overrides an earlier CREATE. An
    // unknown form throws out of here with no model returned.
    for (const auto& statement : catalogueStatements())
        if (gatePassed(*statement.gate, build)) model.apply(statement);
    return model;
}

}  // namespace quor::release
