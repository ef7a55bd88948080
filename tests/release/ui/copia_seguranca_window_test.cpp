/*
 * Tests the window that copies the installation's database to a .fbk file and the status window it
 * shows during the copy. It covers the window's texts, the folder browser, closing before a copy
 * starts, a successful copy, a failed copy, and the copy run as a stage of the release window.
 * CopyDialogs answers every box at once and records, for each box, what the status window and the
 * progress memo showed at that moment. Copies start from the window's 100 ms timer "Timer1", so
 * tests that must not copy stop that timer or close the window before it fires. Tests that copy
 * build a sample installation on the test database server through sampleAt.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <filesystem>

#include "../installation/own_children.h"
#include "platform/files.h"
#include "release_window_fixture.h"
#include "sample_installation.h"
#include "support/temp_dir.h"
#include "support/test_database.h"
#include "ui/copia_seguranca.h"
#include "ui/copia_seguranca_etapas.h"
#include "ui/frm_status.h"

namespace quor::release::ui::testing {
namespace {

namespace fs = std::filesystem;

// Returns the first visible TfrmStatus among the top-level widgets, or nullptr. Tests use it both
// while a box is open and after a run, to check that the status window is gone.
TfrmStatus* visibleStatusWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* status = qobject_cast<TfrmStatus*>(w); status && status->isVisible())
            return status;
    return nullptr;
}

// Answers boxes at once and notes what the copy showed while each box was open.
class CopyDialogs : public Dialogs {
public:
    struct Box {
        std::string text;
        MessageIcon icon;
        QString statusText;  // the status window's message, empty when none was shown
        // Block count of the parent window's "mmoProgresso" memo; stays 0 when there is no parent
        // or no such memo.
        int progressLines = 0;
        // The status window belongs to the copy window, so the window manager keeps it above.
        bool statusAboveCopyWindow = false;
    };

    // Returns whatever the test put in `folder`; an empty optional acts as a cancelled browser.
    std::optional<QString> chooseFolder(QWidget*, const QString& title, const QString&) override {
        folderTitles.push_back(title);
        return folder;
    }

    void showMessage(QWidget* parent, const MessageBoxRequest& request) override {
        // Status text and line count start empty and zero, and are filled only when a status
        // window is visible or a parent is given.
        Box box{request.text, request.icon, {}, 0};
        if (const TfrmStatus* status = visibleStatusWindow()) {
            box.statusText = status->mensagem();
            // True only when there is a parent, the status window has a native handle, and that
            // handle's transient parent is the handle of the parent's top-level window.
            box.statusAboveCopyWindow =
                parent && status->windowHandle() &&
                status->windowHandle()->transientParent() == parent->window()->windowHandle();
        }
        if (parent) {
            if (auto* memo =
                    parent->window()->findChild<QPlainTextEdit*>(QStringLiteral("mmoProgresso")))
                box.progressLines = memo->blockCount();
        }
        boxes.push_back(box);
    }

    std::optional<QString> folder;
    std::vector<QString> folderTitles;
    std::vector<Box> boxes;
};

// Builds a sample installation under `root` whose database is at `build`, on the test database
// server.
sample::SampleInstallation sampleAt(const fs::path& root, int build) {
    sample::SampleOptions options;
    options.build = build;
    options.host = quor::test::testDbHost();
    options.port = quor::test::testDbPort();
    options.password = quor::test::testDbPassword();
    return sample::createSampleInstallation(root, options);
}

template <typename W>
W* child(const QWidget& parent, const char* name) {
    return parent.findChild<W*>(QLatin1String(name));
}

TEST(TFCopiaSeguranca, shows_the_database_and_backup_files_with_its_texts) {
    CopyDialogs dialogs;
    TFCopiaSeguranca window(dialogs);
    // Stopped before show(), so the timer never begins the copy.
    child<QTimer>(window, "Timer1")->stop();  // no copy in this test
    window.aEnderecoBanco = "/opt/Tavik/QUOR";
    window.show();

    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Cópia de Segurança"));
    EXPECT_EQ(window.size(), QSize(946, 431));
    struct Text {
        const char* name;
        const char* text;
    };
    for (const Text& t : {Text{"LabelTitulo", "Cópia de Segurança"}, Text{"Label5", "Origem"},
                          Text{"Label6", "Desino"}})
        EXPECT_EQ(child<QLabel>(window, t.name)->text(), QString::fromUtf8(t.text)) << t.name;
    // Both paths come from aEnderecoBanco plus a file name: "/opt/Tavik/QUOR" gives ".../Quor.fdb"
    // as the source and ".../Quor.fbk" as the destination.
    EXPECT_EQ(child<QLineEdit>(window, "edOrigemBackup")->text(), "/opt/Tavik/QUOR/Quor.fdb");
    EXPECT_FALSE(child<QLineEdit>(window, "edOrigemBackup")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(window, "edDestinoBackup")->text(), "/opt/Tavik/QUOR/Quor.fbk");
    EXPECT_TRUE(child<QLineEdit>(window, "edDestinoBackup")->isEnabled());
    EXPECT_EQ(child<QPushButton>(window, "btnIniciar")->text(), "Iniciar");
    EXPECT_EQ(child<QLabel>(window, "BTSair")->toolTip(), "Sair");
    EXPECT_EQ(child<QTimer>(window, "Timer1")->interval(), 100);

    // A status window made on its own shows its default message.
    TfrmStatus status;
    EXPECT_EQ(status.size(), QSize(606, 243));
    EXPECT_EQ(status.mensagem(), "Mensagem");
    EXPECT_EQ(child<QLabel>(status, "lbAguarde")->text(), "Aguarde ...");
}

TEST(TFCopiaSeguranca, the_folder_browser_only_fills_the_destination_edit) {
    CopyDialogs dialogs;
    TFCopiaSeguranca window(dialogs);
    child<QTimer>(window, "Timer1")->stop();
    window.aEnderecoBanco = "/opt/Tavik/QUOR";
    window.show();

    dialogs.folder = "/mnt/pendrive";
    // The chosen folder replaces the whole destination text, with no file name added.
    QTest::mouseClick(child<QPushButton>(window, "Button2"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(window, "edDestinoBackup")->text(), "/mnt/pendrive");
    ASSERT_EQ(dialogs.folderTitles.size(), 1u);
    EXPECT_EQ(dialogs.folderTitles[0],
              QString::fromUtf8("Selecione o diretório de destino do backup"));

    dialogs.folder.reset();  // cancelled: the edit keeps its text
    QTest::mouseClick(child<QPushButton>(window, "Button2"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(window, "edDestinoBackup")->text(), "/mnt/pendrive");
}

TEST(TFCopiaSeguranca, esc_before_the_timer_closes_without_a_copy) {
    quor::test::TempDir root;
    const auto installation = sampleAt(root.path(), 9150);
    CopyDialogs dialogs;
    // Queued before the window exists, so it comes before the window's 100 ms timer.
    bool escPressed = false;
    // Delay 0 fires on the first pass of the copy window's modal loop, before its 100 ms timer.
    // escPressed shows that a modal widget was there to receive the key.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            QTest::keyClick(modal, Qt::Key_Escape);
            escPressed = true;
        }
    });

    // A window closed without copying returns false, shows no box and writes no .fbk.
    EXPECT_FALSE(ExecutaCopiaSeguranca(installation.installDir.string(), dialogs));

    EXPECT_TRUE(escPressed);
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_FALSE(fs::exists(installation.installDir / "Quor.fbk"));
}

TEST(TFCopiaSeguranca, a_closed_window_never_starts_the_copy) {
    quor::test::TempDir root;
    const auto installation = sampleAt(root.path(), 9150);
    CopyDialogs dialogs;
    TFCopiaSeguranca window(dialogs);
    window.aEnderecoBanco = installation.installDir.string();
    window.show();

    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    // The timer that starts the copy is stopped, so it never fires; what was already queued runs.
    const auto* timer = window.findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());
    // Runs whatever was already posted, to show that none of it starts a copy.
    QCoreApplication::processEvents();

    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_FALSE(fs::exists(installation.installDir / "Quor.fbk"));
}

TEST(TFCopiaSeguranca, copies_by_itself_reports_and_closes) {
    quor::test::TempDir root;
    const auto installation = sampleAt(root.path(), 9150);
    CopyDialogs dialogs;

    // A full run returns true and shows exactly one box. At that point the status window still
    // shows its message above the copy window, and the memo holds more than 10 lines.
    EXPECT_TRUE(ExecutaCopiaSeguranca(installation.installDir.string(), dialogs));

    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "Backup realizado com sucesso!");
    EXPECT_EQ(dialogs.boxes[0].icon, MessageIcon::Information);
    EXPECT_EQ(dialogs.boxes[0].statusText, "Gerando backup do banco...");
    EXPECT_TRUE(dialogs.boxes[0].statusAboveCopyWindow);
    EXPECT_GT(dialogs.boxes[0].progressLines, 10);
    EXPECT_TRUE(fs::exists(installation.installDir / "Quor.fbk"));
    // The status window is hidden once the run returns.
    EXPECT_EQ(visibleStatusWindow(), nullptr);
}

TEST(TFCopiaSeguranca, a_failed_copy_shows_only_the_error_and_closes) {
    quor::test::TempDir empty;
    CopyDialogs dialogs;

    // An empty folder holds no database, so the copy fails.
    EXPECT_FALSE(ExecutaCopiaSeguranca(empty.path().string(), dialogs));

    ASSERT_EQ(dialogs.boxes.size(), 1u);
    // rfind from position 0 returns 0 only when the text begins with that prefix.
    EXPECT_EQ(dialogs.boxes[0].text.rfind("Erro ao gerar backup!\r\n", 0), 0u);
    EXPECT_EQ(dialogs.boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(visibleStatusWindow(), nullptr);
}

TEST(EtapasJanela, a_window_run_copies_the_database_through_its_window_and_goes_on) {
    quor::test::TempDir root;
    const auto installation = sampleAt(root.path(), 9174);
    quor::test::OwnChildren children;
    quor::test::OwnProcessList processes(children);
    // Starts a process under the suite's program name in the installation folder, so the run's
    // process list finds it and must end it.
    const pid_t cofrex = children.start("Cofrex.exe", installation.installDir);
    CopyDialogs dialogs;
    // The stages get the same dialogs and the process list, so the copy window's box is recorded
    // here as well.
    EtapasJanela etapas(dialogs, &processes);
    TFDataModule data;
    ReleaseWindowSetup setup;
    setup.caminhoAtualizacao = installation.installDir.string();
    setup.pastaRelease = installation.releaseDir.string();
    const std::string desktop = (root / "Desktop").string();
    // The desktop path points inside the temporary root.
    setup.pegaPathDesktop = [desktop] { return desktop; };
    TFRelease window(data, dialogs, setup, &etapas);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QSignalSpy finished(&window, &TFRelease::taskFinished);
    QTest::mouseClick(advanceButton(window), Qt::LeftButton);
    // The run may take up to 15 minutes (900000 ms) before taskFinished counts as missing.
    ASSERT_TRUE(finished.wait(15 * 60 * 1000));

    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "Backup realizado com sucesso!");
    EXPECT_TRUE(fs::exists(installation.installDir / "Quor.fbk"));
    const QStringList log = memoLines(window);
    EXPECT_TRUE(
        log.contains(QString::fromUtf8("Executando Cópia de Segurança do banco de dados ...")));
    EXPECT_TRUE(log.contains(QStringLiteral("Excluido Arquivos EXE ...")));
    EXPECT_EQ(log.last(), kConcluida);
    // The copy window's box is in the kept run log too.
    ASSERT_TRUE(window.run().arquivoRegistro());
    EXPECT_NE(platform::readFile(*window.run().arquivoRegistro())
                  .find("\n[caixa Release] Backup realizado com sucesso!\n"),
              std::string::npos);
    // The started process was ended with SIGTERM.
    EXPECT_EQ(children.stoppedBy(cofrex), SIGTERM);
}

}  // namespace
}  // namespace quor::release::ui::testing
