/*
 * Runs the alignment's gates against a test database: the constructor wires a statement runner,
 * row helpers, reference data and a step context over the database and two temporary folders. A
 * gate runs when it admits the build the database is at and not the target; storedBuild_ holds the
 * build the gates last brought it to.
 */
#include "support/templates/gate_bench.h"

#include <fstream>
#include <stdexcept>

#include "base_schema.h"
#include "catalogue/alinha_banco_dados.h"
#include "sample_installation.h"

namespace quor::test {

namespace {
std::string withSeparator(const std::filesystem::path& p) {
    return p.string() + "/";
}
}  // namespace

GateBench::GateBench() : GateBench({}, 9100) {
    // The default bench gets the base schema here, after the delegated constructor has made an
    // empty database.
    sample::runScript(database.connection(), sample::baseSchemaScript());
}

GateBench::GateBench(const std::filesystem::path& copyOf, int build)
    : database(copyOf.empty() ? TestDatabase() : TestDatabase(copyOf)),
      run([this]() -> db::Connection& { return database.connection(); }, op),
      rows(run),
      reference(run, withSeparator(releaseDir.path())),
      ctx{run,
          rows,
          reference,
          data,
          withSeparator(releaseDir.path()),
          withSeparator(installDir.path())},
      storedBuild_(build) {}

void GateBench::runGatesBetween(int from, int to) {
    for (const release::Gate& gate : release::gatesAlinhamento())
        if (gate.admite(from) && !gate.admite(to)) gate.conteudo(ctx);
}

void GateBench::runGatesFor(int build, const std::string& last) {
    for (const release::Gate& gate : release::gatesAlinhamento()) {
        if (gate.admite(build)) gate.conteudo(ctx);
        // The name is checked after the gate had its chance to run, so `last` itself is included;
        // reaching the end of the table without it throws.
        if (gate.nome == last) return;
    }
    throw std::invalid_argument("no gate " + last);
}

std::vector<std::string> GateBench::runGates(int from, int to) {
    // The first takeLines drops earlier lines so the result holds only what these gates logged.
    takeLines();
    runGatesBetween(from, to);
    return takeLines();
}

void GateBench::runGatesTo(int build) {
    runGatesBetween(storedBuild_, build);
    storedBuild_ = build;
    // The run records its build in every PARAMETROS row; a database without one keeps none.
    db().execute("UPDATE PARAMETROS SET VERSAO_BANCO = " + std::to_string(build));
}

void GateBench::bringToBuild(int build) {
    runGatesTo(build);
    takeLines();
}

void GateBench::writeConexaoIni(const std::string& server, const std::string& port,
                                const std::string& retaguarda) {
    std::ofstream ini(installDir / "Conexao.ini");
    ini << "[CONEXAO]\nIP_SERVIDOR=" << server << "\nRETAGUARDA=" << retaguarda
        << "\nPORTA=" << port << "\n";
}

void GateBench::connectThroughConexaoIni() {
    writeConexaoIni("", "", database.params().database);
    data.ConectaRetaguarda(ctx.Destino, op);
}

}  // namespace quor::test
