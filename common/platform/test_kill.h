#pragma once
// A test seam for crash tests: a program asks here whether a named point has been reached and,
// when the environment variable QUOR_TEST_KILL_AFTER names it, the process dies at once by
// SIGKILL, as a run killed by the operator or the system would.
#include <string_view>

namespace quor::platform {

// Called after each unit of work described by `text`. QUOR_TEST_KILL_AFTER="part#n" kills the
// process after the n-th call whose text contains `part` ("#n" left out: the first). Without
// the variable, nothing happens.
void killPointReached(std::string_view text);

}  // namespace quor::platform
