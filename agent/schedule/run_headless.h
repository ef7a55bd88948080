#pragma once
// The agent without a window (`Cofrex --no-gui`), for servers without a desktop: the same
// start-up sequence and daily windows on timers of the calling thread, log lines echoed on
// standard output, no autostart registration.
#include <functional>
#include <mutex>
#include <ostream>

#include "schedule/backup_schedule.h"
#include "schedule/schedule_view.h"
#include "schedule/timer_queue.h"

namespace quor::agent::schedule {

// Shows the schedule on text streams: the log's echo and the balloons as lines on `out`,
// failures and the error that ends the start-up sequence on `err`. Writes from the backup thread
// and the schedule's thread are serialised.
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

private:
    void writeLine(std::ostream& stream, const std::string& line);
    std::ostream& out_;
    std::ostream& err_;
    std::mutex mutex_;
    std::function<void()> onError_;
};

// The headless agent on the given timers: start() arms the start-up sequence. failed() tells
// whether the start-up sequence ended on an error (nothing more will run).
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

// Runs the headless agent on the real clock until SIGTERM, SIGINT or SIGHUP (exit 0), or until the
// start-up sequence ends on an error (exit 1, so a service manager restarts it later).
int runHeadless();

}  // namespace quor::agent::schedule
