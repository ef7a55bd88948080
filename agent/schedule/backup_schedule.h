#pragma once
// The agent's schedule: the start-up sequence 30 s after start (configuration, issuer retried
// every second, monthly archive, first backup) and the five-minute tick that starts one backup
// in each daily window, 11:00-12:00 and 16:00-18:00. Runs on the thread of its timers.
// The window ends the start-up sequence on an error; the service (RetryOnSchedule) backs up
// whatever else fails and tries the failed step again later.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "schedule/schedule_actions.h"
#include "schedule/schedule_view.h"
#include "schedule/timer.h"

namespace quor::agent::schedule {

// Milliseconds since local midnight.
using TimeOfDay = std::chrono::milliseconds;

inline constexpr std::chrono::milliseconds kStartupDelay{30000};
inline constexpr std::chrono::milliseconds kIssuerRetryDelay{1000};
inline constexpr std::chrono::milliseconds kTickInterval{300000};

// What a failure of the start-up sequence does.
enum class StartupFailure {
    EndsSequence,     // shown with showError; nothing more runs until the agent restarts
    RetryOnSchedule,  // shown with showRetry: an unreadable configuration is read again at the
                      // next tick; a failed monthly archive is tried again after the next daily
                      // window's backup, and the backups run meanwhile
};

class BackupSchedule {
public:
    enum class Stage { Starting, WaitingForIssuer, Running, Stopped };

    // The references must outlive the schedule; timeOfDay reads the local clock.
    BackupSchedule(ScheduleActions& actions, ScheduleView& view, TimerFactory& timers,
                   std::function<TimeOfDay()> timeOfDay,
                   StartupFailure onFailure = StartupFailure::EndsSequence);
    ~BackupSchedule();
    BackupSchedule(const BackupSchedule&) = delete;
    BackupSchedule& operator=(const BackupSchedule&) = delete;

    // Arms TimerInicio: the start-up sequence runs once, kStartupDelay from now.
    void start();

    // The timers' handlers.
    void TimerInicioTimer();
    void TimerBeckupIntegraTimer();
    // A backup asked for by the operator, outside the daily windows: it leaves both windows'
    // flags alone. False (nothing started) before the start-up sequence has finished, as the job
    // needs the configuration and the issuer.
    bool backupNow();
    // "hoje às 11:00", "hoje às 16:00" or "amanhã às 11:00".
    std::string ExibeProximoHorarioBackup() const;

    Stage stage() const { return stage_; }
    // A backup of the 11:00 window ran and the 16:00 window has not run since.
    bool backRealisado13hs() const { return backRealisado13hs_; }
    // A backup of the 16:00 window ran and the 11:00 window has not run since.
    bool backRealisado17hs() const { return backRealisado17hs_; }
    // The monthly archive failed and waits for its next attempt (RetryOnSchedule only).
    bool archivePending() const { return archivePending_; }

private:
    void tryIssuer();
    void finishStartup();
    // The monthly archive when it is due; false (after reporting) when a step of it failed.
    bool runMonthlyArchive();
    void stopOnError(const std::exception& error);
    void startBackup(const std::string& trigger, const std::string& balloon);

    ScheduleActions& actions_;
    ScheduleView& view_;
    std::function<TimeOfDay()> timeOfDay_;
    std::unique_ptr<Timer> TimerInicio_;
    std::unique_ptr<Timer> issuerRetry_;
    std::unique_ptr<Timer> TimerBeckupIntegra_;
    StartupFailure onFailure_;
    Stage stage_ = Stage::Starting;
    bool archivePending_ = false;
    bool backRealisado13hs_ = false;
    bool backRealisado17hs_ = false;
};

}  // namespace quor::agent::schedule
