/*
 * Keeps one progress line on standard error, built from the stage, its detail and the elapsed
 * time. A background thread wakes every 200 ms and redraws when the text differs from what is on
 * screen, which is how the clock advances. Every other call changes the text under the same mutex
 * and draws at once. Run-log lines and message boxes go through ConsoleOperator, with the progress
 * line erased first when it would be in their way.
 */
#include "cli/terminal_operator.h"

#include <fmt/format.h>

namespace quor::release {

namespace chr = std::chrono;

namespace {

constexpr auto kRedrawInterval = chr::milliseconds(200);
const char* const kEraseLine = "\r\033[K";

// "mm:ss", or "h:mm:ss" from one hour on.
std::string elapsedText(chr::steady_clock::duration elapsed) {
    const auto s = chr::duration_cast<chr::seconds>(elapsed).count();
    // For example, 3725 s gives "1:02:05" and 125 s gives "02:05".
    if (s >= 3600) return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
    return fmt::format("{:02}:{:02}", s / 60, s % 60);
}

// The first `columns` characters of UTF-8 text.
std::string cut(const std::string& text, int columns) {
    int characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        // Stops at the lead byte of character columns+1, so a multi-byte character is never split.
        if (starts && ++characters > columns) return text.substr(0, i);
    }
    return text;
}

}  // namespace

TerminalOperator::TerminalOperator(std::ostream& out, std::ostream& err, bool runLogOnScreen,
                                   int columns)
    : plain_(out, err),
      err_(err),
      runLogOnScreen_(runLogOnScreen),
      columns_(columns > 0 ? columns : 80),
      redrawing_([this](std::stop_token stop) { redrawEvery(stop); }) {}

TerminalOperator::~TerminalOperator() {
    finish();
}

std::string TerminalOperator::progressLine(chr::steady_clock::duration elapsed,
                                           const std::string& stage, const std::string& detail,
                                           int columns) {
    std::string line = "[" + elapsedText(elapsed) + "] " + stage;
    // Without a stage, the detail follows the time directly, with no ": ".
    if (!detail.empty()) line += (stage.empty() ? "" : ": ") + detail;
    // The last column stays free: a line that fills it makes some terminals wrap.
    return cut(line, columns - 1);
}

std::string TerminalOperator::currentLine() const {
    return progressLine(chr::steady_clock::now() - start_, stage_, detail_, columns_);
}

void TerminalOperator::draw() {
    if (finished_) return;
    drawn_ = currentLine();
    // Erasing after the text clears whatever a longer earlier line left behind.
    err_ << '\r' << drawn_ << "\033[K" << std::flush;
}

void TerminalOperator::erase() {
    if (drawn_.empty()) return;
    err_ << kEraseLine << std::flush;
    drawn_.clear();
}

void TerminalOperator::redrawEvery(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        // The predicate never holds, so the wait ends only on the interval or a stop request; the
        // lock is released while waiting.
        wake_.wait_for(lock, stop, kRedrawInterval, [] { return false; });
        // Redraws only when the text changed, which mostly happens because the elapsed seconds
        // ticked.
        if (!stop.stop_requested() && currentLine() != drawn_) draw();
    }
}

void TerminalOperator::logLine(const std::string& line) {
    std::lock_guard lock(mutex_);
    // The line comes back at the next redraw, below the run log.
    if (runLogOnScreen_) erase();
    plain_.logLine(line);
}

void TerminalOperator::progress(const std::string& text) {
    std::lock_guard lock(mutex_);
    detail_ = text;
    draw();
}

void TerminalOperator::messageBox(const MessageBoxRequest& request) {
    std::lock_guard lock(mutex_);
    erase();
    plain_.messageBox(request);
    draw();
}

void TerminalOperator::pause(chr::milliseconds duration) {
    // Called without mutex_, so redrawing goes on during the pause.
    plain_.pause(duration);
}

void TerminalOperator::stage(const std::string& name) {
    std::lock_guard lock(mutex_);
    stage_ = name;
    detail_.clear();
    draw();
}

void TerminalOperator::gate(int k, int n, const std::string& step) {
    std::lock_guard lock(mutex_);
    detail_ = fmt::format("gate {} de {}: {}", k, n, step);
    draw();
}

void TerminalOperator::lineOfItsOwn(const std::string& line) {
    std::lock_guard lock(mutex_);
    erase();
    err_ << line << '\n' << std::flush;
}

void TerminalOperator::finish() {
    {
        std::lock_guard lock(mutex_);
        if (finished_) return;
        // Set under the lock, so a redraw that is already waiting draws nothing afterwards.
        finished_ = true;
        erase();
    }
    // The thread is stopped and joined outside the lock: it needs mutex_ to leave its wait, so
    // joining while holding the lock would never return.
    redrawing_.request_stop();
    if (redrawing_.joinable()) redrawing_.join();
}

}  // namespace quor::release
