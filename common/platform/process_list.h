#pragma once
// The processes of the machine (read from /proc on Linux) and their termination.
#include <sys/types.h>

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
    // Ends the process at once (SIGKILL); false when it could not be signalled.
    virtual bool terminate(pid_t pid) = 0;
};

// The id of the running process.
pid_t currentProcessId();

// The real list of this machine.
class SystemProcessList : public ProcessList {
public:
    std::vector<ProcessEntry> snapshot() override;
    bool terminate(pid_t pid) override;
};

}  // namespace quor::platform
