#pragma once
// An operator for the loader benchmarks: it only counts the run-log lines a load writes.
#include <chrono>
#include <string>

#include "plumbing/operator.h"

namespace quor::bench {

// An operator that only counts the run-log lines a load writes.
class CountingOperator : public release::Operator {
public:
    void logLine(const std::string&) override { ++lines; }
    void progress(const std::string&) override {}
    void messageBox(const release::MessageBoxRequest&) override {}
    void pause(std::chrono::milliseconds) override {}
    long long lines = 0;
};

}  // namespace quor::bench
