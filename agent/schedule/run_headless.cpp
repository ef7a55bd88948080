/*
 * Runs the schedule without a window. ConsoleView turns view calls into lines on two streams under
 * one mutex. HeadlessAgent pairs that view with a BackupSchedule set to RetryOnSchedule.
 * runHeadless connects the real actions, a TimerQueue and the agent clock, then blocks in the
 * queue until a signal or onError stops it.
 */
#include "schedule/run_headless.h"

#include <iostream>

#include "config/extra_controller.h"
#include "platform/termination_signal.h"
#include "schedule/agent_actions.h"

namespace quor::agent::schedule {

ConsoleView::ConsoleView(std::ostream& out, std::ostream& err, std::function<void()> onError)
    : out_(out), err_(err), onError_(std::move(onError)) {}

ConsoleView::~ConsoleView() {
    // Clears the log hooks so the controller no longer calls into this view once it is gone.
    TExtraController::setEcho({});
    TExtraController::setFailureOutput({});
}

void ConsoleView::attachLog() {
    TExtraController::setEcho([this](const std::string& echoText) { writeLine(out_, echoText); },
                              true);
    TExtraController::setFailureOutput(
        [this](const std::string& echoText) { writeLine(err_, echoText); });
}

void ConsoleView::showIssuer(const std::string& fantasia, const std::string& outros) {
    writeLine(out_, fantasia + " - " + outros);
}

void ConsoleView::notify(const std::string& title, const std::string& message) {
    writeLine(out_, title + ": " + message);
}

void ConsoleView::showError(const std::string& text) {
    writeLine(err_, text);
    // runHeadless passes queue.stop here, so an error that ends the sequence also ends run().
    if (onError_) onError_();
}

void ConsoleView::writeLine(std::ostream& stream, const std::string& line) {
    // One lock covers both streams, so lines from the backup thread and the timer thread never
    // interleave.
    std::lock_guard lock(mutex_);
    stream << line << std::endl;
}

HeadlessAgent::HeadlessAgent(ScheduleActions& actions, TimerFactory& timers,
                             std::function<TimeOfDay()> timeOfDay, std::ostream& out,
                             std::ostream& err, std::function<void()> onError)
    : view_(out, err, std::move(onError)),
      schedule_(actions, view_, timers, std::move(timeOfDay), StartupFailure::RetryOnSchedule) {}

int runHeadless(const AgentFolders& folders) {
    AgentActions actions(folders);
    TimerQueue queue;
    HeadlessAgent agent(actions, queue, agentTimeOfDay, std::cout, std::cerr,
                        [&queue] { queue.stop(); });
    {
        // SIGTERM, SIGINT and SIGHUP end the run (exit 0).
        platform::TerminationSignalWatch stopOnSignal([&queue] { queue.stop(); }, 0);
        // Armed inside the signal watch's scope, so a signal during the 30-second start-up delay
        // already ends the run.
        agent.start();
        queue.run();
    }
    // With RetryOnSchedule the stage never becomes Stopped, so this returns 0 for the headless
    // agent.
    return agent.failed() ? 1 : 0;
}

}  // namespace quor::agent::schedule
