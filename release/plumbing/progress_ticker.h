#pragma once
// An operator between the run and the one that shows it, which keeps the progress text moving
// while one piece of work runs long: while a watch lives longer than `after`, the shown progress
// becomes the last progress text, " - ", what runs and its elapsed seconds, refreshed every
// `every`; when the watch ends the last progress text comes back. Everything else is forwarded
// as it comes, one call at a time.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "plumbing/operator.h"

namespace quor::release {

class ProgressTicker : public Operator {
public:
    using Clock = std::chrono::steady_clock;
    explicit ProgressTicker(Operator& shown,
                            std::chrono::milliseconds after = std::chrono::seconds(2),
                            std::chrono::milliseconds every = std::chrono::seconds(1));
    ~ProgressTicker() override;
    ProgressTicker(const ProgressTicker&) = delete;
    ProgressTicker& operator=(const ProgressTicker&) = delete;

    void logLine(const std::string& line) override;
    void progress(const std::string& text) override;
    void messageBox(const MessageBoxRequest& request) override;
    void boxShownByAWindow(const MessageBoxRequest& request) override;
    void pause(std::chrono::milliseconds duration) override;

    // What runs now (a statement's first words, say), until the watch is destroyed. Watches do
    // not nest: a new one replaces the running one.
    class Watch {
    public:
        explicit Watch(ProgressTicker* ticker, const std::string& what);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        ProgressTicker* ticker_;
    };

    // The short form of a statement a watch shows: its first words, white space collapsed.
    static std::string resumo(const std::string& sql);

private:
    void start(const std::string& what);
    void stop();
    void tick(std::stop_token stop);

    Operator& shown_;
    const std::chrono::milliseconds after_, every_;
    std::mutex mutex_;       // guards the fields below
    std::mutex forwarding_;  // one call into shown_ at a time
    std::condition_variable_any wake_;
    std::string last_;  // the last progress text of the run
    std::optional<std::string> running_;
    Clock::time_point since_;
    bool ticked_ = false;
    std::jthread thread_;
};

}  // namespace quor::release
