#pragma once
// What a run needs from the person at the screen: the run log (MemoSQL), the progress label
// (LbProgresso), message boxes and pauses. The window implements it; headless runs print.
#include <chrono>
#include <string>
#include <vector>

namespace quor::release {

enum class MessageIcon { Error, Warning, Information };

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::Error;
    bool taskModal = false;
};

class Operator {
public:
    virtual ~Operator() = default;
    // Appends one line to the run log.
    virtual void logLine(const std::string& line) = 0;
    // Replaces the progress label's text.
    virtual void progress(const std::string& text) = 0;
    // Shows a message box and returns when the operator has closed it.
    virtual void messageBox(const MessageBoxRequest& request) = 0;
    virtual void pause(std::chrono::milliseconds duration) = 0;
};

// The lines a logged text shows as, wherever the run log is written: split at "\r\n", "\r"
// and "\n"; "a\n" gives {"a", ""}.
std::vector<std::string> linhasDoTexto(const std::string& text);

}  // namespace quor::release
