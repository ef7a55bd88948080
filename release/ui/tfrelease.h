#pragma once
// TFRelease: the updater's only window. It shows the release build, the installation folder and
// the check boxes of a run, starts the run (UpdateRun) on a thread of its own and shows the run
// log, the progress label and the run's message boxes. States: Ready (advance button
// "Avançar" enabled), Running (button disabled, wait cursor), Finished (button "Fechar").
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "ui/dialogs.h"
#include "ui/window_operator.h"
#include "update_run/update_run.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quor::release::ui {

// What the window starts with (the command line chooses it).
using ReleaseWindowSetup = RunSettings;

class TFRelease : public QWidget, private RunView {
    Q_OBJECT
public:
    enum class State { Ready, Running, Finished };

    // `data`, `dialogs` and `stages` (nullptr: the run's default stages) outlive the window.
    TFRelease(TFDataModule& data, Dialogs& dialogs, const ReleaseWindowSetup& setup,
              Stages* stages = nullptr, QWidget* parent = nullptr);
    ~TFRelease() override;

    State state() const { return state_; }
    // True while a run or a maintenance task executes on the run thread.
    bool busy() const { return worker_.joinable(); }
    UpdateRun& run() { return *run_; }

    // Event handlers of the controls.
    void BtnAvancarClick();
    void btnEscolherDiretorioClick();
    void Image2Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();

    // The standard box for an error that ended a run: the error's text, the program's caption.
    static constexpr const char* kErrorBoxCaption = "Release";
    static const char* const kCloseRefusedText;

signals:
    // Emitted on the window's thread after a run or maintenance task has ended.
    void taskFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void appendRunLog(const QString& line) override;
    void showProgress(const QString& text) override;
    void showMessageBox(const MessageBoxRequest& request) override;

    void createControls(const ReleaseWindowSetup& setup);
    void defineDestino();
    void takeChoices();
    void setChoicesEnabled(bool enabled);
    // The end of a run that did not finish, on the progress label: why it ended.
    void showEnd();
    // Starts `task` on the run thread; `done` runs on the window's thread afterwards with
    // whether the task returned normally. An escaping error is shown in the standard box.
    void startInBackground(std::function<void()> task, std::function<void(bool)> done);
    // A hidden maintenance entry: the folder box's folder, off the window's thread.
    void startMaintenance(std::function<void()> task);
    void finishBackground(bool completed, const std::string& error,
                          const std::function<void(bool)>& done);

    Dialogs& dialogs_;
    WindowOperator operator_;
    std::unique_ptr<UpdateRun> run_;
    std::thread worker_;
    std::atomic<bool> workerDone_ = false;  // the task has ended and posted its end
    bool closing_ = false;                  // the destructor runs: nothing more is shown
    State state_ = State::Ready;
    bool opened_ = false;
    QPixmap background_;
    std::optional<QPoint> dragOffset_;   // while the background is dragged: cursor - window corner
    QPointer<QWidget> closeRefusedBox_;  // "run in progress", open until the run ends

    QLabel* Label1 = nullptr;
    QLabel* Image2 = nullptr;
    QCheckBox* cbxExecutarBackup = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* edCaminhoAtualizacao = nullptr;
    QPushButton* btnEscolherDiretorio = nullptr;
    std::map<std::string, QCheckBox*> programBoxes_;
    QPlainTextEdit* MemoSQL = nullptr;
    QLabel* LbProgresso = nullptr;
    QPushButton* BtnAvancar = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPlainTextEdit* MemoSQLProcedure = nullptr;
    QLabel* lbSite = nullptr;
};

}  // namespace quor::release::ui
