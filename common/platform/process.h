#pragma once
// Child processes started with an argument vector (never through a shell). A child starts with
// standard input on /dev/null and no other descriptor of ours than standard output and error.
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quor::platform {

struct ProcessResult {
    bool started = false;   // false: the program could not be started (errorText says why)
    int exitCode = -1;      // valid when exited normally
    int signal = 0;         // non-zero when killed by a signal
    bool timedOut = false;  // the time limit passed and the program was ended
    std::string errorText;
};

struct ProcessOptions {
    std::map<std::string, std::string> extraEnv;  // added to the inherited environment
    std::optional<std::filesystem::path> workingDir;
    bool quiet = true;  // standard output and error go to /dev/null
    // Standard error goes to this file instead (created or emptied), for the caller to read.
    std::optional<std::filesystem::path> errorFile;
    // With errorFile: standard output goes to that file too (a tool that reports its failures
    // on either).
    bool outputToErrorFile = false;
    // runAndWait only: past this the program and every process it started are asked to end
    // (SIGTERM), and killed when still running a few seconds later. Empty: no limit.
    std::optional<std::chrono::milliseconds> timeLimit;
};

// Runs argv[0] with the arguments and waits for it to end.
ProcessResult runAndWait(const std::vector<std::string>& argv, const ProcessOptions& options = {});
// Starts argv[0] detached and returns at once; false when it could not be started.
bool startDetached(const std::vector<std::string>& argv, const ProcessOptions& options = {});

}  // namespace quor::platform
