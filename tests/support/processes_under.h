#pragma once
// Ending what a test's own installation left running (the PIX service an update starts): every
// process whose executable lies under a folder the test created, by its pid.
#include <signal.h>

#include <filesystem>
#include <string>

#include "platform/process_list.h"

namespace quor::test {

inline void endProcessesUnder(const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder, ec);
    if (ec || root.empty() || root == root.root_path()) return;
    const std::string prefix = root.string() + "/";
    platform::SystemProcessList machine;
    for (const auto& process : machine.snapshot())
        if (process.executable.rfind(prefix, 0) == 0 && process.pid != ::getpid())
            machine.terminate(process.pid);
}

}  // namespace quor::test
