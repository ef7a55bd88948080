#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/test_kill.h"

namespace quor::platform {

namespace {

struct KillPoint {
    std::string part;
    long occurrence = 1;
};

std::optional<KillPoint> killPointFromEnvironment() {
    const char* value = std::getenv("QUOR_TEST_KILL_AFTER");
    if (!value || !*value) return std::nullopt;
    std::string text = value;
    KillPoint point{text};
    if (const auto hash = text.rfind('#'); hash != std::string::npos) {
        point.part = text.substr(0, hash);
        point.occurrence = std::strtol(text.c_str() + hash + 1, nullptr, 10);
    }
    return point;
}

}  // namespace

void killPointReached(std::string_view text) {
    static const std::optional<KillPoint> point = killPointFromEnvironment();
    static long seen = 0;
    if (!point || text.find(point->part) == std::string_view::npos) return;
    if (++seen != point->occurrence) return;
    ::kill(::getpid(), SIGKILL);
    // The first process of a process namespace ignores signals it has no handler for, its own
    // SIGKILL included: it ends the same way, without unwinding or flushing anything.
    ::_exit(128 + SIGKILL);
}

}  // namespace quor::platform
