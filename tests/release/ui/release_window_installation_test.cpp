// A click-through with the installation's own stages: the database copy through the server's
// backup service, the deploy stage and the alignment, as an operator sees them on the window.
// Set QUOR_RELEASE_WINDOW_SCREENSHOT to a file name to keep a picture of the finished window.
#include <cstdlib>
#include <sstream>

#include "installation/etapas_instalacao.h"
#include "release_window_fixture.h"

namespace quor::release::ui::testing {
namespace {

// The suite's programs are not running on a test machine; the process list stays empty so
// that a test never ends processes of the machine it runs on.
class NoProcesses : public platform::ProcessList {
public:
    std::vector<platform::ProcessEntry> snapshot() override { return {}; }
    bool askToEnd(pid_t) override { return false; }
    bool terminate(pid_t) override { return false; }
    std::vector<pid_t> waitForEnd(const std::vector<pid_t>&, std::chrono::milliseconds) override {
        return {};
    }
};

TEST_F(ReleaseWindowTest, click_through_with_the_installation_stages_copies_and_updates) {
    NoProcesses processes;
    std::ostringstream copyLines;
    EtapasInstalacao installationStages(&processes,
                                        [&](const std::string& l) { copyLines << l << '\n'; });
    openWindowBroughtTo(9150, &installationStages);
    runUpdate();

    EXPECT_EQ(window->state(), TFRelease::State::Finished);
    EXPECT_EQ(advanceButton(*window)->text(), QStringLiteral("Fechar"));
    ASSERT_EQ(dialogs.boxes.size(), 1u) << dialogs.boxes.back().request.text;
    EXPECT_EQ(dialogs.boxes[0].request.text, "Backup realizado com sucesso!");
    EXPECT_EQ(dialogs.boxes[0].request.icon, MessageIcon::Information);
    EXPECT_TRUE(std::filesystem::exists(installation->installDir / "Quor.fbk"));
    EXPECT_FALSE(copyLines.str().empty());

    const QStringList log = memoLines(*window);
    for (const char* line : {"Realizando conexão com banco de dados Quor.FDB..",
                             "Build do banco: 9150   Build atual: 9175",
                             "Executando Cópia de Segurança do banco de dados ...",
                             "Excluido Arquivos EXE ...", "ATUALIZAÇÃO CONCLUÍDA >>>>>>>>>>> ..."})
        EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << line;
    EXPECT_EQ(log.last(), kConcluida);
    EXPECT_EQ(storedBuild(), 9175);

    if (const char* file = std::getenv("QUOR_RELEASE_WINDOW_SCREENSHOT")) {
        EXPECT_TRUE(window->grab().save(QString::fromLocal8Bit(file)));
    }
}

}  // namespace
}  // namespace quor::release::ui::testing
