#pragma once
// The whole update of a sample installation measured against isql-fb replaying its statement
// trace: the pieces the whole-update benchmarks share (a round of both runs on fresh copies of
// one database, the sections between the trace's marks, medians and the printed table).
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "db/connection.h"
#include "measured_child.h"
#include "sample_installation.h"
#include "support/build_paths.h"
#include "support/processes_under.h"
#include "support/test_database.h"
#include "support/text_file.h"
#include "trace_replay.h"

namespace quor::bench {

namespace fs = std::filesystem;
using quor::test::occurrences;
using quor::test::slurp;

// The share of the alignment's time that keeping the run record may take.
constexpr double kRecordingTarget = 0.10;

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// What the update left in a database: its structure's counts and the stored build.
inline std::string fingerprint(const db::ConnectionParams& params) {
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
    // Each round also runs ours without the run record (QUOR_RUN_RECORD=0) on a fresh copy: what
    // the record costs is the difference of the two alignments.
    bool measureRecord = false;
};

struct Round {
    bench::MeasuredRun ours, theirs;
    bench::TraceSummary trace;
    std::map<size_t, double> isqlMarks;  // server clock, by mark index
    long long isqlRefused = 0;
    std::string ourResult, theirResult;
    std::optional<double> unrecordedAlignment;  // ours without the run record (measureRecord)
};

// The alignment in a trace: from recording the build number to the end of the last gate.
inline double alignmentSeconds(const bench::TraceSummary& trace);

// Makes the sample installation under root / "sample" (options.host etc. filled in here);
// `fill` adds data to it before its database is kept as the rounds' pristine copy.
// `forcedWrites`: the pristine copy writes every page through to the disk at once, as a shop's
// database does (the sample's is made without, as scratch databases are).
inline Bench prepare(const fs::path& root, int build = 9100,
                     const std::function<void(const sample::SampleInstallation&)>& fill = {},
                     bool forcedWrites = false) {
    Bench b;
    b.root = root;
    b.password = test::testDbPassword();
    sample::SampleOptions options;
    options.build = build;
    options.host = test::testDbHost();
    options.port = test::testDbPort();
    options.password = b.password;
    b.inst = sample::createSampleInstallation(root / "sample", options);
    if (fill) fill(b.inst);
    const fs::path copies = root / "copies";
    fs::create_directories(copies);
    fs::permissions(copies, fs::perms::all, fs::perm_options::replace);
    b.pristine = copies / "pristine.fdb";
    fs::copy_file(b.inst.database, b.pristine);
    if (forcedWrites) {
        const auto gfix = bench::runMeasured({"gfix", "-write", "sync",
                                              db::ConnectionParams::composeDatabase(
                                                  options.host, options.port, b.pristine.string())},
                                             root / "gfix.out", root / "gfix.err",
                                             {"ISC_USER=SYSDBA", "ISC_PASSWORD=" + b.password});
        if (gfix.exitCode != 0)
            throw std::runtime_error("gfix -write sync failed: " + slurp(root / "gfix.err"));
    }
    b.replay = b.inst.connection;
    b.replay.database = db::ConnectionParams::composeDatabase(options.host, options.port,
                                                              (copies / "replay.fdb").string());
    fs::create_directories(root / "home");
    // The update stops only the programs of its own installation.
    b.ourCommand.insert(
        b.ourCommand.end(),
        {(quor::test::binaryDir() / "release/Release").string(), "--no-gui", "--no-backup",
         "--install-dir", b.inst.installDir.string(), "--release-dir", b.inst.releaseDir.string(),
         "--trace-sql", (root / "trace.sql").string()});
    return b;
}

// Our update on a fresh copy of the database; `withRecord` false: without the run record.
inline bench::MeasuredRun runOurs(const Bench& b, bool withRecord) {
    const fs::path& root = b.root;
    fs::copy_file(b.pristine, b.inst.database, fs::copy_options::overwrite_existing);
    std::vector<std::string> environment{"HOME=" + (root / "home").string(),
                                         "QUOR_DB_PASSWORD=" + b.password};
    if (!withRecord) environment.push_back("QUOR_RUN_RECORD=0");
    const auto run =
        bench::runMeasured(b.ourCommand, root / "release.out", root / "release.err", environment);
    quor::test::endProcessesUnder(b.inst.installDir);  // the PIX service the update started
    if (run.exitCode != 0)
        throw std::runtime_error(
            fmt::format("Release exited with {}:\n{}", run.exitCode, slurp(root / "release.err")));
    return run;
}

// `index`: the round's number; with measureRecord the runs with and without the record take
// turns going first.
inline Round runRound(const Bench& b, int index = 0) {
    const fs::path& root = b.root;
    Round r;
    const auto unrecorded = [&] {
        runOurs(b, false);
        r.unrecordedAlignment = alignmentSeconds(bench::readTrace(root / "trace.sql"));
    };
    if (b.measureRecord && index % 2 == 1) unrecorded();
    r.ours = runOurs(b, true);
    r.trace = bench::readTrace(root / "trace.sql");
    fs::copy_file(root / "trace.sql", root / "trace-recorded.sql",
                  fs::copy_options::overwrite_existing);
    r.ourResult = fingerprint(b.inst.connection);
    if (b.measureRecord && index % 2 == 0) unrecorded();
    fs::copy_file(b.pristine, root / "copies" / "replay.fdb", fs::copy_options::overwrite_existing);
    bench::writeReplay(root / "trace-recorded.sql", root / "replay.sql");
    const std::string database = b.replay.database;
    r.theirs = bench::runMeasured(
        {"isql-fb", "-q", "-ch", "WIN1252", "-i", (root / "replay.sql").string(), database},
        root / "isql.out", root / "isql.err", {"ISC_USER=SYSDBA", "ISC_PASSWORD=" + b.password});
    r.isqlMarks = bench::readReplayMarks(root / "isql.out");
    r.isqlRefused = occurrences(slurp(root / "isql.err"), "Statement failed");
    r.theirResult = fingerprint(b.replay);
    return r;
}

struct Section {
    std::string label;
    double ours = 0;
    std::optional<double> theirs;
};

// From mark `from` to mark `to` of a round, in both runs.
inline Section span(const Round& r, const std::string& label, size_t from, size_t to) {
    Section s{label, r.trace.marks[to].seconds - r.trace.marks[from].seconds, {}};
    if (r.isqlMarks.count(from) && r.isqlMarks.count(to))
        s.theirs = r.isqlMarks.at(to) - r.isqlMarks.at(from);
    return s;
}

// The medians of the same section over the rounds.
inline Section medianSection(const std::vector<Section>& rounds) {
    std::vector<double> ours, theirs;
    for (const auto& s : rounds) {
        ours.push_back(s.ours);
        if (s.theirs) theirs.push_back(*s.theirs);
    }
    Section m{rounds.front().label, median(ours), {}};
    if (theirs.size() == rounds.size()) m.theirs = median(theirs);
    return m;
}

inline std::string ratioText(double ours, std::optional<double> theirs) {
    return theirs && *theirs >= 0.01 ? fmt::format("{:.2f}", ours / *theirs) : "-";
}

inline void printSection(const Section& s) {
    fmt::print("{:<62.62} {:8.3f} {:>8} {:>6}\n", s.label, s.ours,
               s.theirs ? fmt::format("{:.3f}", *s.theirs) : "-", ratioText(s.ours, s.theirs));
}

inline size_t markAt(const bench::TraceSummary& trace, std::string_view text) {
    for (size_t i = 0; i < trace.marks.size(); ++i)
        if (trace.marks[i].text == text) return i;
    throw std::runtime_error(fmt::format("the trace has no mark \"{}\"", text));
}

inline double alignmentSeconds(const bench::TraceSummary& trace) {
    return trace.marks[markAt(trace, "stage: PIX service and end")].seconds -
           trace.marks[markAt(trace, "stage: build number")].seconds;
}

// Runs the rounds, printing each one's times on standard error.
inline std::vector<Round> runRounds(const Bench& b, int rounds) {
    std::vector<Round> done;
    for (int i = 0; i < rounds; ++i) {
        done.push_back(runRound(b, i));
        const Round& r = done.back();
        if (r.trace.marks.size() != done.front().trace.marks.size())
            throw std::runtime_error("the rounds' traces differ in their marks");
        const Section a = span(r, "", markAt(r.trace, "stage: build number"),
                               markAt(r.trace, "stage: PIX service and end"));
        fmt::print(stderr,
                   "round {}: ours {:.2f} s (alignment {:.2f} s{}), isql-fb {:.2f} s "
                   "(alignment {})\n",
                   i + 1, r.ours.seconds, a.ours,
                   r.unrecordedAlignment
                       ? fmt::format("; {:.2f} s without the run record", *r.unrecordedAlignment)
                       : "",
                   r.theirs.seconds, a.theirs ? fmt::format("{:.2f} s", *a.theirs) : "-");
    }
    return done;
}

// Prints the table of stages and gates (medians over the rounds), the slowest gates and the
// totals; `title` heads it. True when both databases ended alike.
inline bool report(const std::vector<Round>& done, const std::string& title, double target) {
    const int rounds = static_cast<int>(done.size());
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

    fmt::print("{}, server {}; medians of {} rounds\n", title,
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
               ours / theirs, ratioText(alignment.ours, alignment.theirs), target);
    if (last.unrecordedAlignment) {
        // Each round's two runs went one after the other (taking turns going first): the
        // round's difference is the record's cost, free of the machine's drift between rounds.
        std::vector<double> unrecorded, cost, share;
        for (const auto& r : done) {
            const double with = alignmentSeconds(r.trace);
            unrecorded.push_back(*r.unrecordedAlignment);
            cost.push_back(with - *r.unrecordedAlignment);
            share.push_back(cost.back() / with);
        }
        fmt::print(
            "run record: alignment {:.2f} s with it, {:.2f} s without; each round's cost, median: "
            "{:.3f} s, {:.1f} % of the alignment (target <= {:.0f} %)\n",
            alignment.ours, median(unrecorded), median(cost), 100 * median(share),
            100 * kRecordingTarget);
    }
    return same;
}

}  // namespace quor::bench
