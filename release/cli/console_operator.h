#pragma once
// The operator of a headless run: the run log on standard output, message boxes and progress
// texts on standard error.
#include <ostream>
#include <string>

#include "plumbing/operator.h"

namespace quor::release {

class ConsoleOperator : public Operator {
public:
    ConsoleOperator(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    // Each line of the text on its own output line; a trailing line break gives an empty line.
    void logLine(const std::string& line) override;
    // "> " + text.
    void progress(const std::string& text) override;
    // CAPTION + ": " + text (the program's name when there is no caption), its line breaks
    // ("\r\n", "\r" or "\n") as new lines.
    void messageBox(const MessageBoxRequest& request) override;
    void pause(std::chrono::milliseconds duration) override;

private:
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace quor::release
