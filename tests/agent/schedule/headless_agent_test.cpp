/*
 * Drives HeadlessAgent through simulated days with the fake schedule actions. Each test checks the
 * journal of what the actions were asked, the text sent to the output and error streams, and how
 * often the error callback ran. Every test builds a Headless fixture, calls start(), then advances
 * the TimerQueue with runUntil. The configuration the fake loads points the agent's log at a
 * temporary folder, and the fixture clears it again when it ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "agent/schedule/schedule_fakes.h"
#include "config/configuracao.h"
#include "config/extra_controller.h"
#include "schedule/run_headless.h"
#include "support/temp_dir.h"

namespace quor::agent::schedule {
namespace {

using namespace simulation;
using namespace ::testing;

// Sets a configuration whose log folder exists, as the real configuration load would.
class ConfiguredActions : public FakeActions {
public:
    ConfiguredActions(SimulatedDays& days, Journal& journal, const std::filesystem::path& dir)
        : FakeActions(days, journal), dir_(dir) {}
    // Runs the base fake first, which journals the read and throws when configurationFails is set.
    // Only a read that succeeds installs a configuration, so a failing read leaves none in place.
    void loadConfiguration() override {
        FakeActions::loadConfiguration();
        auto configuracao = std::make_shared<TConfiguracaoVO>();
        configuracao->FPathExecutavel = dir_.string() + "/";
        configuracao->FCaminhoServidor = configuracao->FPathExecutavel;
        configuracao->FNomeArquivoLog = "BackupRetagurda";
        setConfiguracao(configuracao);
    }

private:
    std::filesystem::path dir_;
};

// Members initialise in declaration order, and the order matters: dir comes before actions, which
// takes its path, and days, actions and the streams come before agent, which holds references to
// them.
struct Headless {
    Headless() { std::filesystem::create_directories(dir.path() / "R2"); }
    // Clears the process-wide configuration that loadConfiguration installed, so it does not
    // outlive the temporary folder it points into or carry over into the next test.
    ~Headless() { setConfiguracao(nullptr); }
    test::TempDir dir;
    SimulatedDays days{at(1, 8, 0)};
    Journal journal;
    ConfiguredActions actions{days, journal, dir.path()};
    std::ostringstream out;
    std::ostringstream err;
    int errors = 0;
    // The last argument counts calls of the error callback. The tests expect it to stay at zero
    // even when configuration or archive steps fail, because those failures are written to err
    // only.
    HeadlessAgent agent{actions, days.queue, days.clock(), out, err, [this] { ++errors; }};
};

TEST(HeadlessAgent, runs_the_schedule_and_writes_log_lines_and_balloons_to_its_output) {
    Headless h;
    h.agent.start();
    // Starting at 08:00 and running to 11:01 covers the start-up backup, 30 seconds after start,
    // and the 11:00 slot's backup at 11:00:30.
    h.days.runUntil(at(1, 11, 1));
    // The thread is joined before the output is read, and the regex anchors the line at the end of
    // out. So a log line written from another thread must have reached the output by the time
    // GravaLog returns.
    std::thread backupThread([] { TExtraController::GravaLog("backup concluido!"); });
    backupThread.join();
    EXPECT_THAT(h.journal.only("backup"),
                ElementsAre("d1 08:00:30 backup 1", "d1 11:00:30 backup 2"));
    const std::string out = h.out.str();
    EXPECT_THAT(out,
                HasSubstr("Mercado Sol - CNPJ: 12345678000199   Razão social:Mercado Sol Ltda\n"));
    EXPECT_THAT(out,
                HasSubstr("Backup Integração: Backup abertura da windows iniciado com sucesso.\n"));
    EXPECT_THAT(out, HasSubstr("Backup Integração: Backup das 11:00 iniciado com sucesso.\n"));
    EXPECT_THAT(out, ContainsRegex(" - backup concluido!\n$"));
    EXPECT_EQ(h.errors, 0);
    EXPECT_FALSE(h.agent.failed());
}

// A database below the build that adds PARAMETROS.ENVIO_XML fails the archive's period check
// ("Column unknown ENVIO_XML"): the backups go on and the archive is tried again after the next
// window's backup, until it works.
TEST(HeadlessAgent, a_failed_monthly_archive_is_written_backed_up_around_and_retried) {
    Headless h;
    h.actions.archiveCheckFails = true;
    h.agent.start();
    // Up to 12:00, the check runs before backup 1 at start-up and again after backup 2 at
    // 11:00:30. Both checks throw, so the archive stays pending.
    h.days.runUntil(at(1, 12, 0));
    EXPECT_THAT(h.journal.only({"backup", "archive"}),
                ElementsAre("d1 08:00:30 archive check", "d1 08:00:30 backup 1",
                            "d1 11:00:30 backup 2", "d1 11:00:30 archive check"));
    EXPECT_TRUE(h.agent.schedule().archivePending());
    EXPECT_THAT(h.err.str(), HasSubstr("Arquivo mensal dos XMLs não gerado; nova tentativa após o "
                                       "próximo backup dos horários. Erro: check failed\n"));

    h.actions.archiveCheckFails = false;
    // With the check passing, the retry after backup 3 at 16:00:30 checks, builds and records the
    // archive. Every archive attempt, failed or not, ends with a disconnect.
    h.days.runUntil(at(1, 17, 0));
    EXPECT_THAT(h.journal.events({"backup", "archive", "disconnect"}),
                ElementsAre("archive check", "disconnect", "backup 1", "backup 2", "archive check",
                            "disconnect", "backup 3", "archive check", "archive build",
                            "archive record", "disconnect"));
    EXPECT_FALSE(h.agent.schedule().archivePending());
    EXPECT_EQ(h.errors, 0);
    EXPECT_FALSE(h.agent.failed());
}

TEST(HeadlessAgent, an_unreadable_configuration_is_read_again_every_five_minutes) {
    Headless h;
    h.actions.configurationFails = true;
    h.agent.start();
    // 08:12 is long enough for three reads five minutes apart, starting at 08:00:30.
    h.days.runUntil(at(1, 8, 12));
    EXPECT_THAT(h.journal.only("configuration"),
                ElementsAre("d1 08:00:30 configuration", "d1 08:05:30 configuration",
                            "d1 08:10:30 configuration"));
    EXPECT_TRUE(h.journal.only("backup").empty());
    EXPECT_THAT(h.err.str(),
                HasSubstr("Configuração não lida; nova tentativa em 5 minutos. Erro: config "
                          "unreadable\n"));

    h.actions.configurationFails = false;
    h.days.runUntil(at(1, 8, 20));
    // The read that succeeds at 08:15:30 lets the start-up backup run at that same instant. None
    // ran while the configuration failed.
    EXPECT_THAT(h.journal.only("backup"), ElementsAre("d1 08:15:30 backup 1"));
    EXPECT_EQ(h.errors, 0);
}

}  // namespace
}  // namespace quor::agent::schedule
