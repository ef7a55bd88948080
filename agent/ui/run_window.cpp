#include "ui/run_window.h"

#include <QApplication>

#include "platform/user_dirs.h"
#include "schedule/agent_actions.h"
#include "ui/tfmain.h"

namespace quor::agent::ui {

int runWindow(int argc, char** argv, const AgentFolders& folders) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cofrex"));
    // The window spends its life hidden; an error box closing must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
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
