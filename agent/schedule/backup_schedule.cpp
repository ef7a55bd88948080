/*
 * Runs the agent's day from three timers made in the constructor: TimerInicio for the start-up
 * sequence, issuerRetry for the issuer lookup, and TimerBeckupIntegra for the five-minute tick.
 * Start-up goes through configuration, issuer, monthly archive, connection close and first backup,
 * and only then arms the tick. stage_ records how far start-up has got and gates backupNow. Each
 * of the two backRealisado flags lets its window start one backup and clears the other window's
 * flag. onFailure_ decides whether a failed step ends everything through showError or is reported
 * with showRetry and tried again.
 */
#include "schedule/backup_schedule.h"

#include <exception>

#include "jobs/backup_job.h"

namespace quor::agent::schedule {
namespace {

using std::chrono::hours;

constexpr const char* kBalloonTitle = "Backup Integração";
constexpr const char* kConfigRetry = "Configuração não lida; nova tentativa em 5 minutos. Erro: ";
constexpr const char* kArchiveRetry =
    "Arquivo mensal dos XMLs não gerado; nova tentativa após o próximo backup dos horários. "
    "Erro: ";

// Both bounds are open, so a tick at exactly 11:00:00.000 or 12:00:00.000 falls outside the
// window.
bool strictlyBetween(TimeOfDay time, hours from, hours to) {
    return time > from && time < to;
}

}  // namespace

BackupSchedule::BackupSchedule(ScheduleActions& actions, ScheduleView& view, TimerFactory& timers,
                               std::function<TimeOfDay()> timeOfDay, StartupFailure onFailure)
    : actions_(actions), view_(view), timeOfDay_(std::move(timeOfDay)), onFailure_(onFailure) {
    // The callbacks capture this. The timers are members of the schedule, so they are destroyed
    // together with it.
    TimerInicio_ = timers.createTimer([this] { TimerInicioTimer(); });
    issuerRetry_ = timers.createTimer([this] {
        // Stopping first makes the repeating timer act once; tryIssuer arms it again on the next
        // failure.
        issuerRetry_->stop();
        tryIssuer();
    });
    TimerBeckupIntegra_ = timers.createTimer([this] { TimerBeckupIntegraTimer(); });
}

BackupSchedule::~BackupSchedule() = default;

void BackupSchedule::start() {
    TimerInicio_->start(kStartupDelay);
}

void BackupSchedule::TimerInicioTimer() {
    TimerInicio_->stop();
    // Both flags are cleared on every run of the sequence, so the first tick may start either
    // window's backup.
    backRealisado13hs_ = false;
    backRealisado17hs_ = false;
    view_.attachLog();
    try {
        actions_.loadConfiguration();
    } catch (const std::exception& error) {
        if (onFailure_ == StartupFailure::EndsSequence) {
            stopOnError(error);
        } else {
            view_.showRetry(kConfigRetry + std::string(error.what()));
            // Arming TimerInicio again retries the whole sequence, configuration first, one tick
            // interval (five minutes) later.
            TimerInicio_->start(kTickInterval);
        }
        return;
    }
    view_.logAvailable();
    tryIssuer();
}

// The issuer is retried by a timer instead of a sleep, so the window and its exit button keep
// working while the database is unreachable; nothing else of the sequence runs meanwhile.
void BackupSchedule::tryIssuer() {
    IssuerSummary issuer;
    try {
        issuer = actions_.readIssuer();
    } catch (const std::exception&) {
        // The failure has been logged by the lookup itself.
        if (stage_ != Stage::WaitingForIssuer) {
            stage_ = Stage::WaitingForIssuer;
            view_.waitingForDatabase();
        }
        issuerRetry_->start(kIssuerRetryDelay);
        return;
    }
    view_.showIssuer(issuer.fantasia,
                     "CNPJ: " + issuer.cnpj + "   Razão social:" + issuer.razSocial);
    finishStartup();
}

bool BackupSchedule::runMonthlyArchive() {
    try {
        // Nothing is built once the previous month is recorded, and the period is recorded only
        // when the build reports a complete archive.
        if (!actions_.monthlyArchiveRecorded() && actions_.buildMonthlyArchive()) {
            actions_.recordMonthlyArchive();
        }
        archivePending_ = false;
        return true;
    } catch (const std::exception& error) {
        if (onFailure_ == StartupFailure::EndsSequence) {
            stopOnError(error);
        } else {
            archivePending_ = true;
            view_.showRetry(kArchiveRetry + std::string(error.what()));
        }
        return false;
    }
}

void BackupSchedule::finishStartup() {
    // Under RetryOnSchedule a failed archive does not hold up start-up; archivePending_ brings the
    // archive back after a window's backup.
    if (!runMonthlyArchive() && onFailure_ == StartupFailure::EndsSequence) return;
    // Closed after the archive, the last start-up step that uses the database.
    actions_.closeConnection();
    stage_ = Stage::Running;
    startBackup("1", "Backup abertura da windows iniciado com sucesso.");
    TimerBeckupIntegra_->start(kTickInterval);
}

void BackupSchedule::stopOnError(const std::exception& error) {
    stage_ = Stage::Stopped;
    view_.showError(error.what());
}

void BackupSchedule::startBackup(const std::string& trigger, const std::string& balloon) {
    view_.startAnimation();
    actions_.startBackup(trigger);
    view_.notify(kBalloonTitle, balloon);
}

bool BackupSchedule::backupNow() {
    if (stage_ != Stage::Running) return false;
    startBackup(kGatilhoOperador, "Backup manual iniciado com sucesso.");
    return true;
}

void BackupSchedule::TimerBeckupIntegraTimer() {
    const TimeOfDay now = timeOfDay_();
    bool started = false;
    if (strictlyBetween(now, hours(11), hours(12)) && !backRealisado13hs_) {
        startBackup("2", "Backup das 11:00 iniciado com sucesso.");
        backRealisado13hs_ = true;
        // Clearing the other flag opens that window again later today. For example, a tick at
        // 11:03 starts backup 2 and clears 17hs, so a tick at 16:03 starts backup 3.
        backRealisado17hs_ = false;
        started = true;
    }
    if (strictlyBetween(now, hours(16), hours(18)) && !backRealisado17hs_) {
        startBackup("3", "Backup das 16:00 iniciado com sucesso.");
        backRealisado17hs_ = true;
        backRealisado13hs_ = false;
        started = true;
    }
    // The backup first: the archive's retry runs once that backup's thread is under way.
    if (started && archivePending_) {
        runMonthlyArchive();
        // Closed again after the retried archive, just as after the start-up one.
        actions_.closeConnection();
    }
    view_.showStatus("Próximo horário de backup: " + ExibeProximoHorarioBackup());
}

std::string BackupSchedule::ExibeProximoHorarioBackup() const {
    const TimeOfDay now = timeOfDay_();
    // For example, at 13:00 after the 11:00 backup this test fails, 17hs is false and 13:00 is
    // before 16:00, so the text is "hoje às 16:00".
    if (!backRealisado13hs_ && now < hours(11)) return "hoje às 11:00";
    if (!backRealisado17hs_ && now < hours(16)) return "hoje às 16:00";
    return "amanhã às 11:00";
}

}  // namespace quor::agent::schedule
