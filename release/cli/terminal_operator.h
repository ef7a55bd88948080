#pragma once
// The operator of a headless run whose standard error is a terminal: the run log and the boxes
// as ConsoleOperator writes them, and instead of the "> TEXT" lines one progress line on
// standard error, redrawn in place ("\r", erase to the end of the line) with the stage, the
// gate under way, its step and the time since the start.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

#include "cli/console_operator.h"

namespace quor::release {

class TerminalOperator : public Operator {
public:
    // `columns`: the terminal's width (0: 80); the line is cut to fit, so it never wraps.
    // `runLogOnScreen`: standard output is the same screen, so the progress line makes way for
    // each run-log line. Starts the clock and the redrawing.
    TerminalOperator(std::ostream& out, std::ostream& err, bool runLogOnScreen, int columns);
    // Ends the progress line (finish()).
    ~TerminalOperator() override;

    void logLine(const std::string& line) override;
    // The stage's detail: the progress label's text.
    void progress(const std::string& text) override;
    // On lines of their own: the progress line is removed first and drawn again below.
    void messageBox(const MessageBoxRequest& request) override;
    void pause(std::chrono::milliseconds duration) override;

    // A new stage: its name, with no detail yet.
    void stage(const std::string& name);
    // The gate the alignment enters: "gate k de n: step".
    void gate(int k, int n, const std::string& step);
    // A line of its own on standard error (the database copy's messages with --verbose).
    void lineOfItsOwn(const std::string& line);
    // Stops redrawing and removes the progress line; idempotent.
    void finish();

    // The progress line for these parts, cut to `columns` characters (UTF-8 aware).
    static std::string progressLine(std::chrono::steady_clock::duration elapsed,
                                    const std::string& stage, const std::string& detail,
                                    int columns);

private:
    std::string currentLine() const;
    void draw();   // with mutex_ held
    void erase();  // with mutex_ held
    void redrawEvery(std::stop_token stop);

    ConsoleOperator plain_;
    std::ostream& err_;
    const bool runLogOnScreen_;
    const int columns_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::string stage_, detail_;
    std::string drawn_;  // the line on screen; empty when none is
    bool finished_ = false;
    std::jthread redrawing_;
};

}  // namespace quor::release
