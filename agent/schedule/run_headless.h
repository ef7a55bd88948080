#pragma once
// The agent without a window (`Cofrex --no-gui`), for servers without a desktop: the same
// start-up sequence and daily windows on timers of the calling thread, log lines echoed on
// standard output, no autostart registration.
#include <functional>
#include <mutex>
#include <ostream>

#include "config/configuracao.h"
#include "schedule/backup_schedule.h"
#include "schedule/schedule_view.h"
#include "schedule/timer_queue.h"

namespace quor::agent::schedule {

// Shows the schedule on text streams: the log's echo and the balloons as lines on `out`,
// failures, retries and the error that ends the start-up sequence on `err`. Writes from the backup
// thread and the schedule's thread are serialised.
class ConsoleView : public ScheduleView {
public:
    // `onError` runs after an error ended the start-up sequence.
    ConsoleView(std::ostream& out, std::ostream& err, std::function<void()> onError);
    ~ConsoleView() override;

    void attachLog() override;
    void showIssuer(const std::string& fantasia, const std::string& outros) override;
    void startAnimation() override {}
    void notify(const std::string& title, const std::string& message) override;
    // The next-backup text changes every five minutes: not worth a line each time.
    void showStatus(const std::string&) override {}
    void showError(const std::string& text) override;
    void showRetry(const std::string& text) override { writeLine(err_, text); }

private:
    void writeLine(std::ostream& stream, const std::string& line);
    std::ostream& out_;
    std::ostream& err_;
    std::mutex mutex_;
    std::function<void()> onError_;
};

// The headless agent on the given timers: start() arms the start-up sequence. A failed step of
// that sequence is retried on schedule (StartupFailure::RetryOnSchedule): the backups go on, and
// nothing but a signal ends the run. failed() stays for callers that end the sequence on errors.
class HeadlessAgent {
public:
    HeadlessAgent(ScheduleActions& actions, TimerFactory& timers,
                  std::function<TimeOfDay()> timeOfDay, std::ostream& out, std::ostream& err,
                  std::function<void()> onError);
    void start() { schedule_.start(); }
    bool failed() const { return schedule_.stage() == BackupSchedule::Stage::Stopped; }
    const BackupSchedule& schedule() const { return schedule_; }

private:
    ConsoleView view_;
    BackupSchedule schedule_;
};

// Runs the headless agent on the real clock for `folders` until SIGTERM, SIGINT or SIGHUP
// (exit 0).
int runHeadless(const AgentFolders& folders = {});

}  // namespace quor::agent::schedule
