#pragma once
// The agent's only window: the shop's name, the backup schedule, the next-backup text and the log
// lines since start. It lives hidden behind a tray icon; its schedule (BackupSchedule) decides
// what runs and when, the window only shows it.
#include <QDateTime>
#include <QSystemTrayIcon>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "jobs/backup_job.h"
#include "schedule/backup_schedule.h"
#include "schedule/schedule_actions.h"
#include "schedule/timer.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace quor::agent::ui {

class BackupAnimation;

struct TFMainSetup {
    schedule::ScheduleActions* actions = nullptr;       // required; must outlive the window
    schedule::TimerFactory* timers = nullptr;           // null: Qt timers of the window
    std::function<schedule::TimeOfDay()> timeOfDay;     // empty: the agent's clock
    std::filesystem::path executable;                   // registered to start with the session
    std::optional<std::filesystem::path> autostartDir;  // empty: no registration
    std::optional<bool> trayAvailable;                  // empty: ask the platform
};

class TFMain : public QWidget, public schedule::ScheduleView {
    Q_OBJECT
public:
    explicit TFMain(TFMainSetup setup, QWidget* parent = nullptr);
    ~TFMain() override;

    void FormCreate();
    void ApplicationEmSegundoPlano();
    void TrayIcon1Click();
    void ApplicationEvents1Minimize();
    void BTMinimizarClick();
    void BTSairClick();
    void StartGif();
    void MostrarNotificacao(const QString& ATitulo, const QString& AMsg);
    // The tray menu's "Fazer backup agora".
    void backupNowClick();
    // A backup job ended at `moment`: the tray's tooltip tells it.
    void backupFinished(BackupOutcome outcome, const QDateTime& moment);

    schedule::BackupSchedule& schedule() { return *schedule_; }
    QSystemTrayIcon* trayIcon() const { return TrayIcon1; }
    QMenu* trayMenu() const { return trayMenu_; }
    bool trayAvailable() const { return trayAvailable_; }

    // ScheduleView
    void attachLog() override;
    void logAvailable() override;
    void showIssuer(const std::string& fantasia, const std::string& outros) override;
    void waitingForDatabase() override;
    void startAnimation() override { StartGif(); }
    void notify(const std::string& title, const std::string& message) override;
    void showStatus(const std::string& text) override;
    void showError(const std::string& text) override;

signals:
    // The window was closed (BTSair): the program ends.
    void closed();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void buildTrayMenu();
    void showLogEcho(const QString& echoText);
    void setStatusText(const QString& text);
    // Tooltip: since when the agent waits for the database or has stopped on an error, when the
    // last backup ended (and since when backups fail) and when the next is due; the menu's
    // backup entry is offered only once the schedule runs.
    void refreshTray();

    TFMainSetup setup_;
    bool trayAvailable_;
    bool goingToBackground_ = false;
    QString balloonTitle_;
    QString balloonMessage_;
    std::optional<std::pair<BackupOutcome, QDateTime>> lastBackup_;
    std::optional<QDateTime> failingSince_;  // the first of the failed backups since the last good
    std::optional<QDateTime> waitingSince_;  // the first failed issuer read of the current wait
    std::optional<QDateTime> stoppedSince_;  // the start-up sequence ended on an error
    QString stoppedReason_;                  // that error's first line

    QWidget* Panel1;
    QLabel* lbTitle;
    QLabel* Label6;
    QLabel* Label3;
    QToolButton* BTMinimizar;
    QToolButton* BTSair;
    QLabel* lbEmitenteFantasia;
    QLabel* lbEmitenteOutros;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label5;
    BackupAnimation* JvGIFAnimator1;
    QLabel* lbStatusBackup;
    QPlainTextEdit* mAndamentoBackup;
    QSystemTrayIcon* TrayIcon1;
    QMenu* trayMenu_;
    QAction* backupNowAction_;

    std::unique_ptr<schedule::TimerFactory> qtTimers_;
    std::unique_ptr<schedule::BackupSchedule> schedule_;
};

}  // namespace quor::agent::ui
