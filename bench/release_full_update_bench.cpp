// The whole update, 9100 -> 9175, of a sample installation on the tests' server: our
// `Release --no-gui --no-backup --trace-sql` on one fresh copy of its database, then isql-fb
// replaying the trace's statements (each followed by COMMIT, reads included) on another fresh
// copy, in turns, for a few rounds. Prints the medians of both wall times, their ratio (ours /
// isql-fb; target <= 1.10), the peak memory of both, and the time of each stage and gate in both,
// read from the trace's marks, and the share of the alignment's time spent keeping the run
// record (target <= 10 %).
//
//   release_full_update_bench [--rounds N] [DIR]
//     N    rounds of one run each (default 3): the medians stand up to a machine shared with
//          other work
//     DIR  keeps the installation, the last round's trace, replay and outputs (default: a
//          temporary folder, removed at the end)
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "db/connection.h"
#include "measured_child.h"
#include "sample_installation.h"
#include "support/processes_under.h"
#include "support/temp_dir.h"
#include "support/test_database.h"
#include "support/text_file.h"
#include "trace_replay.h"

namespace {

using namespace quor;
namespace fs = std::filesystem;

constexpr double kTarget = 1.10;
constexpr double kRecordingTarget = 0.10;  // of the alignment's time

using quor::test::occurrences;
using quor::test::slurp;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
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
        text +=
            c->scalar(fmt::format("SELECT COUNT(*) FROM {} WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
                                  table))
                ->asString() +
            " " + name + ", ";
    return text + "build " + c->scalar("SELECT VERSAO_BANCO FROM PARAMETROS")->asString();
}

// Where the rounds work: a sample installation, the pristine copy of its database and the
// replay's database.
struct Bench {
    fs::path root;
    sample::SampleInstallation inst;
    fs::path pristine;
    db::ConnectionParams replay;
    std::vector<std::string> ourCommand;
    std::string password;
};

struct Round {
    bench::MeasuredRun ours, theirs;
    bench::TraceSummary trace;
    std::map<size_t, double> isqlMarks;  // server clock, by mark index
    long long isqlRefused = 0;
    std::string ourResult, theirResult;
};

Bench prepare(const fs::path& root) {
    Bench b;
    b.root = root;
    b.password = test::testDbPassword();
    sample::SampleOptions options;
    options.build = 9100;
    options.host = test::testDbHost();
    options.port = test::testDbPort();
    options.password = b.password;
    b.inst = sample::createSampleInstallation(root / "sample", options);
    const fs::path copies = root / "copies";
    fs::create_directories(copies);
    fs::permissions(copies, fs::perms::all, fs::perm_options::replace);
    b.pristine = copies / "pristine.fdb";
    fs::copy_file(b.inst.database, b.pristine);
    b.replay = b.inst.connection;
    b.replay.database = db::ConnectionParams::composeDatabase(options.host, options.port,
                                                              (copies / "replay.fdb").string());
    fs::create_directories(root / "home");
    // The update stops only the programs of its own installation.
    b.ourCommand.insert(
        b.ourCommand.end(),
        {std::string(QUOR_BINARY_DIR) + "/release/Release", "--no-gui", "--no-backup",
         "--install-dir", b.inst.installDir.string(), "--release-dir", b.inst.releaseDir.string(),
         "--trace-sql", (root / "trace.sql").string()});
    return b;
}

Round runRound(const Bench& b) {
    const fs::path& root = b.root;
    fs::copy_file(b.pristine, b.inst.database, fs::copy_options::overwrite_existing);
    fs::copy_file(b.pristine, root / "copies" / "replay.fdb", fs::copy_options::overwrite_existing);
    Round r;
    r.ours =
        bench::runMeasured(b.ourCommand, root / "release.out", root / "release.err",
                           {"HOME=" + (root / "home").string(), "QUOR_DB_PASSWORD=" + b.password});
    quor::test::endProcessesUnder(b.inst.installDir);  // the PIX service the update started
    if (r.ours.exitCode != 0)
        throw std::runtime_error(fmt::format("Release exited with {}:\n{}", r.ours.exitCode,
                                             slurp(root / "release.err")));
    r.trace = bench::readTrace(root / "trace.sql");
    bench::writeReplay(root / "trace.sql", root / "replay.sql");
    const std::string database = b.replay.database;
    r.theirs = bench::runMeasured(
        {"isql-fb", "-q", "-ch", "WIN1252", "-i", (root / "replay.sql").string(), database},
        root / "isql.out", root / "isql.err", {"ISC_USER=SYSDBA", "ISC_PASSWORD=" + b.password});
    r.isqlMarks = bench::readReplayMarks(root / "isql.out");
    r.isqlRefused = occurrences(slurp(root / "isql.err"), "Statement failed");
    r.ourResult = fingerprint(b.inst.connection);
    r.theirResult = fingerprint(b.replay);
    return r;
}

struct Section {
    std::string label;
    double ours = 0;
    std::optional<double> theirs;
};

// From mark `from` to mark `to` of a round, in both runs.
Section span(const Round& r, const std::string& label, size_t from, size_t to) {
    Section s{label, r.trace.marks[to].seconds - r.trace.marks[from].seconds, {}};
    if (r.isqlMarks.count(from) && r.isqlMarks.count(to))
        s.theirs = r.isqlMarks.at(to) - r.isqlMarks.at(from);
    return s;
}

// The medians of the same section over the rounds.
Section medianSection(const std::vector<Section>& rounds) {
    std::vector<double> ours, theirs;
    for (const auto& s : rounds) {
        ours.push_back(s.ours);
        if (s.theirs) theirs.push_back(*s.theirs);
    }
    Section m{rounds.front().label, median(ours), {}};
    if (theirs.size() == rounds.size()) m.theirs = median(theirs);
    return m;
}

std::string ratioText(double ours, std::optional<double> theirs) {
    return theirs && *theirs >= 0.01 ? fmt::format("{:.2f}", ours / *theirs) : "-";
}

void printSection(const Section& s) {
    fmt::print("{:<62.62} {:8.3f} {:>8} {:>6}\n", s.label, s.ours,
               s.theirs ? fmt::format("{:.3f}", *s.theirs) : "-", ratioText(s.ours, s.theirs));
}

size_t markAt(const bench::TraceSummary& trace, std::string_view text) {
    for (size_t i = 0; i < trace.marks.size(); ++i)
        if (trace.marks[i].text == text) return i;
    throw std::runtime_error(fmt::format("the trace has no mark \"{}\"", text));
}

int run(const fs::path& root, int rounds) {
    const Bench b = prepare(root);
    std::vector<Round> done;
    for (int i = 0; i < rounds; ++i) {
        done.push_back(runRound(b));
        const Round& r = done.back();
        if (r.trace.marks.size() != done.front().trace.marks.size())
            throw std::runtime_error("the rounds' traces differ in their marks");
        const Section a = span(r, "", markAt(r.trace, "stage: build number"),
                               markAt(r.trace, "stage: PIX service and end"));
        fmt::print(stderr,
                   "round {}: ours {:.2f} s (alignment {:.2f} s, of which the run record {:.2f} s "
                   "= {:.1f} %), isql-fb {:.2f} s (alignment {})\n",
                   i + 1, r.ours.seconds, a.ours, r.trace.recordingSeconds,
                   100 * r.trace.recordingSeconds / a.ours, r.theirs.seconds,
                   a.theirs ? fmt::format("{:.2f} s", *a.theirs) : "-");
    }
    const Round& last = done.back();
    const auto& marks = last.trace.marks;

    std::vector<Section> sections;
    for (size_t i = 0; i + 1 < marks.size(); ++i) {
        std::vector<Section> each;
        for (const auto& r : done) each.push_back(span(r, marks[i].text, i, i + 1));
        sections.push_back(medianSection(each));
    }
    // The alignment: from recording the build number to the end of the last gate.
    const size_t first = markAt(last.trace, "stage: build number");
    const size_t end = markAt(last.trace, "stage: PIX service and end");
    std::vector<Section> alignments;
    for (const auto& r : done)
        alignments.push_back(span(r, "alignment (build number and every gate)", first, end));
    const Section alignment = medianSection(alignments);
    std::vector<double> ourWall, theirWall, ourInside;
    double ourPeak = 0, theirPeak = 0;
    for (const auto& r : done) {
        ourWall.push_back(r.ours.seconds);
        theirWall.push_back(r.theirs.seconds);
        ourInside.push_back(r.trace.statementSeconds);
        ourPeak = std::max(ourPeak, r.ours.peakMegabytes);
        theirPeak = std::max(theirPeak, r.theirs.peakMegabytes);
    }

    fmt::print(
        "Whole update 9100 -> 9175 of a sample installation, server {}; medians of {} "
        "rounds\n",
        test::testDbHost() + ":" + test::testDbPort(), rounds);
    const auto& t = last.trace;
    fmt::print(
        "statements: {} ({} accepted, {} refused, {} not sent, {} failed); isql-fb refused "
        "{}\n",
        t.statements(), t.accepted, t.refused, t.notSent, t.failed, last.isqlRefused);
    const bool same = last.ourResult == last.theirResult;
    fmt::print("databases after: ours {}; isql-fb {}\n", last.ourResult,
               same ? "the same" : last.theirResult + " (DIFFERENT)");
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

    const double ours = median(ourWall), theirs = median(theirWall);
    fmt::print(
        "\nours:    {:.2f} s wall ({:.2f} s inside the database calls), peak memory {:.1f} "
        "MB\n",
        ours, median(ourInside), ourPeak);
    fmt::print("isql-fb: {:.2f} s wall, peak memory {:.1f} MB\n", theirs, theirPeak);
    fmt::print("ratio ours/isql-fb: whole run {:.2f}, alignment {} (target <= {:.2f})\n",
               ours / theirs, ratioText(alignment.ours, alignment.theirs), kTarget);
    std::vector<double> recording;
    for (const auto& r : done) recording.push_back(r.trace.recordingSeconds);
    fmt::print("run record: {:.2f} s, {:.1f} % of the alignment (target <= {:.0f} %)\n",
               median(recording), 100 * median(recording) / alignment.ours, 100 * kRecordingTarget);
    return same ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 3;
    std::optional<fs::path> dir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else
            dir = fs::absolute(arg);
    }
    try {
        if (dir) {
            fs::create_directories(*dir);
            fs::permissions(*dir, fs::perms::all, fs::perm_options::replace);
            return run(*dir, rounds);
        }
        test::TempDir root;
        return run(root.path(), rounds);
    } catch (const std::exception& e) {
        fmt::print(stderr,
                   "release_full_update_bench: {}\n(it needs the tests' server: "
                   "scripts/firebird-server.sh start DIR && . DIR/env.sh)\n",
                   e.what());
        return 1;
    }
}
