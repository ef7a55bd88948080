#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>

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

bool SystemProcessList::terminate(pid_t pid) {
    // kill() with 0 or a negative pid would signal whole process groups, or every process.
    return pid > 0 && ::kill(pid, SIGKILL) == 0;
}

pid_t currentProcessId() {
    return ::getpid();
}

}  // namespace quor::platform
