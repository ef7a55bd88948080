#include "ui/run_window.h"

#include <QApplication>

#include "platform/termination_signal.h"
#include "platform/user_dirs.h"
#include "qt/toolkit_translations.h"
#include "schedule/agent_actions.h"
#include "ui/tfmain.h"

namespace quor::agent::ui {

int runWindow(int argc, char** argv, const AgentFolders& folders) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cofrex"));
    qt::installToolkitTranslations(app);
    // The window spends its life hidden; an error box closing must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    // A termination signal closes the agent (exit 0), at once if its window thread is busy.
    platform::TerminationSignalWatch closeOnSignal(
        [&app] { QMetaObject::invokeMethod(&app, &QApplication::quit, Qt::QueuedConnection); }, 0);
    schedule::AgentActions actions(folders);
    TFMainSetup setup;
    setup.actions = &actions;
    setup.executable = QApplication::applicationFilePath().toStdString();
    setup.autostartDir = platform::autostartDir();
    TFMain FMain(std::move(setup));
    QObject::connect(&FMain, &TFMain::closed, &app, &QApplication::quit);
    return app.exec();
}

}  // namespace quor::agent::ui
