#pragma once
// Where the schedule shows what it does: the agent window, or nothing much when headless.
#include <string>

namespace quor::agent::schedule {

class ScheduleView {
public:
    virtual ~ScheduleView() = default;
    // Connects the log's echo to this view; called before the first line the schedule logs.
    virtual void attachLog() = 0;
    // The configuration is loaded, so the log file can be written from now on.
    virtual void logAvailable() {}
    virtual void showIssuer(const std::string& fantasia, const std::string& outros) = 0;
    // The issuer could not be read: the start-up sequence waits for the database. Called at
    // the first failure of a wait, not at each retry.
    virtual void waitingForDatabase() {}
    // The animated picture starts with the first backup and never stops.
    virtual void startAnimation() = 0;
    virtual void notify(const std::string& title, const std::string& message) = 0;
    virtual void showStatus(const std::string& text) = 0;
    // The start-up sequence ended on an error; nothing more runs until the agent restarts.
    virtual void showError(const std::string& text) = 0;
    // A step of the start-up sequence failed and will be tried again; the schedule goes on
    // (StartupFailure::RetryOnSchedule only).
    virtual void showRetry(const std::string&) {}
};

}  // namespace quor::agent::schedule
