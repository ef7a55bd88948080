#pragma once
// The schedule's timers as Qt timers of the window's thread.
#include <QObject>

#include "schedule/timer.h"

namespace quor::agent::ui {

class QtTimerFactory : public schedule::TimerFactory {
public:
    // Timers become children of `owner`, so they stop with it.
    explicit QtTimerFactory(QObject* owner) : owner_(owner) {}
    std::unique_ptr<schedule::Timer> createTimer(std::function<void()> onTimeout) override;

private:
    QObject* owner_;
};

}  // namespace quor::agent::ui
