#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/process_list.h"

namespace fs = std::filesystem;

namespace quor::platform {
namespace {

// The executable path, or the command name when the link cannot be read (another user's
// process, a kernel thread). Empty when the process has ended meanwhile.
std::string executableOf(const fs::path& procDir) {
    std::error_code ec;
    std::string exe = fs::read_symlink(procDir / "exe", ec).string();
    if (!ec) {
        // A program whose file was replaced (by an update) still counts as that program.
        constexpr std::string_view kDeleted = " (deleted)";
        if (exe.ends_with(kDeleted)) exe.resize(exe.size() - kDeleted.size());
        return exe;
    }
    std::string name;
    std::ifstream comm(procDir / "comm");
    std::getline(comm, name);
    return name;
}

}  // namespace

std::vector<ProcessEntry> SystemProcessList::snapshot() {
    std::vector<ProcessEntry> processes;
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        pid_t pid = 0;
        auto [rest, err] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (err != std::errc() || rest != name.data() + name.size()) continue;
        std::string executable = executableOf(it->path());
        if (!executable.empty()) processes.push_back({pid, std::move(executable)});
    }
    return processes;
}

namespace {

// kill() with 0 or a negative pid would signal whole process groups, or every process.
bool signalProcess(pid_t pid, int signal) {
    return pid > 0 && ::kill(pid, signal) == 0;
}

// True when the process has ended: gone, or a zombie its parent has not reaped yet.
bool hasEnded(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const auto close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) return true;
    const char state = line[close + 2];
    return state == 'Z' || state == 'X';
}

}  // namespace

bool SystemProcessList::askToEnd(pid_t pid) {
    return signalProcess(pid, SIGTERM);
}

bool SystemProcessList::terminate(pid_t pid) {
    return signalProcess(pid, SIGKILL);
}

std::vector<pid_t> SystemProcessList::waitForEnd(const std::vector<pid_t>& pids,
                                                 std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    // A process descriptor becomes readable when its process ends (zombie or not); where the
    // kernel has none, the process's state is looked at every few milliseconds.
    struct Watched {
        pid_t pid;
        int fd;
    };
    std::vector<Watched> watched;
    for (pid_t pid : pids)
        watched.push_back({pid, static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))});
    std::vector<pid_t> running;
    for (;;) {
        running.clear();
        std::vector<pollfd> descriptors;
        bool polling = false;
        for (const Watched& w : watched) {
            pollfd probe{w.fd, POLLIN, 0};
            const bool ended = w.fd >= 0 ? ::poll(&probe, 1, 0) != 0 : hasEnded(w.pid);
            if (ended) continue;
            running.push_back(w.pid);
            if (w.fd >= 0)
                descriptors.push_back(probe);
            else
                polling = true;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (running.empty() || left.count() <= 0) break;
        if (polling)
            std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(20)));
        else
            ::poll(descriptors.data(), descriptors.size(),
                   static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
    }
    for (const Watched& w : watched)
        if (w.fd >= 0) ::close(w.fd);
    return running;
}

pid_t currentProcessId() {
    return ::getpid();
}

}  // namespace quor::platform
