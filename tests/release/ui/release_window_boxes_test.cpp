// The message boxes of the updater: opened over the middle of the window once they have their
// final size, and the "run in progress" box gone when the run it tells of has ended.
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <filesystem>
#include <fstream>

#include "qt/toolkit_translations.h"
#include "release_window_fixture.h"

namespace quor::release::ui::testing {
namespace {

// The box's centre minus its parent's, as the box opened.
QPoint offsetFromParentCentre(const std::string& text) {
    QWidget parent;
    parent.setFixedSize(807, 440);
    parent.move(120, 80);
    parent.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QPoint offset(1000, 1000);
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        offset = box->frameGeometry().center() - parent.frameGeometry().center();
        box->close();
    });
    QtDialogs().showMessage(&parent, {text, "Erro", MessageIcon::Error, false});
    return offset;
}

TEST(ReleaseBoxes, a_box_opens_centred_on_its_window_whether_its_text_wraps_or_not) {
    const std::string lostConnection =
        "A atualização não foi concluída: a conexão com o banco de dados foi perdida. Ela "
        "continua na próxima execução.\rErro: Unable to complete network request to host "
        "\"localhost\". Error writing data to the connection. Connection reset by peer";
    for (const std::string& text :
         {std::string("Backup realizado com sucesso!"), lostConnection, std::string(300, 'x')}) {
        SCOPED_TRACE(text);
        const QPoint offset = offsetFromParentCentre(text);
        EXPECT_LE(std::abs(offset.x()), 4);
        EXPECT_LE(std::abs(offset.y()), 4);
    }
}

// Opens the boxes the window leaves open for real; the run's own boxes are answered at once.
class OpenBoxDialogs : public RecordingDialogs {
public:
    QWidget* openMessage(QWidget* parent, const MessageBoxRequest& request) override {
        RecordingDialogs::showMessage(parent, request);  // recorded
        opened = QtDialogs().openMessage(parent, request);
        return opened;
    }
    QPointer<QWidget> opened;
};

TEST(ReleaseBoxes, the_run_in_progress_box_closes_itself_when_the_run_ends) {
    ::quor::test::TempDir root;
    std::filesystem::create_directories(root.path() / "vazia");
    ReleaseWindowSetup setup;
    setup.caminhoAtualizacao = (root.path() / "vazia").string();
    // A release folder the run accepts: it holds one of the suite's programs.
    std::filesystem::create_directories(root.path() / "release");
    std::ofstream(root.path() / "release" / "Vigia.exe").flush();
    setup.pastaRelease = (root.path() / "release").string();
    setup.pegaPathDesktop = [desktop = (root.path() / "Desktop").string()] { return desktop; };
    OpenBoxDialogs dialogs;
    RecordingStages stages;
    TFDataModule data;
    TFRelease window(data, dialogs, setup, &stages);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The run (no Conexao.ini: two boxes) is held by its first box while the operator closes.
    bool openDuringRun = false;
    dialogs.whileFirstBoxIsOpen = [&] {
        window.close();
        openDuringRun = dialogs.opened && dialogs.opened->isVisible();
        // A second try raises the same box instead of opening another.
        window.close();
    };
    QSignalSpy finished(&window, &TFRelease::taskFinished);
    QTest::mouseClick(advanceButton(window), Qt::LeftButton);
    ASSERT_TRUE(finished.count() > 0 || finished.wait(60 * 1000));

    EXPECT_TRUE(openDuringRun);
    ASSERT_EQ(dialogs.boxes.size(), 3u);
    EXPECT_EQ(dialogs.boxes[1].request.text, TFRelease::kCloseRefusedText);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialogs.opened.isNull() || !dialogs.opened->isVisible());
    EXPECT_EQ(window.state(), TFRelease::State::Finished);
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace quor::release::ui::testing

namespace quor::release::ui::testing {
namespace {

// The standard dialogs' own texts come in Portuguese from the system's Qt translations.
TEST(ToolkitTranslations, the_standard_buttons_and_the_folder_browser_speak_portuguese) {
    QTranslator* translator = qt::installToolkitTranslations(*QCoreApplication::instance());
    ASSERT_NE(translator, nullptr) << "qtbase_pt_BR.qm missing (package qt6-translations-l10n)";
    QMessageBox box(QMessageBox::Information, QStringLiteral("x"), QStringLiteral("y"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"),
              QStringLiteral("Procurar em:"));
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

}  // namespace
}  // namespace quor::release::ui::testing
