/*
 * Carries a run's log lines, progress texts and message boxes to the window's thread and calls the
 * RunView there. Texts are posted without waiting, while boxes block the calling thread until
 * shown. On the window's own thread, every call runs at once.
 */
#include "ui/window_operator.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <thread>

#include "plumbing/pauses.h"

namespace quor::release::ui {

namespace {

bool onThreadOf(const QObject& context) {
    return QThread::currentThread() == context.thread();
}

}  // namespace

void postToGui(QObject& context, std::function<void()> work) {
    if (onThreadOf(context)) {
        work();
        return;
    }
    // The work is moved into the queued call, and the caller goes on without waiting.
    QMetaObject::invokeMethod(&context, std::move(work), Qt::QueuedConnection);
}

void runOnGui(QObject& context, const std::function<void()>& work) {
    if (onThreadOf(context)) {
        work();
        return;
    }
    // The same-thread check above is needed because a blocking queued call to an object on the
    // caller's own thread would deadlock.
    QMetaObject::invokeMethod(&context, work, Qt::BlockingQueuedConnection);
}

void WindowOperator::logLine(const std::string& line) {
    // The text is converted and copied into the lambda, so it stays valid after the caller's
    // string is gone.
    postToGui(context_, [this, text = QString::fromStdString(line)] { view_.appendRunLog(text); });
}

void WindowOperator::progress(const std::string& text) {
    postToGui(context_,
              [this, shown = QString::fromStdString(text)] { view_.showProgress(shown); });
}

void WindowOperator::messageBox(const MessageBoxRequest& request) {
    // Capturing request by reference holds only because runOnGui does not return before the box
    // call ends.
    runOnGui(context_, [this, &request] { view_.showMessageBox(request); });
}

void WindowOperator::pause(std::chrono::milliseconds given) {
    const auto duration = pauseLength(given);
    if (!onThreadOf(context_)) {
        std::this_thread::sleep_for(duration);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    // Timers and paints go on during the pause, while clicks and keys wait until it ends.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace quor::release::ui
