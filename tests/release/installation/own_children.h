#pragma once
// Programs the tests start and stop themselves: copies of the system's sleep under the suite's
// executable names, and a process list that shows the real /proc entries of those children
// only, so a test can never reach a process it did not start.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/process_list.h"
#include "support/temp_dir.h"

extern char** environ;

namespace quor::test {

class OwnChildren {
public:
    ~OwnChildren() {
        for (pid_t pid : running_) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    // Starts a child whose executable file is named `name` (a copy of sleep), in a new folder
    // under `folder` (by default a folder of the test's own).
    pid_t start(const std::string& name, const std::filesystem::path& folder = {}) {
        const std::filesystem::path exe =
            (folder.empty() ? dir_.path() : folder) / std::to_string(started_++) / name;
        std::filesystem::create_directories(exe.parent_path());
        std::filesystem::copy_file("/bin/sleep", exe);
        std::string path = exe.string(), seconds = "600";
        char* argv[] = {path.data(), seconds.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0)
            throw std::runtime_error("cannot start " + path);
        running_.insert(pid);
        return pid;
    }

    // Ends the child with SIGTERM and reaps it; returns the signal that ended it. A child the
    // code under test has already killed answers SIGKILL, one it left alone SIGTERM.
    int endSignal(pid_t pid) {
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        running_.erase(pid);
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

    // The signal that had ended the child before this call; 0 when it was still running (it is
    // ended now). Reaps it either way.
    int stoppedBy(pid_t pid) {
        int status = 0;
        const bool ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        running_.erase(pid);
        return ended && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

    bool contains(pid_t pid) const { return running_.contains(pid); }

private:
    TempDir dir_;
    std::set<pid_t> running_;
    int started_ = 0;
};

// The real process list, narrowed to the test's own children, counting what it is asked.
class OwnProcessList : public platform::ProcessList {
public:
    explicit OwnProcessList(OwnChildren& children) : children_(children) {}

    std::vector<platform::ProcessEntry> snapshot() override {
        ++snapshots;
        std::vector<platform::ProcessEntry> own;
        for (auto& entry : system_.snapshot())
            if (children_.contains(entry.pid)) own.push_back(entry);
        own.insert(own.end(), extra.begin(), extra.end());
        return own;
    }

    bool askToEnd(pid_t pid) override {
        asked.push_back(pid);
        if (pid == failOn) throw std::runtime_error("refused");
        // Anything else would be a process this test did not start.
        return children_.contains(pid) && system_.askToEnd(pid);
    }

    bool terminate(pid_t pid) override {
        terminated.push_back(pid);
        if (pid == failOn) throw std::runtime_error("refused");
        return children_.contains(pid) && system_.terminate(pid);
    }

    std::vector<pid_t> waitForEnd(const std::vector<pid_t>& pids,
                                  std::chrono::milliseconds limit) override {
        return system_.waitForEnd(pids, limit);
    }

    // Entries added to every snapshot (never really terminated).
    std::vector<platform::ProcessEntry> extra;
    pid_t failOn = -1;
    int snapshots = 0;
    std::vector<pid_t> asked;
    std::vector<pid_t> terminated;

private:
    OwnChildren& children_;
    platform::SystemProcessList system_;
};

}  // namespace quor::test
