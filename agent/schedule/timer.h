#pragma once
// The timers that drive the agent's schedule. The window hands in Qt timers, the headless mode
// and the tests a TimerQueue; the schedule itself only sees these two interfaces.
#include <chrono>
#include <functional>
#include <memory>

namespace quor::agent::schedule {

// A repeating timer: once started it fires every interval until stopped. A one-shot timer is a
// timer whose callback stops it. Callbacks run on the thread that owns the timer's factory.
class Timer {
public:
    virtual ~Timer() = default;
    // (Re)starts the timer: the first timeout comes one interval from now.
    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class TimerFactory {
public:
    virtual ~TimerFactory() = default;
    // The timer is created stopped. It must not outlive the factory.
    virtual std::unique_ptr<Timer> createTimer(std::function<void()> onTimeout) = 0;
};

}  // namespace quor::agent::schedule
