/*
 * Wraps another Operator so that a long step shows its elapsed time on the progress label. Watches
 * push named steps onto a stack; a background thread waits until the outermost has run for after_,
 * then rewrites the label every every_. When a watch ends and no long step remains, stop() puts
 * the last ordinary progress text back. mutex_ guards the shared state and forwarding_ serializes
 * calls into the wrapped operator; where both are held, forwarding_ is taken first.
 */
#include "plumbing/progress_ticker.h"

#include <cctype>

namespace quor::release {

ProgressTicker::ProgressTicker(Operator& shown, std::chrono::milliseconds after,
                               std::chrono::milliseconds every)
    : shown_(shown),
      after_(after),
      every_(every),
      thread_([this](std::stop_token stop) { tick(stop); }) {}

// Wakes a waiting tick so it sees the stop request; the jthread member then joins it.
ProgressTicker::~ProgressTicker() {
    thread_.request_stop();
    wake_.notify_all();
}

void ProgressTicker::logLine(const std::string& line) {
    std::lock_guard lock(forwarding_);
    shown_.logLine(line);
}

void ProgressTicker::progress(const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        last_ = text;
        // A fresh text replaces any ticking text, so a later stop() has nothing to restore.
        ticked_ = false;
    }
    std::lock_guard lock(forwarding_);
    shown_.progress(text);
}

void ProgressTicker::messageBox(const MessageBoxRequest& request) {
    std::lock_guard lock(forwarding_);
    shown_.messageBox(request);
}

void ProgressTicker::boxShownByAWindow(const MessageBoxRequest& request) {
    std::lock_guard lock(forwarding_);
    shown_.boxShownByAWindow(request);
}

void ProgressTicker::pause(std::chrono::milliseconds duration) {
    shown_.pause(duration);
}

void ProgressTicker::stage(const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        stage_ = text;
    }
    progress(text);
}

ProgressTicker::Watch::Watch(ProgressTicker* ticker, const std::string& what) : ticker_(ticker) {
    // A null ticker makes the watch do nothing.
    if (ticker_) ticker_->start(what);
}

ProgressTicker::Watch::~Watch() {
    if (ticker_) ticker_->stop();
}

void ProgressTicker::start(const std::string& what) {
    std::lock_guard lock(mutex_);
    running_.push_back({what, Clock::now()});
    // The ticking thread waits on the outermost watch only.
    if (running_.size() == 1) wake_.notify_all();
}

void ProgressTicker::stop() {
    std::string restore;
    {
        std::lock_guard lock(mutex_);
        if (!running_.empty()) running_.pop_back();
        if (running_.empty()) wake_.notify_all();
        // An outer watch still running long is shown again by the next tick.
        if (!ticked_ || movingText(Clock::now())) return;
        // Only a text this thread put up is replaced; clearing ticked_ keeps a second stop from
        // restoring again.
        ticked_ = false;
        restore = last_;
    }
    // Taken only after mutex_ is released, so the order forwarding_ then mutex_ that tick() uses
    // is kept.
    std::lock_guard lock(forwarding_);
    shown_.progress(restore);
}

std::optional<std::string> ProgressTicker::movingText(Clock::time_point now) const {
    std::string text;
    for (const Running& r : running_) {
        const auto elapsed = now - r.since;
        if (elapsed < after_) break;  // the inner ones started later still
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
        // With after_ at 3 s, an outer watch "Carga" at 12 s and an inner one at 2 s give "Carga
        // (12 s)" alone.
        text += (text.empty() ? "" : " - ") + r.what + " (" + std::to_string(seconds) + " s)";
    }
    if (text.empty()) return std::nullopt;
    const std::string& start = stage_.empty() ? last_ : stage_;
    // Prefixed with the stage, else the last progress text, as "Stage - Carga (12 s)".
    return start.empty() ? text : start + " - " + text;
}

void ProgressTicker::tick(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        if (running_.empty()) {
            // The stop token also ends this wait, so the destructor never waits for a watch.
            wake_.wait(lock, stop, [&] { return !running_.empty(); });
            continue;
        }
        const auto now = Clock::now();
        if (!movingText(now)) {
            // Until the outermost watch has run long enough, or it ends.
            const auto outermost = running_.front().since;
            wake_.wait_for(lock, stop, outermost + after_ - now,
                           [&] { return running_.empty() || running_.front().since != outermost; });
            continue;
        }
        lock.unlock();
        {
            // Worked out again under forwarding_: a watch that ended meanwhile has had its text
            // put back by stop(), which must stay.
            std::lock_guard forward(forwarding_);
            std::optional<std::string> fresh;
            {
                std::lock_guard again(mutex_);
                fresh = movingText(Clock::now());
                ticked_ = ticked_ || fresh.has_value();
            }
            if (fresh) shown_.progress(*fresh);
        }
        lock.lock();
        // Statements come and go quickly inside a loader: the text moves once per `every_`.
        wake_.wait_for(lock, stop, every_, [&] { return running_.empty(); });
    }
}

// Collapses each whitespace run to one space and drops leading and trailing ones: "  select *\n
// from T " gives "select * from T"; a text reaching 60 kept characters is cut there, with "..."
// appended.
std::string ProgressTicker::resumo(const std::string& sql) {
    constexpr size_t kLength = 60;
    std::string out;
    bool space = false;
    for (unsigned char c : sql) {
        if (std::isspace(c)) {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += static_cast<char>(c);
        if (out.size() >= kLength) return out + "...";
    }
    return out;
}

}  // namespace quor::release
