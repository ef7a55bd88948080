#pragma once
// The summary a headless update prints on a terminal when it ends: the stored build before and
// after, the statements the database accepted and refused, the time of each stage, where the
// database copy and the kept run log are.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plumbing/statement_runner.h"
#include "update_run/update_run.h"

namespace quor::release {

// The time of each stage a run began, from the stage observer of UpdateRun.
class StageClock {
public:
    using Clock = std::chrono::steady_clock;
    // Ends the stage under way (if any) and starts this one.
    void begin(EtapaExecucao stage, Clock::time_point now = Clock::now());
    // Ends the stage under way.
    void end(Clock::time_point now = Clock::now());
    // The stages that ran, in order, with their times.
    const std::vector<std::pair<EtapaExecucao, Clock::duration>>& times() const { return times_; }
    bool ran(EtapaExecucao stage) const;

private:
    std::vector<std::pair<EtapaExecucao, Clock::duration>> times_;
    std::optional<Clock::time_point> started_;
};

struct RunSummary {
    std::optional<int> buildBefore;  // as the pre-check read it; empty: not read
    std::optional<int> buildAfter;   // read again at the end; empty: could not be read
    StatementCount statements;
    std::vector<std::pair<EtapaExecucao, StageClock::Clock::duration>> stageTimes;
    bool copyRan = false;                 // the database copy stage ran
    std::optional<std::string> copyFile;  // the copy's file when it was written
    std::optional<std::filesystem::path> runLogFile;
    std::string databaseState;  // UpdateRun::situacaoBanco(); empty: not known
};

// The summary's lines (Portuguese, like the run's own texts), without line breaks.
std::vector<std::string> summaryLines(const RunSummary& summary);

}  // namespace quor::release
