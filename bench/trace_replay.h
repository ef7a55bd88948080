#pragma once
// A statement trace (db/statement_trace.h) read back: its records' outcomes and its marks, and
// the isql script that replays it, with a select of the server's clock at every mark so that
// isql's time between two marks can be read from its output.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/statement_trace.h"
#include "text/encoding.h"

namespace quor::bench {

struct TraceMark {
    double seconds = 0;  // since the trace began
    std::string text;
};

struct TraceSummary {
    long long accepted = 0, refused = 0, notSent = 0, failed = 0;
    double statementSeconds = 0;  // the records' own times, summed
    std::vector<TraceMark> marks;
    long long statements() const { return accepted + refused + notSent + failed; }
};

inline TraceSummary readTrace(const std::filesystem::path& trace) {
    std::ifstream in(trace, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + trace.string());
    const std::string markPrefix(db::StatementTrace::kMarkPrefix);
    TraceSummary summary;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(markPrefix, 0) == 0) {
            const size_t space = line.find(' ', markPrefix.size());
            summary.marks.push_back(
                {std::stod(line.substr(markPrefix.size())),
                 line.substr(space == std::string::npos ? line.size() : space + 1)});
        } else if (line.rfind("-- #", 0) == 0) {
            // "-- #N OUTCOME TIME ms ..."
            const std::string outcome = line.substr(line.find(' ', 4) + 1);
            const size_t ms = outcome.find(" ms");
            const size_t time = outcome.rfind(' ', ms - 1);
            if (ms != std::string::npos && time != std::string::npos) {
                summary.statementSeconds += std::stod(outcome.substr(time + 1)) / 1000;
            }
            if (outcome.rfind("accepted", 0) == 0) ++summary.accepted;
            if (outcome.rfind("refused", 0) == 0) ++summary.refused;
            if (outcome.rfind("not sent", 0) == 0) ++summary.notSent;
            if (outcome.rfind("failed", 0) == 0) ++summary.failed;
        }
    }
    return summary;
}

struct TracedStatement {
    double ms = 0;
    std::string outcome;  // "accepted", "refused", ...
    std::string text;     // its first line
};

// The `count` records of the trace that took longest, longest first.
inline std::vector<TracedStatement> slowestStatements(const std::filesystem::path& trace,
                                                      size_t count) {
    std::ifstream in(trace, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + trace.string());
    std::vector<TracedStatement> all;
    std::string line;
    bool wantText = false;
    while (std::getline(in, line)) {
        if (line.rfind("-- #", 0) == 0) {
            // "-- #N OUTCOME TIME ms ..."
            const std::string rest = line.substr(line.find(' ', 4) + 1);
            const size_t ms = rest.find(" ms");
            const size_t time = rest.rfind(' ', ms - 1);
            if (ms == std::string::npos || time == std::string::npos) continue;
            all.push_back({std::stod(rest.substr(time + 1)), rest.substr(0, time), {}});
            wantText = true;
        } else if (wantText && !line.empty() && line.rfind("--   ", 0) != 0) {
            all.back().text = line.rfind("-- | ", 0) == 0 ? line.substr(5) : line;
            wantText = false;
        }
    }
    const size_t n = std::min(count, all.size());
    std::partial_sort(all.begin(), all.begin() + static_cast<long>(n), all.end(),
                      [](const auto& a, const auto& b) { return a.ms > b.ms; });
    all.resize(n);
    return all;
}

// The prefix of a mark's row in isql's output: "@K|" and then the server's timestamp.
inline std::string markSelect(size_t index) {
    return "SELECT '@" + std::to_string(index) +
           "|' || CAST('NOW' AS TIMESTAMP) FROM RDB$DATABASE" +
           std::string(db::StatementTrace::kTerminator) + "\n";
}

// Writes the trace as an isql script over a WIN1252 connection: its text in Windows-1252 (a
// comment that has no such form is dropped), the marks as selects of the server's clock.
inline void writeReplay(const std::filesystem::path& trace, const std::filesystem::path& replay) {
    std::ifstream in(trace, std::ios::binary);
    std::ofstream out(replay, std::ios::binary);
    if (!in || !out) throw std::runtime_error("cannot write the replay " + replay.string());
    const std::string markPrefix(db::StatementTrace::kMarkPrefix);
    size_t marks = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(markPrefix, 0) == 0) {
            out << markSelect(marks++);
            continue;
        }
        try {
            out << text::utf8ToCp1252(line) << '\n';
        } catch (const text::EncodingError&) {
            if (line.rfind("--", 0) != 0) throw;
        }
    }
}

// Seconds on the server's clock of each mark in isql's output, by mark index.
inline std::map<size_t, double> readReplayMarks(const std::filesystem::path& isqlOutput) {
    std::ifstream in(isqlOutput, std::ios::binary);
    std::map<size_t, double> marks;
    std::string line;
    while (std::getline(in, line)) {
        // "@K|2026-12-13 19:19:13.2090"
        const size_t bar = line.find('|');
        if (line.empty() || line[0] != '@' || bar == std::string::npos || line.size() < bar + 20)
            continue;
        const std::string stamp = line.substr(bar + 1);
        using namespace std::chrono;
        const year_month_day date{year(std::stoi(stamp.substr(0, 4))),
                                  month(std::stoi(stamp.substr(5, 2))),
                                  day(std::stoi(stamp.substr(8, 2)))};
        const double seconds = duration<double>(sys_days(date).time_since_epoch()).count() +
                               std::stoi(stamp.substr(11, 2)) * 3600 +
                               std::stoi(stamp.substr(14, 2)) * 60 + std::stod(stamp.substr(17));
        marks[std::stoul(line.substr(1, bar - 1))] = seconds;
    }
    return marks;
}

}  // namespace quor::bench
