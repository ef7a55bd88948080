#pragma once
// The baseline of the database benchmarks: isql-fb running a script of statements with a COMMIT
// after each one, against a test database, and the small timing and memory helpers they share.
#include <fmt/format.h>
#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/process.h"
#include "support/test_database.h"
#include "text/encoding.h"

namespace quor::bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs the statements (UTF-8, without terminators) through isql-fb over a WIN1252 connection,
// each followed by COMMIT. Returns the wall time of the isql-fb process.
inline double runIsqlWithCommits(const test::TestDatabase& database,
                                 const std::vector<std::string>& statements) {
    const auto script = database.dir() / "baseline.sql";
    {
        std::string text = "SET NAMES WIN1252;\nCONNECT '" + database.params().database + "';\n";
        for (const auto& s : statements) text += s + ";\nCOMMIT;\n";
        std::ofstream(script, std::ios::binary) << text::utf8ToCp1252(text);
    }
    platform::ProcessOptions options;
    options.extraEnv = {{"ISC_USER", "SYSDBA"}, {"ISC_PASSWORD", test::testDbPassword()}};
    const auto start = Clock::now();
    const auto result = platform::runAndWait({"isql-fb", "-q", "-i", script.string()}, options);
    const double seconds = secondsSince(start);
    if (!result.started)
        throw std::runtime_error("isql-fb could not be started: " + result.errorText);
    if (result.exitCode != 0) throw std::runtime_error("isql-fb failed");
    return seconds;
}

inline double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// `ourPeakMb`: peak memory right after our run (before the baseline's script is built).
inline void printComparison(const char* unit, long long ourCount, double ours, long long theirCount,
                            double theirs, double ourPeakMb) {
    fmt::print("ours:    {} {} in {:.2f} s = {:.0f} {}/s\n", ourCount, unit, ours, ourCount / ours,
               unit);
    fmt::print("isql-fb: {} {} in {:.2f} s = {:.0f} {}/s\n", theirCount, unit, theirs,
               theirCount / theirs, unit);
    fmt::print("speed ratio ours/isql-fb: {:.2f} (target >= 1.00, stretch >= 3.00)\n",
               (ourCount / ours) / (theirCount / theirs));
    fmt::print("our peak memory: {:.1f} MB (target < 64 MB)\n", ourPeakMb);
}

}  // namespace quor::bench
