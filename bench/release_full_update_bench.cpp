// The whole update, 9100 -> 9175, of a sample installation on the tests' server: our
// `Release --no-gui --no-backup --trace-sql` on one fresh copy of its database, then isql-fb
// replaying the trace's statements (each followed by COMMIT, reads included) on another fresh
// copy, in turns, for a few rounds. Prints the medians of both wall times, their ratio (ours /
// isql-fb; target <= 1.10), the peak memory of both, and the time of each stage and gate in both,
// read from the trace's marks. Each round also runs ours without the run record, so the report
// says what the record costs the alignment (target <= 10 %).
//
//   release_full_update_bench [--rounds N] [--forced-writes] [DIR]
//     N    rounds of one run each (default 3): the medians stand up to a machine shared with
//          other work
//     --forced-writes  the database writes its pages through to the disk as a shop's does
//     DIR  keeps the installation, the last round's trace, replay and outputs (default: a
//          temporary folder, removed at the end)
#include <fmt/format.h>

#include <filesystem>
#include <optional>

#include "bench_folder.h"
#include "whole_update.h"

namespace {

using namespace quor;
namespace fs = std::filesystem;

constexpr double kTarget = 1.10;

int run(const fs::path& root, int rounds, bool forcedWrites) {
    bench::Bench b = bench::prepare(root, 9100, {}, forcedWrites);
    b.measureRecord = true;
    const auto done = bench::runRounds(b, rounds);
    return bench::report(done, "Whole update 9100 -> 9175 of a sample installation", kTarget) ? 0
                                                                                              : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 3;
    bool forcedWrites = false;
    std::optional<fs::path> dir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--forced-writes")
            forcedWrites = true;
        else
            dir = fs::absolute(arg);
    }
    return bench::inFolder("release_full_update_bench", dir,
                           [&](const fs::path& root) { return run(root, rounds, forcedWrites); });
}
