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
    // The base schema with a PARAMETROS row at 9100, or a template made from it.
    explicit StepsFixture(const std::string& templateName = templates::kSteps9100)
        : CatalogueFixture(templateName) {}

    // The gates of steps 9115 to 9123 (a database at 9114 runs them), then those of 9125 to 9134
    // (one at 9123), each under its own silent guard, as the alignment calls them.
    void runSteps9115a9123() { runGatesFor(9114, "CriaEstruturaTabelas9123"); }
    void runSteps9125a9134() { runGatesFor(9123, "CriaEstruturaTabelas9134"); }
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
