#pragma once
// An operator that records what a run shows: the run log, the progress texts and the message
// boxes; pauses take no time.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "plumbing/operator.h"

namespace quor::test {

class RecordingOperator : public release::Operator {
public:
    void logLine(const std::string& line) override { lines.push_back(line); }
    void progress(const std::string& text) override { progressTexts.push_back(text); }
    void messageBox(const release::MessageBoxRequest& request) override {
        boxes.push_back(request);
    }
    void pause(std::chrono::milliseconds) override {}

    // The run-log lines written since the last call (and forgets them).
    std::vector<std::string> takeLines() { return std::exchange(lines, {}); }
    // The run-log lines that start with `prefix`, in order.
    std::vector<std::string> linesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) found.push_back(l);
        return found;
    }

    std::vector<std::string> lines;
    std::vector<std::string> progressTexts;
    std::vector<release::MessageBoxRequest> boxes;
};

}  // namespace quor::test
