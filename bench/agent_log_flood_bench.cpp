// The headless agent on its real actions while the database cannot be reached: the issuer is
// retried every second, 86,400 failed connections a simulated day. Prints, hour by hour, the
// agent's resident memory and the size of its monthly log, and the ratio of the memory at the end
// to the memory after the first hour (target <= 1.10: flat; the log stays a few KB).
//   agent_log_flood_bench [simulated hours, default 24]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "config/clock.h"
#include "config/extra_controller.h"
#include "platform/ini_file.h"
#include "schedule/agent_actions.h"
#include "schedule/run_headless.h"
#include "support/tcp_proxy.h"
#include "support/temp_dir.h"
#include "support/test_database.h"

namespace fs = std::filesystem;
using namespace quor;

namespace {

long residentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::atol(line.c_str() + 6);
    return 0;
}

// Counts what the agent writes to its outputs without keeping it.
class CountingBuffer : public std::streambuf {
public:
    long lines = 0;

protected:
    int overflow(int c) override {
        if (c == '\n') ++lines;
        return c;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int hours = argc > 1 ? std::atoi(argv[1]) : 24;
    test::TempDir root;
    const fs::path agentDir = root / "QUOR";
    fs::create_directories(agentDir / "R2");
    // A server that refuses every connection, as one that is down does.
    test::TcpProxy proxy(test::testDbHost(), std::stoi(test::testDbPort()));
    platform::IniFile ini(agentDir / "Conexao.ini");
    ini.write("CONEXAO", "IP_SERVIDOR", "127.0.0.1");
    ini.write("CONEXAO", "RETAGUARDA", (agentDir / "Quor.fdb").string());
    ini.write("CONEXAO", "PORTA", std::to_string(proxy.port()));
    ini.save();
    proxy.cut();

    const auto start = agent::makeDateTime(2025, 3, 1, 0, 0, 0);
    auto clock = std::make_shared<agent::TestClock>(start);
    agent::setAgentClock(clock);
    agent::schedule::TimerQueue queue;
    queue.setTimeListener([&](auto elapsed) { clock->set(start + elapsed); });
    agent::schedule::AgentActions actions(agentDir);
    CountingBuffer outBuffer, errBuffer;
    std::ostream out(&outBuffer), err(&errBuffer);
    agent::schedule::HeadlessAgent headless(actions, queue, agent::schedule::agentTimeOfDay, out,
                                            err, [] {});
    headless.start();

    const fs::path log = agentDir / "R2" / "BackupRetagurda_03_2025.log";
    long firstHourKb = 0, lastKb = 0;
    std::printf("hour  RSS (KB)  log (bytes)  output lines\n");
    for (int hour = 1; hour <= hours; ++hour) {
        queue.advance(std::chrono::hours(1));
        lastKb = residentKb();
        if (hour == 1) firstHourKb = lastKb;
        std::printf("%4d  %8ld  %11ju  %12ld\n", hour, lastKb,
                    static_cast<uintmax_t>(fs::file_size(log)), outBuffer.lines + errBuffer.lines);
        std::fflush(stdout);
    }
    agent::setAgentClock(nullptr);
    std::printf("failed connections: %d\n", hours * 3600);
    std::printf("RSS ratio end/first hour: %.3f (target <= 1.10)\n",
                static_cast<double>(lastKb) / static_cast<double>(firstHourKb));
    return 0;
}
