#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string_view>
#include <system_error>
#include <thread>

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
        // The child reads nothing of ours: a detached program outlives us, and one we wait for
        // must not take the terminal's input.
        posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
        if (options.quiet) {
            posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_adddup2(&actions_, 1, 2);
        }
        if (options.errorFile) {
            posix_spawn_file_actions_addopen(&actions_, 2, options.errorFile->c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
            if (options.outputToErrorFile) posix_spawn_file_actions_adddup2(&actions_, 2, 1);
        }
        // Nothing else we hold open reaches the child: not the database and lock files the
        // database client opened, not the run log, not our pipes.
        posix_spawn_file_actions_addclosefrom_np(&actions_, 3);

        // The child starts with default signal handling and nothing blocked, whatever we use.
        posix_spawnattr_init(&attr_);
        sigset_t all, none;
        sigfillset(&all);
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attr_, &all);
        posix_spawnattr_setsigmask(&attr_, &none);
        short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
        if (detached) flags |= POSIX_SPAWN_SETSID;
        // A program under a time limit leads a process group of its own, so that ending it also
        // ends whatever it started.
        if (!detached && options.timeLimit) {
            flags |= POSIX_SPAWN_SETPGROUP;
            posix_spawnattr_setpgroup(&attr_, 0);
        }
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

using Steady = std::chrono::steady_clock;

// Waits for the child until the deadline; true when it ended (status filled in). Sleeps on a
// process descriptor where the kernel has them, else polls.
bool waitUntil(pid_t pid, Steady::time_point deadline, int& status) {
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    bool ended = false;
    for (;;) {
        const pid_t reaped = ::waitpid(pid, &status, WNOHANG);
        if (reaped == pid || (reaped < 0 && errno != EINTR)) {
            ended = true;
            break;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Steady::now());
        if (left.count() <= 0) break;
        if (pidfd >= 0) {
            pollfd readable{pidfd, POLLIN, 0};
            ::poll(&readable, 1, static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
        } else {
            std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(50)));
        }
    }
    if (pidfd >= 0) ::close(pidfd);
    return ended;
}

// Ends a program that ran past its time limit: the polite request first, then the kill.
int endProcessGroup(pid_t pid) {
    constexpr std::chrono::seconds kGrace{5};
    ::kill(-pid, SIGTERM);
    int status = 0;
    if (waitUntil(pid, Steady::now() + kGrace, status)) {
        ::kill(-pid, SIGKILL);  // what the program started may still run
        return status;
    }
    ::kill(-pid, SIGKILL);
    return waitFor(pid);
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
    int status = 0;
    if (!options.timeLimit) {
        status = waitFor(pid);
    } else if (!waitUntil(pid, Steady::now() + *options.timeLimit, status)) {
        result.timedOut = true;
        status = endProcessGroup(pid);
    }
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
