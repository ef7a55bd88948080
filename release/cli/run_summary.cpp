/*
 * Times each stage a run enters and turns a RunSummary into the padded Portuguese lines printed
 * when the run ends. StageClock keeps one entry per begin(), in call order, and closes the
 * previous stage first. summaryLines lists those durations with their sum, alongside the build,
 * statement, copy and run-log rows.
 */
#include "cli/run_summary.h"

#include <fmt/format.h>

#include <algorithm>

namespace quor::release {

namespace chr = std::chrono;

void StageClock::begin(EtapaExecucao stage, Clock::time_point now) {
    end(now);
    // Pushed as zero, so a stage still under way reads 0 until end() or the next begin() records
    // its time.
    times_.emplace_back(stage, Clock::duration::zero());
    started_ = now;
}

void StageClock::end(Clock::time_point now) {
    if (!started_) return;
    times_.back().second = now - *started_;
    started_.reset();
}

bool StageClock::ran(EtapaExecucao stage) const {
    return std::any_of(times_.begin(), times_.end(),
                       [&](const auto& t) { return t.first == stage; });
}

namespace {

constexpr size_t kLabelWidth = 26;

// Seconds with one decimal and a decimal comma: "12,3 s".
std::string seconds(StageClock::Clock::duration d) {
    // Truncated, not rounded: 12345 ms gives 123 tenths, printed "12,3 s".
    const auto tenths = chr::duration_cast<chr::milliseconds>(d).count() / 100;
    return fmt::format("{},{} s", tenths / 10, tenths % 10);
}

std::string build(const std::optional<int>& b) {
    return b ? std::to_string(*b) : "?";
}

// The label padded to kLabelWidth characters (UTF-8 aware), then the value.
std::string row(const std::string& label, const std::string& value) {
    size_t characters = 0;
    // Counts only the bytes that start a character, so "situação do banco" is 17 characters over
    // 19 bytes and gets 9 spaces. A label of 26 or more characters gets none.
    for (const char c : label) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return "  " + label + std::string(kLabelWidth - std::min(characters, kLabelWidth), ' ') + value;
}

}  // namespace

std::vector<std::string> summaryLines(const RunSummary& s) {
    std::vector<std::string> lines{"Resumo da atualização"};
    lines.push_back(row("build do banco", build(s.buildBefore) + " -> " + build(s.buildAfter)));
    if (!s.databaseState.empty()) lines.push_back(row("situação do banco", s.databaseState));
    lines.push_back(row("comandos", fmt::format("{} aceitos, {} recusados", s.statements.accepted,
                                                s.statements.refused)));
    // The total is the sum of the listed stages, not the run's wall time.
    StageClock::Clock::duration total{};
    for (const auto& [stage, time] : s.stageTimes) {
        lines.push_back(row(nomeEtapa(stage), seconds(time)));
        total += time;
    }
    lines.push_back(row("total", seconds(total)));
    lines.push_back(row("cópia do banco em",
                        s.copyFile ? *s.copyFile : (s.copyRan ? "não gravada" : "não feita")));
    if (s.runLogFile) lines.push_back(row("registro em", s.runLogFile->string()));
    return lines;
}

}  // namespace quor::release
