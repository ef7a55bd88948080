/*
 * Turns the command-line options into the window's starting folder and check boxes, then runs the
 * Qt application with TFRelease as its window. A termination signal asks the run to stop and
 * queues the application's quit. The data module, dialogs and stages are locals declared before
 * the window, so they outlive it.
 */
#include "ui/run_window.h"

#include <QApplication>

#include "cli/cli.h"
#include "platform/termination_signal.h"
#include "qt/toolkit_translations.h"
#include "ui/copia_seguranca_etapas.h"
#include "update_run/update_run.h"

namespace quor::release::ui {

// Options left unset keep the defaults of RunSettings.
ReleaseWindowSetup setupFromOptions(const LaunchOptions& options) {
    ReleaseWindowSetup setup;
    if (options.installDir) setup.caminhoAtualizacao = *options.installDir;
    if (options.releaseDir) setup.pastaRelease = *options.releaseDir;
    if (options.noBackup) setup.opcoes.cbxExecutarBackup = false;
    for (const std::string& name : options.skipPrograms) {
        // A skipped name for which programa returns null is ignored.
        if (bool* box = setup.opcoes.programa(name)) *box = false;
    }
    return setup;
}

int runWindow(int argc, char** argv, const LaunchOptions& options) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Release"));
    // A termination signal stops a run before its next statement and closes the window.
    platform::TerminationSignalWatch parada(
        [&app] {
            pedeParada();
            // The queued connection makes quit run from the application's event loop, not inside
            // the signal callback.
            QMetaObject::invokeMethod(&app, &QApplication::quit, Qt::QueuedConnection);
        },
        kExitFalha);
    qt::installToolkitTranslations(app);
    TFDataModule data;
    QtDialogs dialogs;
    // The installation's stages; the database copy shows its own window (TFCopiaSeguranca).
    EtapasJanela stages(dialogs);
    TFRelease window(data, dialogs, setupFromOptions(options), &stages);
    window.show();
    return QApplication::exec();
}

}  // namespace quor::release::ui
