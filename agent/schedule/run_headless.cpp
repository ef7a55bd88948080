#include "schedule/run_headless.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <iostream>
#include <thread>

#include "config/extra_controller.h"
#include "schedule/agent_actions.h"

namespace quor::agent::schedule {

ConsoleView::ConsoleView(std::ostream& out, std::function<void()> onError)
    : out_(out), onError_(std::move(onError)) {}

ConsoleView::~ConsoleView() {
    TExtraController::setEcho({});
}

void ConsoleView::attachLog() {
    TExtraController::setEcho([this](const std::string& echoText) { writeLine(echoText); });
}

void ConsoleView::showIssuer(const std::string& fantasia, const std::string& outros) {
    writeLine(fantasia + " - " + outros);
}

void ConsoleView::notify(const std::string& title, const std::string& message) {
    writeLine(title + ": " + message);
}

void ConsoleView::showError(const std::string& text) {
    writeLine(text);
    if (onError_) onError_();
}

void ConsoleView::writeLine(const std::string& line) {
    std::lock_guard lock(mutex_);
    out_ << line << std::endl;
}

HeadlessAgent::HeadlessAgent(ScheduleActions& actions, TimerFactory& timers,
                             std::function<TimeOfDay()> timeOfDay, std::ostream& out,
                             std::function<void()> onError)
    : view_(out, std::move(onError)), schedule_(actions, view_, timers, std::move(timeOfDay)) {}

namespace {

// Blocks SIGTERM and SIGINT in this thread and in every thread started after it (the backup
// jobs), and hands them to one waiting thread that ends the queue's run.
class StopOnSignal {
public:
    explicit StopOnSignal(TimerQueue& queue) {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGTERM);
        sigaddset(&signals_, SIGINT);
        sigaddset(&signals_, kWakeSignal);
        pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
        waiter_ = std::thread([this, &queue] {
            while (true) {
                int received = 0;
                sigwait(&signals_, &received);
                if (received != kWakeSignal) {
                    queue.stop();
                    return;
                }
                if (finishing_) return;
            }
        });
    }
    ~StopOnSignal() {
        finishing_ = true;
        pthread_kill(waiter_.native_handle(), kWakeSignal);  // a no-op when it already ended
        waiter_.join();
        pthread_sigmask(SIG_UNBLOCK, &signals_, nullptr);
    }

private:
    static constexpr int kWakeSignal = SIGUSR1;
    sigset_t signals_;
    std::atomic<bool> finishing_{false};
    std::thread waiter_;
};

}  // namespace

int runHeadless() {
    AgentActions actions;
    TimerQueue queue;
    HeadlessAgent agent(actions, queue, agentTimeOfDay, std::cout, [&queue] { queue.stop(); });
    {
        StopOnSignal stopOnSignal(queue);
        agent.start();
        queue.run();
    }
    return agent.failed() ? 1 : 0;
}

}  // namespace quor::agent::schedule
