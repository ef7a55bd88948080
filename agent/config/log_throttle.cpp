/*
 * Decides which lines to write for each logged message. A line that is not an error first gets the
 * pending repeat counts through flushPending, which then forgets every tracked error, and then
 * passes through. A new error is written and tracked, and forgetOldest evicts the least recently
 * seen error when kTrackedErrors are already held. A repeat only raises a count, which summary
 * reports once a calm interval has passed since the last written line.
 */
#include "config/log_throttle.h"

#include <fmt/format.h>

#include <algorithm>

#include "config/extra_controller.h"

namespace quor::agent {

std::string LogThrottle::summary(const std::string& message, long repeats, LocalDateTime since) {
    return fmt::format("Mensagem repetida {} {} desde {}: {}", repeats,
                       repeats == 1 ? "vez" : "vezes", formatLogMoment(since), message);
}

std::vector<std::string> LogThrottle::admit(const std::string& message, LocalDateTime now) {
    std::vector<std::string> out;
    if (!isError(message)) {
        flushPending(out);
        out.push_back(message);
        return out;
    }
    auto found = errors_.find(message);
    if (found == errors_.end()) {
        if (errors_.size() >= kTrackedErrors) forgetOldest(out);
        // counted starts at 0 and lastWritten at now, so a repeat within 15 minutes is only
        // counted. order_ rises on each error admitted, so lastSeenOrder ranks how recently each
        // error was seen.
        errors_[message] = Seen{now, now, 0, ++order_};
        out.push_back(message);
        return out;
    }
    Seen& seen = found->second;
    seen.lastSeenOrder = ++order_;
    if (seen.counted == 0) seen.firstCounted = now;
    ++seen.counted;
    // A clock set back counts as a calm interval passed.
    if (now - seen.lastWritten >= kCalmInterval || now < seen.lastWritten) {
        // Example: the error is written at 10:00 and repeats each minute from 10:01. At 10:15
        // fifteen repeats are counted, so the line says 15 vezes desde 10:01, and the count
        // restarts.
        out.push_back(summary(message, seen.counted, seen.firstCounted));
        seen.lastWritten = now;
        seen.counted = 0;
    }
    return out;
}

void LogThrottle::flushPending(std::vector<std::string>& out) {
    for (auto& [message, seen] : errors_) {
        if (seen.counted > 0) out.push_back(summary(message, seen.counted, seen.firstCounted));
    }
    // After another kind of line, an error that comes back is news again.
    errors_.clear();
}

void LogThrottle::forgetOldest(std::vector<std::string>& out) {
    const auto oldest = std::min_element(errors_.begin(), errors_.end(), [](auto& a, auto& b) {
        return a.second.lastSeenOrder < b.second.lastSeenOrder;
    });
    if (oldest->second.counted > 0)
        out.push_back(summary(oldest->first, oldest->second.counted, oldest->second.firstCounted));
    errors_.erase(oldest);
}

}  // namespace quor::agent
