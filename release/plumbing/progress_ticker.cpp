#include "plumbing/progress_ticker.h"

#include <cctype>

namespace quor::release {

ProgressTicker::ProgressTicker(Operator& shown, std::chrono::milliseconds after,
                               std::chrono::milliseconds every)
    : shown_(shown),
      after_(after),
      every_(every),
      thread_([this](std::stop_token stop) { tick(stop); }) {}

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

ProgressTicker::Watch::Watch(ProgressTicker* ticker, const std::string& what) : ticker_(ticker) {
    if (ticker_) ticker_->start(what);
}

ProgressTicker::Watch::~Watch() {
    if (ticker_) ticker_->stop();
}

void ProgressTicker::start(const std::string& what) {
    std::lock_guard lock(mutex_);
    running_ = what;
    since_ = Clock::now();
    wake_.notify_all();
}

void ProgressTicker::stop() {
    std::string restore;
    {
        std::lock_guard lock(mutex_);
        running_.reset();
        if (!ticked_) return;
        ticked_ = false;
        restore = last_;
    }
    std::lock_guard lock(forwarding_);
    shown_.progress(restore);
}

void ProgressTicker::tick(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        if (!running_) {
            wake_.wait(lock, stop, [&] { return running_.has_value(); });
            continue;
        }
        const auto elapsed = Clock::now() - since_;
        if (elapsed < after_) {
            const auto started = since_;
            wake_.wait_for(lock, stop, after_ - elapsed,
                           [&] { return !running_ || since_ != started; });
            continue;
        }
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
        const std::string text = (last_.empty() ? "" : last_ + " - ") + *running_ + " (" +
                                 std::to_string(seconds) + " s)";
        const auto started = since_;
        lock.unlock();
        {
            // Shown only while the same watch runs: a watch that ended has its text back.
            std::lock_guard forward(forwarding_);
            bool same = false;
            {
                std::lock_guard again(mutex_);
                same = running_ && since_ == started;
                ticked_ = ticked_ || same;
            }
            if (same) shown_.progress(text);
        }
        lock.lock();
        wake_.wait_for(lock, stop, every_, [&] { return !running_ || since_ != started; });
    }
}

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
