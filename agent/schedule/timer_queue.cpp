/*
 * Provides a timer factory whose timers are entries in one map keyed by id, guarded by one mutex.
 * Each QueuedTimer only edits its own entry and erases it when destroyed. Time is the counter
 * now_. advance moves it by hand and fires whatever falls due. run follows the steady clock from
 * realOrigin_ and sleeps on the condition variable until the earliest due time, or until start or
 * stop wakes it. Callbacks run with the lock released, so they may start, stop or create timers.
 */
#include "schedule/timer_queue.h"

#include <algorithm>
#include <tuple>

namespace quor::agent::schedule {

class TimerQueue::QueuedTimer : public Timer {
public:
    QueuedTimer(TimerQueue& queue, int id) : queue_(queue), id_(id) {}
    ~QueuedTimer() override {
        std::lock_guard lock(queue_.mutex_);
        queue_.entries_.erase(id_);
    }
    void start(std::chrono::milliseconds interval) override {
        {
            std::lock_guard lock(queue_.mutex_);
            Entry& entry = queue_.entries_.at(id_);
            entry.interval = interval;
            entry.due = queue_.now_ + interval;
            // A fresh armedOrder puts a timer started later behind others that are due at the same
            // instant.
            entry.armedOrder = queue_.nextArmedOrder_++;
            entry.active = true;
        }
        queue_.wake_.notify_all();  // run() may be sleeping towards a later timeout
    }
    void stop() override {
        std::lock_guard lock(queue_.mutex_);
        queue_.entries_.at(id_).active = false;
    }
    bool isActive() const override {
        std::lock_guard lock(queue_.mutex_);
        return queue_.entries_.at(id_).active;
    }

private:
    TimerQueue& queue_;
    int id_;
};

std::unique_ptr<Timer> TimerQueue::createTimer(std::function<void()> onTimeout) {
    std::lock_guard lock(mutex_);
    const int id = nextId_++;
    entries_[id].onTimeout = std::move(onTimeout);
    return std::make_unique<QueuedTimer>(*this, id);
}

TimerQueue::Duration TimerQueue::elapsed() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void TimerQueue::setTimeListener(std::function<void(Duration)> listener) {
    std::lock_guard lock(mutex_);
    timeListener_ = std::move(listener);
}

const TimerQueue::Entry* TimerQueue::earliestActive() const {
    const Entry* earliest = nullptr;
    for (const auto& [id, entry] : entries_) {
        // On equal due times the lower armedOrder wins, meaning the timer armed first fires first.
        if (entry.active && (!earliest || std::tie(entry.due, entry.armedOrder) <
                                              std::tie(earliest->due, earliest->armedOrder))) {
            earliest = &entry;
        }
    }
    return earliest;
}

bool TimerQueue::fireNextDue(Duration limit) {
    std::function<void()> onTimeout;
    std::function<void(Duration)> listener;
    Duration firedAt;
    {
        std::lock_guard lock(mutex_);
        auto* entry = const_cast<Entry*>(earliestActive());
        // Nothing is due within limit, which ends the caller's firing loop.
        if (!entry || entry->due > limit) return false;
        // Following the real clock, a late timeout fires at the real time, so a timer the
        // callback re-arms counts its interval from now and not from the missed due time.
        now_ = std::max(entry->due, realNow());
        firedAt = now_;
        // Re-armed before the callback runs, so a callback that stops or restarts it wins.
        entry->due += entry->interval;
        entry->armedOrder = nextArmedOrder_++;
        // Copies are taken so the callback and listener run after the lock is released; a callback
        // that starts or stops its timer locks mutex_ again.
        onTimeout = entry->onTimeout;
        listener = timeListener_;
    }
    if (listener) listener(firedAt);
    onTimeout();
    return true;
}

int TimerQueue::advance(Duration by) {
    Duration target;
    {
        std::lock_guard lock(mutex_);
        target = now_ + by;
    }
    int fired = 0;
    while (fireNextDue(target)) ++fired;
    std::function<void(Duration)> listener;
    {
        std::lock_guard lock(mutex_);
        // now_ ends on target even when the last timeout was earlier.
        now_ = target;
        listener = timeListener_;
    }
    if (listener) listener(target);
    return fired;
}

TimerQueue::Duration TimerQueue::realNow() const {
    if (!realOrigin_) return now_;
    return std::chrono::duration_cast<Duration>(Steady::now() - *realOrigin_);
}

void TimerQueue::run() {
    {
        std::lock_guard lock(mutex_);
        // The origin is set back by now_, so realNow() continues from the current counter instead
        // of restarting at zero.
        realOrigin_ = Steady::now() - now_;
    }
    while (true) {
        Duration limit;
        {
            std::unique_lock lock(mutex_);
            if (stopRequested_) break;
            if (const Entry* next = earliestActive()) {
                // Wakes at the earliest due time, or sooner when start or stop notifies; an early
                // wake only loops.
                wake_.wait_until(lock, *realOrigin_ + next->due);
            } else {
                wake_.wait(lock);
            }
            if (stopRequested_) break;
            // Fires up to the real time reached, so timeouts that passed while a callback ran fire
            // now.
            limit = realNow();
        }
        while (fireNextDue(limit)) {
        }
    }
    std::lock_guard lock(mutex_);
    // Holds the counter at the real time reached, so a later advance or run continues from there.
    now_ = realNow();
    realOrigin_.reset();
}

void TimerQueue::stop() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    wake_.notify_all();
}

}  // namespace quor::agent::schedule
