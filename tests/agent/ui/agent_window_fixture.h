#pragma once
// The agent window over simulated time: the schedule's timers are a TimerQueue driven by hand,
// its actions record what they were asked, and the log is the agent's real log, writing its
// monthly file in a temporary agent folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QThread>
#include <memory>

#include "agent/schedule/schedule_fakes.h"
#include "config/configuracao.h"
#include "config/extra_controller.h"
#include "support/qt_application.h"
#include "support/temp_dir.h"
#include "ui/tfmain.h"

namespace quor::agent::ui::testing {

using namespace schedule::simulation;

// Loads a configuration whose log folder exists, and logs the start of each backup as the
// backup job does, so the window's echo can be watched.
class LoggingActions : public FakeActions {
public:
    LoggingActions(SimulatedDays& days, Journal& journal, std::filesystem::path agentDir)
        : FakeActions(days, journal), agentDir_(std::move(agentDir)) {}
    void loadConfiguration() override {
        FakeActions::loadConfiguration();
        auto configuracao = std::make_shared<TConfiguracaoVO>();
        configuracao->FPathExecutavel = agentDir_.string() + "/";
        configuracao->FCaminhoServidor = configuracao->FPathExecutavel;
        configuracao->FCaminhoServidorLocal = configuracao->FPathExecutavel;
        configuracao->FNomeArquivoLog = "BackupRetagurda";
        setConfiguracao(configuracao);
    }
    void startBackup(const std::string& trigger) override {
        FakeActions::startBackup(trigger);
        TExtraController::GravaLog("Iniciano geracao de backup: " + trigger);
    }

private:
    std::filesystem::path agentDir_;
};

// Lets the window's thread handle what other threads posted until `done` holds (false when it
// never did, after a generous bound that only a hung test reaches).
template <typename Predicate>
bool processEventsUntil(Predicate done) {
    for (int round = 0; round < 10000; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (done()) return true;
        QThread::msleep(1);
    }
    return false;
}

struct AgentWindow {
    explicit AgentWindow(bool trayAvailable, milliseconds start = at(1, 8, 0)) : days(start) {
        std::filesystem::create_directories(agentDir.path() / "R2");
        TFMainSetup setup;
        setup.actions = &actions;
        setup.timers = &days.queue;
        setup.timeOfDay = days.clock();
        setup.executable = agentDir.path() / "Cofrex";
        setup.autostartDir = agentDir.path() / "autostart";
        setup.trayAvailable = trayAvailable;
        window = std::make_unique<TFMain>(std::move(setup));
    }
    ~AgentWindow() {
        window.reset();
        setConfiguracao(nullptr);
    }

    template <typename W>
    W* find(const char* name) const {
        return window->findChild<W*>(QString::fromLatin1(name));
    }
    QString text(const char* labelName) const { return find<QLabel>(labelName)->text(); }
    QStringList memoLines() const {
        const QString text = find<QPlainTextEdit>("mAndamentoBackup")->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }

    test::TempDir agentDir;
    SimulatedDays days;
    Journal journal;
    LoggingActions actions{days, journal, agentDir.path()};
    std::unique_ptr<TFMain> window;
};

}  // namespace quor::agent::ui::testing
