#pragma once
// The processes of the machine (read from /proc on Linux) and how they are ended.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace quor::platform {

struct ProcessEntry {
    pid_t pid = 0;
    std::string executable;  // full path of the executable, or the command name when unknown
};

class ProcessList {
public:
    virtual ~ProcessList() = default;
    virtual std::vector<ProcessEntry> snapshot() = 0;
    // Asks the process to end (SIGTERM); false when it could not be signalled.
    virtual bool askToEnd(pid_t pid) = 0;
    // Ends the process at once (SIGKILL); false when it could not be signalled.
    virtual bool terminate(pid_t pid) = 0;
    // Waits until every process of `pids` has ended or `limit` has passed; returns those still
    // running, in their order.
    virtual std::vector<pid_t> waitForEnd(const std::vector<pid_t>& pids,
                                          std::chrono::milliseconds limit) = 0;
};

// The id of the running process.
pid_t currentProcessId();

// The real list of this machine.
class SystemProcessList : public ProcessList {
public:
    std::vector<ProcessEntry> snapshot() override;
    bool askToEnd(pid_t pid) override;
    bool terminate(pid_t pid) override;
    std::vector<pid_t> waitForEnd(const std::vector<pid_t>& pids,
                                  std::chrono::milliseconds limit) override;
};

}  // namespace quor::platform
