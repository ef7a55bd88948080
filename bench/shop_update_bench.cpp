// The whole update, 9100 -> 9175, of a sample installation holding a shop's volume of data
// (quor-sample --volume): our `Release --no-gui --no-backup --trace-sql` against isql-fb
// replaying the trace on a fresh copy, stage by stage and gate by gate, with peak memory and the
// ten slowest statements; then one run with the database copy, whose copy stage is measured
// against `gbak -b` of the same database.
//
//   shop_update_bench [--volume shop|large|small] [--sample ROOT] [--rounds N] [DIR]
//     ROOT an installation quor-sample made at build 9100 (its data is copied, not generated)
//     N    rounds of both runs (default 1)
//     DIR  keeps the installation, the traces and the outputs (default: a temporary folder)
#include <fmt/format.h>

#include <filesystem>
#include <optional>

#include "bench_folder.h"
#include "shop_sample.h"
#include "whole_update.h"

namespace {

using namespace quor;
namespace fs = std::filesystem;

constexpr double kTarget = 1.05;

void printSlowest(const fs::path& trace) {
    fmt::print("\nten slowest statements (ours):\n");
    for (const auto& s : bench::slowestStatements(trace, 10))
        fmt::print("  {:9.3f} s {:<8} {:.110}\n", s.ms / 1000, s.outcome, s.text);
}

// The run with the database copy: its copy stage against gbak -b of the same database.
void copyRun(const bench::Bench& b) {
    const fs::path& root = b.root;
    fs::copy_file(b.pristine, b.inst.database, fs::copy_options::overwrite_existing);
    auto command = b.ourCommand;
    std::erase(command, "--no-backup");
    command.back() = (root / "trace-copy.sql").string();
    const auto ours =
        bench::runMeasured(command, root / "release-copy.out", root / "release-copy.err",
                           {"HOME=" + (root / "home").string(), "QUOR_DB_PASSWORD=" + b.password});
    if (ours.exitCode != 0)
        throw std::runtime_error("Release with the copy exited with " +
                                 std::to_string(ours.exitCode) + ":\n" +
                                 bench::slurp(root / "release-copy.err"));
    const auto trace = bench::readTrace(root / "trace-copy.sql");
    const double copy = trace.marks[bench::markAt(trace, "stage: stop programs")].seconds -
                        trace.marks[bench::markAt(trace, "stage: database copy")].seconds;
    fs::remove(b.inst.installDir / "Quor.fbk");

    const fs::path fbk = root / "copies" / "baseline.fbk";
    const auto gbak = bench::runMeasured(
        {"gbak", "-b",
         db::ConnectionParams::composeDatabase(test::testDbHost(), test::testDbPort(),
                                               b.pristine.string()),
         fbk.string()},
        root / "gbak.out", root / "gbak.err", {"ISC_USER=SYSDBA", "ISC_PASSWORD=" + b.password});
    if (gbak.exitCode != 0)
        throw std::runtime_error("gbak -b failed: " + bench::slurp(root / "gbak.err"));
    const auto size = fs::file_size(fbk);
    fs::remove(fbk);
    fmt::print("\nwith the database copy: whole run {:.2f} s, peak memory {:.1f} MB\n",
               ours.seconds, ours.peakMegabytes);
    fmt::print(
        "  copy stage {:.2f} s; gbak -b of the same database {:.2f} s ({:.0f} MB); "
        "ratio {:.2f}\n",
        copy, gbak.seconds, size / 1048576.0, copy / gbak.seconds);
}

int run(const fs::path& root, const std::string& volume, const std::optional<fs::path>& from,
        int rounds) {
    const bench::Bench b = bench::prepare(
        root, 9100, [&](const sample::SampleInstallation& s) { bench::fillShop(s, volume, from); });
    fmt::print(stderr, "database: {:.0f} MB\n", fs::file_size(b.pristine) / 1048576.0);
    const auto done = bench::runRounds(b, rounds);
    const bool same = bench::report(
        done, "Whole update 9100 -> 9175 of a sample installation of volume " + volume, kTarget);
    printSlowest(root / "trace.sql");
    copyRun(b);
    return same ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 1;
    std::string volume = "shop";
    std::optional<fs::path> dir, from;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--volume" && i + 1 < argc)
            volume = argv[++i];
        else if (arg == "--sample" && i + 1 < argc)
            from = fs::absolute(argv[++i]);
        else
            dir = fs::absolute(arg);
    }
    return bench::inFolder("shop_update_bench", dir,
                           [&](const fs::path& root) { return run(root, volume, from, rounds); });
}
