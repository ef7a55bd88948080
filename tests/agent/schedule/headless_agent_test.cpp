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

struct Headless {
    Headless() { std::filesystem::create_directories(dir.path() / "R2"); }
    ~Headless() { setConfiguracao(nullptr); }
    test::TempDir dir;
    SimulatedDays days{at(1, 8, 0)};
    Journal journal;
    ConfiguredActions actions{days, journal, dir.path()};
    std::ostringstream out;
    std::ostringstream err;
    int errors = 0;
    HeadlessAgent agent{actions, days.queue, days.clock(), out, err, [this] { ++errors; }};
};

TEST(HeadlessAgent, runs_the_schedule_and_writes_log_lines_and_balloons_to_its_output) {
    Headless h;
    h.agent.start();
    h.days.runUntil(at(1, 11, 1));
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

TEST(HeadlessAgent, an_error_in_the_start_up_sequence_is_written_and_ends_the_run) {
    Headless h;
    h.actions.archiveCheckFails = true;
    h.agent.start();
    h.days.runUntil(at(1, 9, 0));
    EXPECT_EQ(h.errors, 1);
    EXPECT_TRUE(h.agent.failed());
    EXPECT_THAT(h.err.str(), EndsWith("check failed\n"));
    EXPECT_TRUE(h.journal.only("backup").empty());
}

}  // namespace
}  // namespace quor::agent::schedule
