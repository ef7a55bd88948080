// quor-sample: creates a sample installation (installation folder with Conexao.ini and Quor.fdb
// at a chosen build, and an empty release folder) and prints its folders.
#include <fmt/format.h>

#include <CLI/CLI.hpp>

#include "db/connection.h"
#include "sample_installation.h"

int main(int argc, char** argv) {
    CLI::App app{"Creates a sample installation of the suite"};
    std::string root;
    quor::sample::SampleOptions options;
    app.add_option("root", root, "folder to create the installation in")->required();
    app.add_option("--build", options.build, "stored build of the sample database");
    app.add_option("--host", options.host, "database server (empty: embedded engine)");
    app.add_option("--port", options.port, "database server port");
    CLI11_PARSE(app, argc, argv);
    try {
        auto s = quor::sample::createSampleInstallation(root, options);
        auto c = quor::db::Connection::open(s.connection);
        auto build = c->scalar("select COALESCE(VERSAO_BANCO,0) from PARAMETROS");
        fmt::print("installation: {}\nrelease: {}\ndatabase: {}\nstored build: {}\n",
                   s.installDir.string(), s.releaseDir.string(), s.connection.database,
                   build ? build->asString() : "(none)");
    } catch (const std::exception& e) {
        fmt::print(stderr, "quor-sample: {}\n", e.what());
        return 1;
    }
    return 0;
}
