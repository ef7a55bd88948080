#pragma once
// An operator between the run and the one that shows it, which keeps the progress text moving
// while a piece of work runs long: while a watch lives longer than `after`, the shown progress
// becomes the stage's text (or, before any stage, the last progress text), then " - ", what runs
// and its elapsed seconds, refreshed every `every`; when the watch ends the last progress text
// comes back. Watches nest (a loader, then each of its statements): every one running longer
// than `after` is shown, outermost first. Everything else is forwarded as it comes, one call at
// a time.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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
    // Shows a stage's text as progress() does, and keeps it as the start of the moving text
    // until the next stage, whatever progress texts the stage shows meanwhile.
    void stage(const std::string& text);

    // What runs now (a loader's name, a statement's first words), until the watch is destroyed;
    // watches end in the reverse order of their start.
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
    struct Running {
        std::string what;
        Clock::time_point since;
    };
    void start(const std::string& what);
    void stop();
    void tick(std::stop_token stop);
    // The text to show now, or nothing when no watch has run `after_` yet. Under mutex_.
    std::optional<std::string> movingText(Clock::time_point now) const;

    Operator& shown_;
    const std::chrono::milliseconds after_, every_;
    std::mutex mutex_;       // guards the fields below
    std::mutex forwarding_;  // one call into shown_ at a time
    std::condition_variable_any wake_;
    std::string last_;              // the last progress text of the run
    std::string stage_;             // the running stage's text
    std::vector<Running> running_;  // outermost first
    bool ticked_ = false;           // a moving text is shown instead of last_
    std::jthread thread_;
};

}  // namespace quor::release
