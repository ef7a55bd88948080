#pragma once
// How long a run's pauses (a moment for the operator to read the log between stages) last: as
// given, or not at all where the environment sets QUOR_RUN_PAUSES=0 (the tests' whole updates).
#include <chrono>

namespace quor::release {

std::chrono::milliseconds pauseLength(std::chrono::milliseconds given);

}  // namespace quor::release
