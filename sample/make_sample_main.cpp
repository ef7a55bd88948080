// quor-sample: creates a sample installation (installation folder with Conexao.ini, Quor.fdb at a
// chosen build and the suite's programs at their old version) and a release folder holding a
// file of every kind an update reads, and prints its folders. --volume shop or large adds a
// shop's data (a year of sales) and the invoice XML files of its last month.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <filesystem>

#include "db/connection.h"
#include "platform/files.h"
#include "reference_data/reference_data.h"
#include "sample_build.h"
#include "sample_installation.h"
#include "sample_release.h"
#include "shop_data.h"

namespace fs = std::filesystem;

// Creates the installation at build 9100, optionally fills its programs and release folder,
// generates shop data for the larger volumes, then raises the database to the requested build and
// prints where everything is.
int main(int argc, char** argv) {
    CLI::App app{"Creates a sample installation of the suite and a release folder to update it"};
    std::string root;
    std::string agent;
    bool emptyRelease = false;
    quor::sample::SampleOptions options;
    options.uf = "SP";
    // The requested build; the database is always created at 9100 and only raised to this one
    // after the data is generated.
    int build = 9100;
    std::string volume = "small";
    // The default seed is the one GeneratorOptions holds.
    uint64_t seed = quor::sample::GeneratorOptions{}.seed;
    app.add_option("root", root, "folder to create the installation in")->required();
    app.add_option("--build", build,
                   "build of the sample database (9100 to 9175), reached through the update's "
                   "gates")
        ->check(CLI::Range(9100, 9175));
    app.add_option("--volume", volume,
                   "data: small (the sample rows), shop (a shop's year) or large (five shops)")
        ->check(CLI::IsMember({"small", "shop", "large"}));
    app.add_option("--seed", seed, "seed of the generated data");
    double scale = 1;
    app.add_option("--scale", scale, "the volume's counts times this factor (0.1: a tenth)")
        ->check(CLI::Range(0.0001, 100.0));
    app.add_option("--host", options.host, "database server (empty: embedded engine)");
    app.add_option("--port", options.port, "database server port");
    // Only the states listed in kEstadosIbpt are accepted.
    app.add_option("--uf", options.uf, "the issuer's state (default SP)")
        ->check(CLI::IsMember(std::vector<std::string>(std::begin(quor::release::kEstadosIbpt),
                                                       std::end(quor::release::kEstadosIbpt))));
    app.add_flag("--empty-release", emptyRelease,
                 "leave the release folder without files to deploy and install no programs");
    app.add_option("--agent", agent,
                   "the backup agent's program to put in the release folder (default: a "
                   "stand-in script)")
        ->check(CLI::ExistingFile);
    // Returns from main on a parse error or after printing help.
    CLI11_PARSE(app, argc, argv);
    try {
        // Fixed at 9100 whatever --build says, so generated data always meets the base schema.
        options.build = 9100;
        auto s = quor::sample::createSampleInstallation(root, options);
        // With --empty-release no programs are installed, no release files are written and --agent
        // is ignored.
        if (!emptyRelease) {
            // The stand-in program is built beside this one.
            const fs::path standin = quor::platform::executableDir() / "quor-standin";
            quor::sample::fillInstalledPrograms(s.installDir, standin);
            quor::sample::fillSampleRelease(s.releaseDir, {QUOR_SAMPLE_IBPT_TABLES, standin});
            if (!agent.empty())
                fs::copy_file(agent, s.releaseDir / "Cofrex", fs::copy_options::overwrite_existing);
        }
        // Counts are scaled for every volume but used only for shop and large; small keeps the
        // rows the sample installation already has.
        const auto counts = quor::sample::scaled(quor::sample::volumeNamed(volume), scale);
        if (volume != "small") {
            const auto made = quor::sample::generateShopData(
                s.connection, counts,
                {seed, options.uf, QUOR_SAMPLE_IBPT_TABLES, s.installDir, s.database});
            fmt::print(
                "generated: {} rows in {:.1f} s = {:.0f} rows/s ({}); {} XML files, {:.1f} MB\n",
                made.rows, made.seconds, made.rows / made.seconds,
                made.inProcess ? "through the engine in this process" : "through the server",
                made.xmlFiles, made.xmlBytes / 1048576.0);
            for (const auto& t : made.tables)
                fmt::print(
                    "  {:<22} {:>9} rows, {:6.1f} s storing them, {:6.1f} s waited for that\n",
                    t.name, t.rows, t.serverSeconds, t.waitSeconds);
        }
        // The gates run over the generated rows, after generation.
        quor::sample::bringToBuild(s, build);
        auto c = quor::db::Connection::open(s.connection);
        // Reads the build the gates left in PARAMETROS, 0 when the column is null; "(none)" is
        // printed when the query gives no value.
        auto build = c->scalar("select COALESCE(VERSAO_BANCO,0) from PARAMETROS");
        fmt::print(
            "installation: {}\nrelease: {}\ndatabase: {}\nstored build: {}\nissuer state: {}\n",
            s.installDir.string(), s.releaseDir.string(), s.connection.database,
            build ? build->asString() : "(none)", options.uf);
    } catch (const std::exception& e) {
        // Any failure is printed with the program's name and ends the run with status 1.
        fmt::print(stderr, "quor-sample: {}\n", e.what());
        return 1;
    }
    return 0;
}
