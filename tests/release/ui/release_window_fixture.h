#pragma once
// Shared parts of the window tests: one QApplication for the test program, dialogs that record
// what the window shows and answer at once, stages that record what the run asked for, and a
// window over a sample installation on the local server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "sample_build.h"
#include "sample_installation.h"
#include "support/qt_application.h"
#include "support/temp_dir.h"
#include "support/test_database.h"
#include "ui/tfrelease.h"

namespace quor::release::ui::testing {

inline QStringList memoLines(const QWidget& window) {
    const auto* memo = window.findChild<QPlainTextEdit*>(QStringLiteral("MemoSQL"));
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

inline QPushButton* advanceButton(const QWidget& window) {
    return window.findChild<QPushButton*>(QStringLiteral("BtnAvancar"));
}

// Records every box and folder request; answers boxes with OK and the browser with `folder`.
class RecordingDialogs : public Dialogs {
public:
    struct Box {
        MessageBoxRequest request;
        QStringList logAtThatMoment;  // the run log while the box was open
        bool waitCursor = false;
    };

    std::optional<QString> chooseFolder(QWidget*, const QString& title,
                                        const QString& startFolder) override {
        folderTitles.push_back(title);
        folderStarts.push_back(startFolder);
        return folder;
    }

    void showMessage(QWidget* parent, const MessageBoxRequest& request) override {
        const QCursor* cursor = QApplication::overrideCursor();
        boxes.push_back({request, memoLines(*parent->window()),
                         cursor != nullptr && cursor->shape() == Qt::WaitCursor});
        if (whileFirstBoxIsOpen && boxes.size() == 1) whileFirstBoxIsOpen();
    }

    std::vector<QString> boxTexts() const {
        std::vector<QString> texts;
        for (const Box& box : boxes) texts.push_back(QString::fromStdString(box.request.text));
        return texts;
    }

    std::optional<QString> folder;
    std::vector<QString> folderTitles;
    std::vector<QString> folderStarts;
    std::vector<Box> boxes;
    std::function<void()> whileFirstBoxIsOpen;
};

// Stages that do nothing but note what the run asked of them; `failDeploy` makes the deploy
// stage fail the way an unguarded stage error does.
class RecordingStages : public Stages {
public:
    void databaseCopy(const StageContext&) override { calls.push_back("databaseCopy"); }
    void closePrograms(const StageContext&) override { calls.push_back("closePrograms"); }
    void deploy(const StageContext& stage) override {
        calls.push_back("deploy");
        optionsAtDeploy = stage.opcoes;
        destinoAtDeploy = stage.state.Destino;
        if (failDeploy) throw std::runtime_error(*failDeploy);
    }
    void startPixService(const StageContext&) override { calls.push_back("startPixService"); }

    std::vector<std::string> calls;
    std::optional<OpcoesAtualizacao> optionsAtDeploy;
    std::string destinoAtDeploy;
    std::optional<std::string> failDeploy;
};

// A window over a sample installation (or over an empty folder when no build is given).
class ReleaseWindowTest : public ::testing::Test {
protected:
    // `windowStages`: the stages the run calls (nullptr: the recording stages).
    void openWindow(std::optional<int> build, ReleaseWindowSetup setup = {},
                    Stages* windowStages = nullptr) {
        // Each window of a test gets a folder of its own (a table of cases opens several).
        const std::filesystem::path folder = root / ("janela" + std::to_string(++windows_));
        if (build) {
            sample::SampleOptions options;
            options.build = broughtThroughGates_ ? 9100 : *build;
            options.host = ::quor::test::testDbHost();
            options.port = ::quor::test::testDbPort();
            options.password = ::quor::test::testDbPassword();
            installation = sample::createSampleInstallation(folder, options);
            if (broughtThroughGates_) sample::bringToBuild(*installation, *build);
            setup.caminhoAtualizacao = installation->installDir.string();
            setup.pastaRelease = installation->releaseDir.string();
        } else {
            std::filesystem::create_directories(folder / "vazia");
            setup.caminhoAtualizacao = (folder / "vazia").string();
            // A release folder the run accepts: it holds one of the suite's programs.
            std::filesystem::create_directories(folder / "release");
            std::ofstream(folder / "release" / "Vigia.exe").flush();
            setup.pastaRelease = (folder / "release").string();
        }
        const std::string desktop = (root / "Desktop").string();
        setup.pegaPathDesktop = [desktop] { return desktop; };
        window = std::make_unique<TFRelease>(data, dialogs, setup,
                                             windowStages ? windowStages : &stages);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The same over a database that really is at `build`: the sample made at 9100 and brought
    // there through the update's gates. (openWindow's sample is the base schema with the build
    // written in, which lacks what the gates up to that build made.)
    void openWindowBroughtTo(int build, Stages* windowStages = nullptr) {
        broughtThroughGates_ = true;
        openWindow(build, {}, windowStages);
        broughtThroughGates_ = false;
    }

    // Clicks the advance button and waits until the run has ended.
    void runUpdate() {
        QSignalSpy finished(window.get(), &TFRelease::taskFinished);
        QTest::mouseClick(advanceButton(*window), Qt::LeftButton);
        ASSERT_TRUE(finished.count() > 0 || finished.wait(15 * 60 * 1000));
    }

    int storedBuild() const {
        auto connection = db::Connection::open(installation->connection);
        return static_cast<int>(
            connection->scalar("select VERSAO_BANCO from PARAMETROS").value().asInt());
    }

    ::quor::test::TempDir root;
    std::optional<sample::SampleInstallation> installation;
    TFDataModule data;
    RecordingDialogs dialogs;
    RecordingStages stages;
    std::unique_ptr<TFRelease> window;  // destroyed first: its run ends before the database goes

private:
    int windows_ = 0;
    bool broughtThroughGates_ = false;
};

inline const QString kConectando =
    QStringLiteral("Realizando conexão com banco de dados Quor.FDB..");
inline const QString kConcluida = QStringLiteral("ATUALIZAÇÃO CONCLUÍDA >>>>>>>>>>> ...");

}  // namespace quor::release::ui::testing
