#pragma once
// Timers kept in one queue and fired in due order on the thread that drives the queue, either
// by simulated time (advance, for tests) or by the real monotonic clock (run, headless mode).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

#include "schedule/timer.h"

namespace quor::agent::schedule {

class TimerQueue : public TimerFactory {
public:
    using Duration = std::chrono::milliseconds;

    TimerQueue() = default;
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    std::unique_ptr<Timer> createTimer(std::function<void()> onTimeout) override;

    // Time elapsed on the queue's own timeline since it was created.
    Duration elapsed() const;
    // Called with the new elapsed time before each timeout fires and at the end of advance(), so
    // a simulated wall clock can follow the queue.
    void setTimeListener(std::function<void(Duration)> listener);

    // Moves the timeline forward by `by`, firing every timeout that falls due on the way, in
    // order of due time (equal times: in the order they were armed). Returns the count fired.
    int advance(Duration by);
    // Follows the real monotonic clock, firing timeouts as they fall due, until stop().
    void run();
    // Ends run() at its next wake-up; callable from any thread.
    void stop();

private:
    struct Entry {
        std::function<void()> onTimeout;
        Duration interval{0};
        Duration due{0};
        std::uint64_t armedOrder = 0;
        bool active = false;
    };
    class QueuedTimer;

    using Steady = std::chrono::steady_clock;
    // Fires the earliest timeout due at or before `limit`; false when there is none.
    bool fireNextDue(Duration limit);
    const Entry* earliestActive() const;  // caller holds mutex_
    Duration realNow() const;             // caller holds mutex_; now_ when simulated

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<int, Entry> entries_;
    int nextId_ = 0;
    std::uint64_t nextArmedOrder_ = 0;
    Duration now_{0};
    bool stopRequested_ = false;
    std::optional<Steady::time_point> realOrigin_;  // set while run() follows the real clock
    std::function<void(Duration)> timeListener_;
};

}  // namespace quor::agent::schedule
