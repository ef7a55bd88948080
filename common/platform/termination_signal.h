#pragma once
// Ends a program cleanly on SIGTERM, SIGINT and SIGHUP, at any moment. While the object lives,
// the first such signal calls onSignal on a waiting thread of the object's own (the signal
// handler itself only writes to a pipe and keeps errno, since any thread may receive the
// signal, the database client's own threads too). When the program is still running `grace`
// after the signal, the folders registered with RemovedOnTermination are removed and the program
// ends at once with `exitCode`: a wait for a server that does not answer cannot keep it alive.
// The handlers in place before come back when the object ends.
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace quor::platform {

class TerminationSignalWatch {
public:
    TerminationSignalWatch(std::function<void()> onSignal, int exitCode,
                           std::chrono::milliseconds grace = std::chrono::seconds(3));
    ~TerminationSignalWatch();
    TerminationSignalWatch(const TerminationSignalWatch&) = delete;
    TerminationSignalWatch& operator=(const TerminationSignalWatch&) = delete;

private:
    int pipe_[2] = {-1, -1};
    struct sigaction previous_[3]{};
    std::thread waiter_;
};

// A folder of scratch data that must not outlive the program: removed with its contents when
// the object ends, at exit() and when a termination signal ends the program.
class RemovedOnTermination {
public:
    explicit RemovedOnTermination(std::filesystem::path folder);
    ~RemovedOnTermination();
    RemovedOnTermination(const RemovedOnTermination&) = delete;
    RemovedOnTermination& operator=(const RemovedOnTermination&) = delete;
    const std::filesystem::path& path() const { return folder_; }

private:
    std::filesystem::path folder_;
};

// Removes every registered folder now (before the program is ended without unwinding).
void removeRegisteredFolders();

}  // namespace quor::platform
