#pragma once
// Runs the built Release program as a child process and captures what it prints.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/build_paths.h"
#include "support/processes_under.h"
#include "support/temp_dir.h"

extern char** environ;

namespace quor::release::test {

struct Captured {
    int exitCode = -1;
    // With runRelease's `killWhen`: how long the program took to end once it was signalled.
    std::chrono::milliseconds endedAfter{0};
    std::string out;
    std::string err;

    // Standard output split at '\n' (the last, empty piece after the final '\n' dropped).
    std::vector<std::string> outLines() const { return split(out); }
    std::vector<std::string> errLines() const { return split(err); }

    static std::vector<std::string> split(const std::string& text) {
        std::vector<std::string> lines;
        std::string line;
        std::istringstream in(text);
        while (std::getline(in, line)) lines.push_back(line);
        return lines;
    }
};

inline std::string releaseBinary() {
    return (quor::test::binaryDir() / "release/Release").string();
}

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a run left running from its installation (the PIX service it starts) ends with it.
inline void endWhatTheRunStarted(const std::vector<std::string>& args) {
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--install-dir") quor::test::endProcessesUnder(args[i + 1]);
}

// Starts Release with `args` and the standard streams `actions` set up; its home is `home`.
inline pid_t spawnRelease(const std::vector<std::string>& args, posix_spawn_file_actions_t& actions,
                          const std::filesystem::path& home) {
    // An update stops only the programs of its own installation, but clears the desktop's
    // shortcuts: the child gets a home folder of its own, so it touches nothing outside the test.
    std::vector<std::string> argv{releaseBinary()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string_view v(*e);
        if (!v.starts_with("HOME=") && !v.starts_with("XDG_")) env.emplace_back(v);
    }
    env.push_back("HOME=" + home.string());
    std::vector<char*> cenv;
    for (auto& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
    return pid;
}

// With `killWhen`, the program gets `signal` (SIGKILL) as soon as its standard output holds that
// text, or, given `instead`, that is called there and the program left to end by itself.
inline Captured runRelease(const std::vector<std::string>& args, const std::string& killWhen = {},
                           const std::function<void()>& instead = {}, int signal = SIGKILL) {
    quor::test::TempDir dir;
    const std::string outFile = (dir / "out").string(), errFile = (dir / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    const pid_t pid = spawnRelease(args, actions, dir.path());
    int status = 0;
    auto signalled = std::chrono::steady_clock::now();
    if (!killWhen.empty()) {
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (slurp(outFile).find(killWhen) != std::string::npos) {
                signalled = std::chrono::steady_clock::now();
                if (instead)
                    instead();
                else
                    kill(pid, signal);
                break;
            }
            usleep(2000);
        }
    }
    waitpid(pid, &status, 0);
    Captured c;
    c.endedAfter = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - signalled);
    endWhatTheRunStarted(args);
    c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    c.out = slurp(outFile);
    c.err = slurp(errFile);
    return c;
}

// Release with its standard error on a pseudo-terminal `columns` wide, in raw mode (so what it
// writes arrives byte for byte: "\n" is not turned into "\r\n"), standard output in a file.
inline Captured runReleaseOnTerminal(const std::vector<std::string>& args, int columns = 100) {
    quor::test::TempDir dir;
    const std::string outFile = (dir / "out").string();
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        throw std::runtime_error("no pseudo-terminal");
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = 40;
    ioctl(slave, TIOCSWINSZ, &size);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, slave, 2);
    const pid_t pid = spawnRelease(args, actions, dir.path());
    close(slave);
    // The terminal is read while the program runs: a full terminal buffer would stop it.
    Captured c;
    char buffer[4096];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) {
                c.err.append(buffer, static_cast<size_t>(n));
                continue;
            }
            break;  // EIO: every writer has closed the terminal
        }
    }
    close(master);
    int status = 0;
    waitpid(pid, &status, 0);
    endWhatTheRunStarted(args);
    c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    c.out = slurp(outFile);
    return c;
}

}  // namespace quor::release::test
