#pragma once
// What the tests of the steps of builds 9115 to 9134 share: a PARAMETROS row (the database's
// stored build, brought on by bringToBuild), the steps in the order the alignment calls them,
// each under the alignment's guard, and a structure snapshot that ignores column order.
#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "schema_expectations.h"

namespace quor::test {

// Expected columns, briefly: any column, a COLLATE NONE text column, the table's key.
inline ExpectedColumn col(std::string table, std::string column, std::string type,
                          bool nullable = true, std::string def = {}, std::string collation = {}) {
    return {std::move(table), std::move(column), std::move(type),
            nullable,         std::move(def),    std::move(collation)};
}
inline ExpectedColumn none(std::string table, std::string column, std::string type) {
    return col(std::move(table), std::move(column), std::move(type), true, {}, "NONE");
}
inline ExpectedColumn id(std::string table) {
    return col(std::move(table), "ID", "INTEGER", false);
}

struct StepCall {
    const char* name;
    void (*step)(release::StepContext&);
};

inline const std::vector<StepCall>& steps9115a9123() {
    using namespace release;
    static const std::vector<StepCall> steps = {
        {"9115", CriaEstruturaTabelas9115},   {"9115b", CriaEstruturaTabelas9115b},
        {"9116", CriaEstruturaTabelas9116},   {"9116b", CriaEstruturaTabelas9116b},
        {"9117", CriaEstruturaTabelas9117},   {"9118", CriaEstruturaTabelas9118},
        {"9118b", CriaEstruturaTabelas9118b}, {"9118c", CriaEstruturaTabelas9118c},
        {"9119", CriaEstruturaTabelas9119},   {"9121", CriaEstruturaTabelas9121},
        {"9121b", CriaEstruturaTabelas9121b}, {"9122", CriaEstruturaTabelas9122},
        {"9122b", CriaEstruturaTabelas9122b}, {"9123", CriaEstruturaTabelas9123}};
    return steps;
}

inline const std::vector<StepCall>& steps9125a9134() {
    using namespace release;
    static const std::vector<StepCall> steps = {
        {"9125", CriaEstruturaTabelas9125},   {"9126", CriaEstruturaTabelas9126},
        {"9127", CriaEstruturaTabelas9127},   {"9128", CriaEstruturaTabelas9128},
        {"9128b", CriaEstruturaTabelas9128b}, {"9129", CriaEstruturaTabelas9129},
        {"9130", CriaEstruturaTabelas9130},   {"9131", CriaEstruturaTabelas9131},
        {"9132", CriaEstruturaTabelas9132},   {"9133", CriaEstruturaTabelas9133},
        {"9134", CriaEstruturaTabelas9134}};
    return steps;
}

// The structure snapshot with its lines sorted and the server's own constraint and index numbers
// blanked: step 9115 re-creates the promotional price at every run, which moves that column to
// the end of PRODUTOS, and step 9128 re-creates IBPT, whose NOT NULL constraint then gets a new
// system name; neither changes what the objects are.
inline std::string unorderedSnapshot(db::Connection& c) {
    static const std::regex systemNames(R"((INTEG_|RDB\$PRIMARY)[0-9]+)");
    std::istringstream in(structureSnapshot(c));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(std::regex_replace(line, systemNames, "$1n"));
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

class StepsFixture : public CatalogueFixture {
protected:
    StepsFixture() { db().execute("INSERT INTO PARAMETROS (ID, VERSAO_BANCO) VALUES (1, 9100)"); }

    // Conexao.ini in the installation folder names this database and the data module is
    // connected through it, as in a real run: steps that use the second connection (the
    // apportionment procedure) then reach the same database.
    void connectThroughConexaoIni() {
        writeConexaoIni("", "", database.params().database);
        data.ConectaRetaguarda(ctx.Destino, op);
    }

    // Each step under its own silent guard, as the alignment calls it.
    void runSteps(const std::vector<StepCall>& steps) {
        for (const auto& s : steps) run.guard([&] { s.step(ctx); });
    }
    void runStep(void (*step)(release::StepContext&)) {
        run.guard([&] { step(ctx); });
    }
    void writeReleaseFile(const std::string& name, const std::string& text) {
        std::ofstream(releaseDir / name, std::ios::binary) << text;
    }
    std::string conexaoIni() const { return ctx.Destino + "Conexao.ini"; }
    std::string scalarText(const std::string& sql) {
        const auto v = db().scalar(sql);
        return v ? v->asString() : "<no row>";
    }
};

}  // namespace quor::test
