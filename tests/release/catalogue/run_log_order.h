#pragma once
// A check of a run log: the expected lines appear in it in order (other lines may come between).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quor::test {

// Reports the first expected line that is missing or out of order.
inline ::testing::AssertionResult containsInOrder(const std::vector<std::string>& log,
                                                  const std::vector<std::string>& expected) {
    auto from = log.begin();
    for (const auto& line : expected) {
        const auto found = std::find(from, log.end(), line);
        if (found == log.end())
            return ::testing::AssertionFailure() << "missing, or out of order: \"" << line << "\"";
        from = found + 1;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace quor::test
