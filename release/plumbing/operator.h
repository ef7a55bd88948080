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
    // A box a window of the run has shown by itself (the database copy's): nothing more is
    // shown, it is only recorded where the run is kept.
    virtual void boxShownByAWindow(const MessageBoxRequest& request) { (void)request; }
};

// The lines a logged text shows as, wherever the run log is written: split at "\r\n", "\r"
// and "\n"; "a\n" gives {"a", ""}.
std::vector<std::string> linhasDoTexto(const std::string& text);

// The caption a box shows: its own, or the program's name when it has none.
std::string legendaDaCaixa(const MessageBoxRequest& request);
// The lines a box leaves in a kept run log: each line of its text as "[caixa CAPTION] " + line,
// so that a reader tells them from the run's own lines.
std::vector<std::string> linhasDaCaixa(const MessageBoxRequest& request);

}  // namespace quor::release
