/*
 * Checks a database against the hand-written expectations of catalogue step groups, and combines
 * those expectations. partDifferences passes each category of an ExpectedPart to its checker in a
 * fixed order: whole tables, added columns, changed columns, primary keys, generators, triggers,
 * indexes, procedures. It concatenates the messages, so an empty vector means every check matched.
 * mergeParts folds parts in the order given, which is why registeredParts keeps build order: the
 * first addition of a column wins, and a later change overwrites it in place. keyed fills a key, a
 * generator and a trigger together so the three stay consistent.
 */
#include "expected_parts.h"

#include <map>
#include <set>

namespace quor::test {

namespace {

// Joins with commas and no spaces, e.g. {"ID", "UF"} gives "ID,UF"; an empty vector gives "",
// which the messages print as "()".
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& i : items) out += (out.empty() ? "" : ",") + i;
    return out;
}

// Each expected key costs one primaryKey lookup. A table without a primary key gives a "missing"
// line and skips the comparison; otherwise a line appears only when the columns (compared in
// order) or the name differ.
std::vector<std::string> keyDifferences(db::Connection& c, const std::vector<ExpectedKey>& keys) {
    std::vector<std::string> differences;
    for (const auto& k : keys) {
        const auto pk = primaryKey(c, k.table);
        // Built before the lookup so both message forms share it, e.g. "MDFE (ID) unnamed" or
        // "ENCARTE (ID) PK_ENCARTE".
        const std::string expected =
            k.table + " (" + joined(k.columns) + ") " + (k.name.empty() ? "unnamed" : k.name);
        if (!pk) {
            differences.push_back("missing primary key " + expected);
            continue;
        }
        // An empty expected name accepts only a constraint reported as unnamed, and a non-empty
        // one needs the exact constraint name, so a named key never satisfies an unnamed
        // expectation.
        const bool nameMatches = k.name.empty() ? pk->unnamed() : pk->constraintName == k.name;
        if (pk->columns != k.columns || !nameMatches)
            differences.push_back("primary key: expected " + expected + ", found (" +
                                  joined(pk->columns) + ") " + pk->constraintName);
    }
    return differences;
}

// Finds each expected index by name alone and then checks which table and columns it covers, so an
// index with the right name on the wrong table is reported as a mismatch rather than as missing.
std::vector<std::string> indexDifferences(db::Connection& c,
                                          const std::vector<ExpectedIndex>& indexes) {
    std::vector<std::string> differences;
    for (const auto& i : indexes) {
        std::string table;
        std::vector<std::string> columns;
        // System-table names are fixed-width and space-padded, hence TRIM; ordering by segment
        // position makes the column list comparable, in order, with the expected one.
        for (const auto& r : c.query(
                 "SELECT TRIM(I.RDB$RELATION_NAME) AS TABELA, TRIM(S.RDB$FIELD_NAME) AS CAMPO "
                 "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = "
                 "I.RDB$INDEX_NAME WHERE I.RDB$INDEX_NAME = :NOME ORDER BY S.RDB$FIELD_POSITION",
                 {{"NOME", i.name}})) {
            // Every segment row carries the same relation name, so overwriting it on each row
            // leaves the index's table.
            table = r["TABELA"].asString();
            columns.push_back(r["CAMPO"].asString());
        }
        // No segment rows means no index of that name was found.
        if (columns.empty())
            differences.push_back("missing index " + i.name);
        else if (table != i.table || columns != i.columns)
            differences.push_back("index " + i.name + ": expected " + i.table + " (" +
                                  joined(i.columns) + "), found " + table + " (" + joined(columns) +
                                  ")");
    }
    return differences;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

// The key takes ExpectedKey's default columns {"ID"}. For example, keyed("ENCARTE", "PK_ENCARTE")
// also expects generator ENCARTE_GEN and trigger ENCARTE_ID on ENCARTE.
void ExpectedPart::keyed(const std::string& table, const std::string& keyName) {
    keys.push_back({table, keyName});
    generators.push_back(table + "_GEN");
    triggers.push_back({table, table + "_ID"});
}

// Created tables are compared as whole tables, so an extra column there is a difference. Added and
// changed columns are checked only for the listed columns, since their tables hold others.
std::vector<std::string> partDifferences(db::Connection& c, const ExpectedPart& part) {
    std::vector<std::string> differences = columnDifferences(c, part.tables);
    append(differences, columnDifferences(c, part.columns, /*wholeTables=*/false));
    append(differences, columnDifferences(c, part.changed, /*wholeTables=*/false));
    append(differences, keyDifferences(c, part.keys));
    for (const auto& g : part.generators)
        if (!generatorExists(c, g)) differences.push_back("missing generator " + g);
    append(differences, triggerDifferences(c, part.triggers));
    append(differences, indexDifferences(c, part.indexes));
    for (const auto& p : part.procedures)
        if (!procedureExists(c, p)) differences.push_back("missing procedure " + p);
    return differences;
}

ExpectedPart mergeParts(const std::vector<ExpectedPart>& parts) {
    // "created" is filled from every part before any column is placed, so a column that an earlier
    // part adds to a table a later part creates still moves into that table's whole comparison.
    std::set<std::string> created;
    for (const auto& p : parts)
        for (const auto& c : p.tables) created.insert(c.table);
    // A change replaces the definition in place, so the order stays the first addition's.
    std::vector<ExpectedColumn> columns;
    // Maps (table, column) to its index in columns, so a later change can overwrite the entry
    // where it was first added.
    std::map<std::pair<std::string, std::string>, size_t> at;
    // A repeated addition is dropped and keeps the first definition, and a change replaces the
    // entry at the same position. A change to a column no earlier part listed is appended as new.
    // Example: part A adds X.C as INTEGER, part B changes it to NUMERIC(18,4) and part C adds it
    // again as VARCHAR(10); the merged list holds one X.C, as NUMERIC(18,4), at A's position.
    auto add = [&](const ExpectedColumn& c, bool change) {
        const auto key = std::make_pair(c.table, c.column);
        const auto found = at.find(key);
        if (found != at.end()) {
            if (change) columns[found->second] = c;
        } else {
            at.emplace(key, columns.size());
            columns.push_back(c);
        }
    };
    ExpectedPart merged;
    for (const auto& p : parts) {
        for (const auto& c : p.tables) add(c, false);
        for (const auto& c : p.columns) add(c, false);
        for (const auto& c : p.changed) add(c, true);
        // Generators, procedures, keys, triggers and indexes are concatenated in part order with
        // no de-duplication, so a name listed by two parts is checked twice.
        append(merged.generators, p.generators);
        append(merged.procedures, p.procedures);
        merged.keys.insert(merged.keys.end(), p.keys.begin(), p.keys.end());
        merged.triggers.insert(merged.triggers.end(), p.triggers.begin(), p.triggers.end());
        merged.indexes.insert(merged.indexes.end(), p.indexes.begin(), p.indexes.end());
    }
    // The split happens last, once every part's created tables are known.
    for (const auto& c : columns)
        (created.count(c.table) ? merged.tables : merged.columns).push_back(c);
    return merged;
}

// Each column is built with true as its fourth field and, unless passed, an empty default and an
// empty collation.
ExpectedPart expectedGateColumns() {
    ExpectedPart p;
    auto add = [&](const std::string& table, const std::string& column, const std::string& type,
                   const std::string& def = {}, const std::string& collation = {}) {
        p.columns.push_back({table, column, type, true, def, collation});
    };
    add("NFE_ITENS", "NRO_PEDIDO", "VARCHAR(15)");
    add("NFE_ITENS", "NRO_ITEM_PEDIDO", "VARCHAR(6)");
    add("NFE_ITENS", "ICMS_TAXA_ST_PROPRIO", "NUMERIC(18,2)", "0");
    add("PRODUTOS_ALIQUOTAS_ST", "MVA", "NUMERIC(18,4)");
    // Three tables times four columns gives twelve NUMERIC(18,4) additions.
    for (const char* table : {"PRODUTOS", "NFCE_ITENS", "NFE_ITENS"})
        for (const char* column :
             {"ANP_GLP_TAXA", "ANP_GNN_TAXA", "ANP_GNI_TAXA", "ANP_GLP_PESO_LIQ"})
            add(table, column, "NUMERIC(18,4)");
    // An empty default but collation NONE, the only column here given a collation.
    add("PARAMETROS", "IMPORT_UPDTE_CUSTO", "CHAR(3)", "", "NONE");
    add("NOTA_COMPRA", "DATA_LANC", "DATE");
    add("NOTA_COMPRA", "MOVIMENTA_ESTOQUE", "CHAR(1)");
    return p;
}

// Built once on first call as a function-local static. The order is build order, and mergeParts
// relies on it to decide which definition wins. Names are labels only; expected is called to build
// each part.
const std::vector<RegisteredPart>& registeredParts() {
    static const std::vector<RegisteredPart> parts = {
        {"named structures", expectedNamedStructures},
        {"columns the gates add", expectedGateColumns},
        {"9114", expectedStep9114},
        {"9115-9123", expectedSteps9115a9123},
        {"9125-9134", expectedSteps9125a9134},
        {"9135-9151", expectedSteps9135a9151},
        {"9152-9169", expectedSteps9152a9169},
        {"9170", expectedStep9170},
        {"9172", expectedStep9172},
        {"9173-9175", expectedSteps9173a9175},
    };
    return parts;
}

}  // namespace quor::test
