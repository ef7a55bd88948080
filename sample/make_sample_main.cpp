// quor-sample: creates a sample installation (installation folder with Conexao.ini, Quor.fdb at a
// chosen build and the suite's programs at their old version) and a release folder holding a
// file of every kind an update reads, and prints its folders.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <filesystem>

#include "db/connection.h"
#include "platform/files.h"
#include "reference_data/reference_data.h"
#include "sample_installation.h"
#include "sample_release.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    CLI::App app{"Creates a sample installation of the suite and a release folder to update it"};
    std::string root;
    std::string agent;
    bool emptyRelease = false;
    quor::sample::SampleOptions options;
    options.uf = "SP";
    app.add_option("root", root, "folder to create the installation in")->required();
    app.add_option("--build", options.build, "stored build of the sample database");
    app.add_option("--host", options.host, "database server (empty: embedded engine)");
    app.add_option("--port", options.port, "database server port");
    app.add_option("--uf", options.uf, "the issuer's state (default SP)")
        ->check(CLI::IsMember(std::vector<std::string>(std::begin(quor::release::kEstadosIbpt),
                                                       std::end(quor::release::kEstadosIbpt))));
    app.add_flag("--empty-release", emptyRelease,
                 "leave the release folder without files to deploy and install no programs");
    app.add_option("--agent", agent,
                   "the backup agent's program to put in the release folder (default: a "
                   "stand-in script)")
        ->check(CLI::ExistingFile);
    CLI11_PARSE(app, argc, argv);
    try {
        auto s = quor::sample::createSampleInstallation(root, options);
        if (!emptyRelease) {
            // The stand-in program is built beside this one.
            const fs::path standin = quor::platform::executableDir() / "quor-standin";
            quor::sample::fillInstalledPrograms(s.installDir, standin);
            quor::sample::fillSampleRelease(s.releaseDir, {QUOR_SAMPLE_IBPT_TABLES, standin});
            if (!agent.empty())
                fs::copy_file(agent, s.releaseDir / "Cofrex", fs::copy_options::overwrite_existing);
        }
        auto c = quor::db::Connection::open(s.connection);
        auto build = c->scalar("select COALESCE(VERSAO_BANCO,0) from PARAMETROS");
        fmt::print(
            "installation: {}\nrelease: {}\ndatabase: {}\nstored build: {}\nissuer state: {}\n",
            s.installDir.string(), s.releaseDir.string(), s.connection.database,
            build ? build->asString() : "(none)", options.uf);
    } catch (const std::exception& e) {
        fmt::print(stderr, "quor-sample: {}\n", e.what());
        return 1;
    }
    return 0;
}
