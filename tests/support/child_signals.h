#pragma once
// Signalling a child process of the test and timing how it ends.
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace quor::test {

// True once the child `pid` has a handler of its own for `signal` (its /proc status lists it as
// caught); false when it has not within `limit` or has ended.
inline bool waitUntilCatching(pid_t pid, int signal,
                              std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigCgt:", 0) != 0) continue;
            const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            if (caught & (1ULL << (signal - 1))) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// How the child ended: its exit code, or 128 + the signal that killed it; empty when it still
// runs after `limit` (then it is killed and reaped).
inline std::optional<int> exitWithin(pid_t pid, std::chrono::milliseconds limit) {
    // The child's end is an event on its process descriptor: wait for it, bounded by `limit`.
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    pollfd ended{fd, POLLIN, 0};
    const bool inTime = fd >= 0 && ::poll(&ended, 1, static_cast<int>(limit.count())) == 1;
    if (fd >= 0) ::close(fd);
    int status = 0;
    if (!inTime && ::waitpid(pid, &status, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return std::nullopt;
    }
    if (inTime) ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace quor::test
