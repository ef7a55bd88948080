#pragma once
// The operator of a run that executes off the window's thread: log lines and progress texts are
// queued to the window's thread in the order they were written; a message box is shown there
// and the run waits until the operator has closed it, so texts and boxes keep their order.
#include <QObject>
#include <QString>
#include <functional>

#include "plumbing/operator.h"

namespace quor::release::ui {

// What the window shows of a run. Called on the window's thread only.
class RunView {
public:
    virtual ~RunView() = default;
    virtual void appendRunLog(const QString& line) = 0;
    virtual void showProgress(const QString& text) = 0;
    virtual void showMessageBox(const MessageBoxRequest& request) = 0;
};

// Runs `work` on `context`'s thread: at once when called there, else queued behind everything
// posted before it. The queued form does not wait.
void postToGui(QObject& context, std::function<void()> work);
// Runs `work` on `context`'s thread and returns when it has finished.
void runOnGui(QObject& context, const std::function<void()>& work);

class WindowOperator : public Operator {
public:
    // `context` is the window (it owns the thread the view lives on); both outlive the run.
    WindowOperator(QObject& context, RunView& view) : context_(context), view_(view) {}

    void logLine(const std::string& line) override;
    void progress(const std::string& text) override;
    void messageBox(const MessageBoxRequest& request) override;
    // Sleeps on the run's thread; on the window's thread the window keeps painting meanwhile.
    void pause(std::chrono::milliseconds duration) override;

private:
    QObject& context_;
    RunView& view_;
};

}  // namespace quor::release::ui
