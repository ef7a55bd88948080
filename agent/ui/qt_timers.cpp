/*
 * Adapts the schedule's Timer interface onto QTimer objects created as children of the factory's
 * owner, so they run on the owner's thread.
 */
#include "ui/qt_timers.h"

#include <QPointer>
#include <QTimer>

namespace quor::agent::ui {
namespace {

class QtTimer : public schedule::Timer {
public:
    QtTimer(QObject* owner, std::function<void()> onTimeout) : timer_(new QTimer(owner)) {
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_, &QTimer::timeout, timer_, std::move(onTimeout));
    }
    // If the owner already deleted the QTimer, the QPointer is null and deleting it does nothing;
    // the same null check makes start and stop no-ops.
    ~QtTimer() override { delete timer_.data(); }
    void start(std::chrono::milliseconds interval) override {
        if (timer_) timer_->start(interval);
    }
    void stop() override {
        if (timer_) timer_->stop();
    }
    bool isActive() const override { return timer_ && timer_->isActive(); }

private:
    QPointer<QTimer> timer_;
};

}  // namespace

std::unique_ptr<schedule::Timer> QtTimerFactory::createTimer(std::function<void()> onTimeout) {
    return std::make_unique<QtTimer>(owner_, std::move(onTimeout));
}

}  // namespace quor::agent::ui
