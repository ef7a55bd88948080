// The headless agent left alone for a simulated day on its real actions, real database server
// and real backup tool: the schedule's timers on a queue driven by hand, the agent's clock
// following it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "agent/agent_fixture.h"
#include "jobs/backup_job.h"
#include "schedule/agent_actions.h"
#include "schedule/run_headless.h"
#include "support/tcp_proxy.h"
#include "zip/zip_archive.h"

namespace quor::agent {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::AgentInstallation;
using test::readAll;
using ::testing::HasSubstr;

struct Unattended {
    Unattended() {
        agent.createR2();
        const auto start = agent.clock().now();
        queue.setTimeListener([this, start](auto elapsed) { agent.clock().set(start + elapsed); });
    }
    size_t lines(const std::ostringstream& stream) const {
        const auto text = stream.str();
        return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    }
    fs::path logFile() const { return agent.r2() / "BackupRetagurda_03_2025.log"; }

    AgentInstallation agent;  // 10/03/2025 09:00
    schedule::AgentActions actions{agent.dir()};
    schedule::TimerQueue queue;
    std::ostringstream out, err;
    schedule::HeadlessAgent headless{actions, queue, schedule::agentTimeOfDay, out, err, [] {}};
};

// The issuer is retried every second: 10,800 failed connections in three hours. (The whole day,
// with the agent's memory, is bench/agent_log_flood_bench.cpp: a day takes minutes here.)
TEST(Unattended, hours_of_unreachable_database_keep_the_log_small) {
    Unattended u;
    quor::test::TcpProxy proxy(quor::test::testDbHost(), std::stoi(quor::test::testDbPort()));
    u.agent.writeIni("127.0.0.1", u.agent.installation().database.string(),
                     std::to_string(proxy.port()));
    proxy.cut();

    u.headless.start();
    u.queue.advance(3h);

    EXPECT_EQ(u.headless.schedule().stage(), schedule::BackupSchedule::Stage::WaitingForIssuer);
    const auto log = readAll(u.logFile());
    EXPECT_THAT(log, HasSubstr(" - ERRO: Erro ao consultar Emitente!\r\n"));
    // The first failure in full, then one summary per calm interval instead of a line a second.
    const auto summaries = [&log] {
        size_t count = 0;
        for (auto at = log.find(" - Mensagem repetida 900 vezes desde "); at != std::string::npos;
             at = log.find(" - Mensagem repetida 900 vezes desde ", at + 1))
            ++count;
        return count;
    }();
    EXPECT_GE(summaries, 11u);
    EXPECT_LE(summaries, 12u);
    EXPECT_LT(log.size(), 10'000u);
    EXPECT_LT(u.lines(u.out) + u.lines(u.err), 50u);
}

// R2 holds the log too: with it gone the agent goes on, and logs again once the next backup made
// it anew.
TEST(Unattended, the_schedule_survives_its_log_folder_disappearing_and_coming_back) {
    Unattended u;
    fs::create_symlink("/usr/bin/gbak", u.agent.dir() / "gbak");
    u.headless.start();
    u.queue.advance(1min);  // start-up sequence and backup "1"
    TBackupIntegraCorvaneController::aguardaBackups();
    ASSERT_THAT(readAll(u.logFile()), HasSubstr(" - backup concluido!\r\n"));

    fs::remove_all(u.agent.r2());
    u.queue.advance(2h + 5min);  // the 11:00 window's backup "2"
    TBackupIntegraCorvaneController::aguardaBackups();

    EXPECT_FALSE(u.headless.failed());
    EXPECT_EQ(zip::listZip(u.agent.r2() / "CopiaSeguranca_seg_Quor.zip").size(), 1u);
    const auto log = readAll(u.logFile());
    EXPECT_THAT(log, HasSubstr(" - backup concluido!\r\n"));
    EXPECT_THAT(log, ::testing::Not(HasSubstr("Iniciano geracao de backup: na inicializacao")));
    EXPECT_THAT(u.out.str(), HasSubstr("Backup das 11:00 iniciado com sucesso."));
}

}  // namespace
}  // namespace quor::agent
