#include "schedule/run_headless.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <iostream>
#include <thread>

#include "config/extra_controller.h"
#include "schedule/agent_actions.h"

namespace quor::agent::schedule {

ConsoleView::ConsoleView(std::ostream& out, std::ostream& err, std::function<void()> onError)
    : out_(out), err_(err), onError_(std::move(onError)) {}

ConsoleView::~ConsoleView() {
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
    if (onError_) onError_();
}

void ConsoleView::writeLine(std::ostream& stream, const std::string& line) {
    std::lock_guard lock(mutex_);
    stream << line << std::endl;
}

HeadlessAgent::HeadlessAgent(ScheduleActions& actions, TimerFactory& timers,
                             std::function<TimeOfDay()> timeOfDay, std::ostream& out,
                             std::ostream& err, std::function<void()> onError)
    : view_(out, err, std::move(onError)),
      schedule_(actions, view_, timers, std::move(timeOfDay)) {}

namespace {

// SIGTERM and SIGINT end the queue's run. The handler only writes to a pipe (any thread may
// receive the signal, the database client's own threads too); a waiting thread stops the queue.
class StopOnSignal {
public:
    explicit StopOnSignal(TimerQueue& queue) {
        if (pipe(pipe_) != 0) return;
        writeEnd().store(pipe_[1]);
        struct sigaction action {};
        action.sa_handler = [](int) {
            const char byte = 's';
            [[maybe_unused]] auto written = write(writeEnd().load(), &byte, 1);
        };
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, &previousTerm_);
        sigaction(SIGINT, &action, &previousInt_);
        waiter_ = std::thread([this, &queue] {
            char byte = 0;
            while (read(pipe_[0], &byte, 1) < 0 && errno == EINTR) {
            }
            if (byte == 's') queue.stop();
        });
    }
    ~StopOnSignal() {
        if (!waiter_.joinable()) return;
        sigaction(SIGTERM, &previousTerm_, nullptr);
        sigaction(SIGINT, &previousInt_, nullptr);
        const char wake = 'w';  // the run ended for another reason
        [[maybe_unused]] auto written = write(pipe_[1], &wake, 1);
        waiter_.join();
        close(pipe_[0]);
        close(pipe_[1]);
    }

private:
    static std::atomic<int>& writeEnd() {
        static std::atomic<int> fd{-1};
        return fd;
    }
    int pipe_[2] = {-1, -1};
    struct sigaction previousTerm_ {};
    struct sigaction previousInt_ {};
    std::thread waiter_;
};

}  // namespace

int runHeadless() {
    AgentActions actions;
    TimerQueue queue;
    HeadlessAgent agent(actions, queue, agentTimeOfDay, std::cout, std::cerr,
                        [&queue] { queue.stop(); });
    {
        StopOnSignal stopOnSignal(queue);
        agent.start();
        queue.run();
    }
    return agent.failed() ? 1 : 0;
}

}  // namespace quor::agent::schedule
