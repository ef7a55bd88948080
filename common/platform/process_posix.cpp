#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>

#include "platform/process.h"

extern char** environ;

namespace quor::platform {
namespace {

// Everything posix_spawnp needs, prepared before any fork so that a forked child only has to
// call posix_spawnp (no allocation after fork in a threaded program).
class Spawn {
public:
    Spawn(const std::vector<std::string>& argv, const ProcessOptions& options, bool detached) {
        for (const auto& arg : argv) argv_.push_back(const_cast<char*>(arg.c_str()));
        argv_.push_back(nullptr);
        for (char** entry = environ; *entry; ++entry) {
            std::string_view text(*entry);
            if (!options.extraEnv.contains(std::string(text.substr(0, text.find('='))))) {
                env_.emplace_back(text);
            }
        }
        for (const auto& [name, value] : options.extraEnv) env_.push_back(name + "=" + value);
        for (auto& entry : env_) envp_.push_back(entry.data());
        envp_.push_back(nullptr);

        posix_spawn_file_actions_init(&actions_);
        if (options.workingDir) {
            posix_spawn_file_actions_addchdir_np(&actions_, options.workingDir->c_str());
        }
        // A detached program outlives us and must not read our terminal.
        if (detached) posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
        if (options.quiet) {
            posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_adddup2(&actions_, 1, 2);
        }

        // The child starts with default signal handling and nothing blocked, whatever we use.
        posix_spawnattr_init(&attr_);
        sigset_t all, none;
        sigfillset(&all);
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attr_, &all);
        posix_spawnattr_setsigmask(&attr_, &none);
        short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
        if (detached) flags |= POSIX_SPAWN_SETSID;
        posix_spawnattr_setflags(&attr_, flags);
    }

    ~Spawn() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attr_);
    }

    Spawn(const Spawn&) = delete;
    Spawn& operator=(const Spawn&) = delete;

    // 0 or the errno value of the failure (a missing program, a missing working folder...).
    int start(pid_t* pid) {
        return posix_spawnp(pid, argv_[0], &actions_, &attr_, argv_.data(), envp_.data());
    }

private:
    std::vector<char*> argv_;
    std::vector<std::string> env_;
    std::vector<char*> envp_;
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attr_;
};

int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::string startError(const std::string& program, int err) {
    return "Cannot start " + program + ": " + std::generic_category().message(err);
}

}  // namespace

ProcessResult runAndWait(const std::vector<std::string>& argv, const ProcessOptions& options) {
    ProcessResult result;
    if (argv.empty()) {
        result.errorText = "No program to start";
        return result;
    }
    Spawn spawn(argv, options, false);
    pid_t pid = 0;
    if (int err = spawn.start(&pid)) {
        result.errorText = startError(argv[0], err);
        return result;
    }
    result.started = true;
    const int status = waitFor(pid);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

bool startDetached(const std::vector<std::string>& argv, const ProcessOptions& options) {
    if (argv.empty()) return false;
    Spawn spawn(argv, options, true);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    // The intermediate child starts the program and exits at once, so that the program is
    // adopted by init and never becomes our zombie.
    const pid_t middle = ::fork();
    if (middle == 0) {
        pid_t pid = 0;
        const int err = spawn.start(&pid);
        (void)!::write(pipeFds[1], &err, sizeof err);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    int err = -1;
    if (middle > 0) {
        while (::read(pipeFds[0], &err, sizeof err) < 0 && errno == EINTR) {
        }
        waitFor(middle);
    }
    ::close(pipeFds[0]);
    return err == 0;
}

}  // namespace quor::platform
