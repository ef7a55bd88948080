// The whole update, 9100 -> 9175, of a sample installation on the tests' server: our
// `Release --no-gui --no-backup --trace-sql` on one copy of its database, then, in the same run,
// isql-fb replaying the trace's statements (each followed by COMMIT, reads included) on another
// fresh copy. Prints both wall times, the ratio (ours / isql-fb; target <= 1.10), the peak memory
// of both, and the time of each stage and gate in both, from the trace's marks.
//
//   release_full_update_bench [DIR]   DIR keeps the installation, the trace, the replay and the
//                                     outputs (default: a temporary folder, removed at the end)
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "db/connection.h"
#include "measured_child.h"
#include "sample_installation.h"
#include "support/temp_dir.h"
#include "support/test_database.h"
#include "trace_replay.h"

namespace {

using namespace quor;
namespace fs = std::filesystem;

constexpr double kTarget = 1.10;

// The update stops every program of the suite on the machine and clears the desktop's
// shortcuts: it runs in a process namespace of its own, as in the tests and the demo.
std::vector<std::string> sandbox(const fs::path& dir) {
    std::vector<std::string> prefix{"unshare", "--pid", "--fork", "--mount-proc",
                                    "--kill-child=SIGKILL"};
    if (geteuid() != 0) prefix.insert(prefix.begin() + 1, {"--user", "--map-root-user"});
    prefix.push_back("--");
    auto probe = prefix;
    probe.push_back("true");
    try {
        if (bench::runMeasured(probe, dir / "probe.out", dir / "probe.err").exitCode == 0)
            return prefix;
    } catch (const std::exception&) {
    }
    fmt::print(stderr,
               "note: no process namespace here; the update stops the suite's programs "
               "on this machine\n");
    return {};
}

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

long long occurrences(const std::string& text, const std::string& what) {
    long long n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// What the update left in a database: its structure's counts and the stored build.
std::string fingerprint(const db::ConnectionParams& params) {
    auto c = db::Connection::open(params);
    const char* const kCounts[][2] = {{"fields", "RDB$RELATION_FIELDS"},
                                      {"triggers", "RDB$TRIGGERS"},
                                      {"procedures", "RDB$PROCEDURES"},
                                      {"indices", "RDB$INDICES"},
                                      {"generators", "RDB$GENERATORS"}};
    std::string text;
    for (const auto& [name, table] : kCounts)
        text += c->scalar(fmt::format("SELECT COUNT(*) FROM {} WHERE COALESCE(RDB$SYSTEM_FLAG, 0) "
                                      "= 0",
                                      table))
                    ->asString() +
                " " + name + ", ";
    return text + "build " + c->scalar("SELECT VERSAO_BANCO FROM PARAMETROS")->asString();
}

struct Section {
    std::string label;
    double ours = 0;
    std::optional<double> theirs;
};

std::string ratioText(double ours, std::optional<double> theirs) {
    return theirs && *theirs >= 0.01 ? fmt::format("{:.2f}", ours / *theirs) : "-";
}

void printSection(const Section& s) {
    fmt::print("{:<62.62} {:8.3f} {:>8} {:>6}\n", s.label, s.ours,
               s.theirs ? fmt::format("{:.3f}", *s.theirs) : "-", ratioText(s.ours, s.theirs));
}

int run(const fs::path& root) {
    const std::string password = test::testDbPassword();
    sample::SampleOptions options;
    options.build = 9100;
    options.host = test::testDbHost();
    options.port = test::testDbPort();
    options.password = password;
    const auto inst = sample::createSampleInstallation(root / "sample", options);
    // The replay's copy, made before anything touches the database.
    const fs::path replayDir = root / "replay";
    fs::create_directories(replayDir);
    fs::permissions(replayDir, fs::perms::all, fs::perm_options::replace);
    const fs::path replayFile = replayDir / "Quor.fdb";
    fs::copy_file(inst.database, replayFile);
    db::ConnectionParams replayParams = inst.connection;
    replayParams.database =
        db::ConnectionParams::composeDatabase(options.host, options.port, replayFile.string());

    const fs::path home = root / "home", trace = root / "trace.sql";
    fs::create_directories(home);
    auto ourCommand = sandbox(root);
    ourCommand.insert(ourCommand.end(),
                      {std::string(QUOR_BINARY_DIR) + "/release/Release", "--no-gui", "--no-backup",
                       "--install-dir", inst.installDir.string(), "--release-dir",
                       inst.releaseDir.string(), "--trace-sql", trace.string()});
    const auto ours = bench::runMeasured(ourCommand, root / "release.out", root / "release.err",
                                         {"HOME=" + home.string(), "QUOR_DB_PASSWORD=" + password});
    if (ours.exitCode != 0) {
        fmt::print(stderr, "Release exited with {}:\n{}", ours.exitCode,
                   slurp(root / "release.err"));
        return 1;
    }

    const auto summary = bench::readTrace(trace);
    const fs::path replay = root / "replay.sql";
    bench::writeReplay(trace, replay);
    const auto theirs = bench::runMeasured(
        {"isql-fb", "-q", "-ch", "WIN1252", "-i", replay.string(), replayParams.database},
        root / "isql.out", root / "isql.err", {"ISC_USER=SYSDBA", "ISC_PASSWORD=" + password});
    const auto isqlMarks = bench::readReplayMarks(root / "isql.out");
    const long long isqlRefused = occurrences(slurp(root / "isql.err"), "Statement failed");

    std::vector<Section> sections;
    for (size_t i = 0; i + 1 < summary.marks.size(); ++i) {
        Section s{
            summary.marks[i].text, summary.marks[i + 1].seconds - summary.marks[i].seconds, {}};
        if (isqlMarks.count(i) && isqlMarks.count(i + 1))
            s.theirs = isqlMarks.at(i + 1) - isqlMarks.at(i);
        sections.push_back(std::move(s));
    }
    // The alignment: from recording the build number to the end of the last gate.
    Section alignment{"alignment (build number and every gate)", 0, {}};
    const auto markAt = [&](std::string_view text) {
        for (size_t i = 0; i < summary.marks.size(); ++i)
            if (summary.marks[i].text == text) return i;
        throw std::runtime_error(fmt::format("the trace has no mark \"{}\"", text));
    };
    const size_t first = markAt("stage: build number"), last = markAt("stage: PIX service and end");
    alignment.ours = summary.marks[last].seconds - summary.marks[first].seconds;
    if (isqlMarks.count(first) && isqlMarks.count(last))
        alignment.theirs = isqlMarks.at(last) - isqlMarks.at(first);

    fmt::print("Whole update 9100 -> 9175 of a sample installation, server {}:{}\n", options.host,
               options.port);
    fmt::print(
        "statements: {} ({} accepted, {} refused, {} not sent, {} failed); isql-fb refused "
        "{}\n",
        summary.statements(), summary.accepted, summary.refused, summary.notSent, summary.failed,
        isqlRefused);
    const std::string ourResult = fingerprint(inst.connection);
    const std::string theirResult = fingerprint(replayParams);
    fmt::print("databases after: ours {}; isql-fb {}{}\n", ourResult, theirResult,
               ourResult == theirResult ? " (the same)" : " (DIFFERENT)");
    fmt::print("\n{:<62} {:>8} {:>8} {:>6}\n", "stage or gate", "ours s", "isql s", "ratio");
    for (const auto& s : sections) printSection(s);
    printSection(alignment);

    auto slowest = sections;
    std::erase_if(slowest, [](const Section& s) { return s.label.rfind("gate ", 0) != 0; });
    std::sort(slowest.begin(), slowest.end(),
              [](const Section& a, const Section& b) { return a.ours > b.ours; });
    slowest.resize(std::min<size_t>(slowest.size(), 5));
    fmt::print("\nslowest gates (ours):\n");
    for (const auto& s : slowest)
        fmt::print("  {:.3f} s (isql-fb {}) {}\n", s.ours,
                   s.theirs ? fmt::format("{:.3f} s", *s.theirs) : "-", s.label);

    fmt::print(
        "\nours:    {:.2f} s wall ({:.2f} s inside the database calls), peak memory {:.1f} "
        "MB\n",
        ours.seconds, summary.statementSeconds, ours.peakMegabytes);
    fmt::print("isql-fb: {:.2f} s wall, peak memory {:.1f} MB\n", theirs.seconds,
               theirs.peakMegabytes);
    fmt::print("ratio ours/isql-fb: whole run {:.2f}, alignment {} (target <= {:.2f})\n",
               ours.seconds / theirs.seconds, ratioText(alignment.ours, alignment.theirs), kTarget);
    return ourResult == theirResult ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc > 1) {
            const fs::path root = fs::absolute(argv[1]);
            fs::create_directories(root);
            fs::permissions(root, fs::perms::all, fs::perm_options::replace);
            return run(root);
        }
        test::TempDir root;
        return run(root.path());
    } catch (const std::exception& e) {
        fmt::print(stderr,
                   "release_full_update_bench: {}\n(it needs the tests' server: "
                   "scripts/firebird-server.sh start DIR && . DIR/env.sh)\n",
                   e.what());
        return 1;
    }
}
