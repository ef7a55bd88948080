#pragma once
// A Firebird server of one test's own (scripts/firebird-server.sh in a temporary folder, on a
// port of its own), for tests that stop and restart it without touching the server the other
// tests share. Stopped by its pid when the object goes.
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>

#include "platform/process.h"
#include "support/build_paths.h"
#include "support/temp_dir.h"

namespace quor::test {

class OwnServer {
public:
    OwnServer() { start(); }
    ~OwnServer() { stop(); }
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    // Starts it again on the port it had when there was one (else the first free one). False
    // when it did not start.
    bool start() {
        std::vector<std::string> argv{"/usr/bin/env", "-u", "QUOR_TEST_DB_PORT"};
        if (!port_.empty()) argv.push_back("QUOR_TEST_DB_PORT=" + port_);
        argv.insert(argv.end(), {"bash", script(), "start", dir_.path().string()});
        platform::ProcessOptions options;
        options.timeLimit = std::chrono::seconds(60);
        if (platform::runAndWait(argv, options).exitCode != 0) return false;
        std::ifstream env(dir_ / "env.sh");
        const std::string text((std::istreambuf_iterator<char>(env)), {});
        std::smatch m;
        if (!std::regex_search(text, m, std::regex("QUOR_TEST_DB_PORT=([0-9]+)")))
            throw std::runtime_error("no port in " + (dir_ / "env.sh").string());
        port_ = m[1];
        return true;
    }
    void stop() {
        platform::ProcessOptions options;
        options.timeLimit = std::chrono::seconds(60);
        platform::runAndWait({"/usr/bin/bash", script(), "stop", dir_.path().string()}, options);
    }
    // Ends it at once (SIGKILL to its recorded pid), as a server that goes away mid-run, and
    // waits until it is gone.
    void kill() {
        std::ifstream in(dir_ / "firebird.pid");
        pid_t pid = 0;
        if (!(in >> pid) || pid <= 0) return;
        std::error_code ec;
        if (std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec) !=
            "/usr/sbin/firebird")
            return;
        ::kill(pid, SIGKILL);
        for (int i = 0; i < 1000 && ::kill(pid, 0) == 0; ++i) ::usleep(10000);
    }
    const std::string& port() const { return port_; }

private:
    static std::string script() {
        return (quor::test::sourceDir() / "scripts/firebird-server.sh").string();
    }

    TempDir dir_;
    std::string port_;
};

}  // namespace quor::test
