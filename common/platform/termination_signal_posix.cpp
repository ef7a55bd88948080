#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/termination_signal.h"

namespace quor::platform {

namespace {
std::atomic<int>& writeEnd() {
    static std::atomic<int> fd{-1};
    return fd;
}
}  // namespace

TerminationSignalWatch::TerminationSignalWatch(std::function<void()> onSignal) {
    if (pipe(pipe_) != 0) return;
    writeEnd().store(pipe_[1]);
    struct sigaction action {};
    action.sa_handler = [](int) {
        const char byte = 's';
        [[maybe_unused]] auto written = write(writeEnd().load(), &byte, 1);
    };
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &previousTerm_);
    sigaction(SIGINT, &action, &previousInt_);
    waiter_ = std::thread([this, onSignal = std::move(onSignal)] {
        char byte = 0;
        while (read(pipe_[0], &byte, 1) < 0 && errno == EINTR) {
        }
        if (byte == 's') onSignal();
    });
}

TerminationSignalWatch::~TerminationSignalWatch() {
    if (!waiter_.joinable()) return;
    sigaction(SIGTERM, &previousTerm_, nullptr);
    sigaction(SIGINT, &previousInt_, nullptr);
    const char wake = 'w';  // the watch ends without a signal
    [[maybe_unused]] auto written = write(pipe_[1], &wake, 1);
    waiter_.join();
    close(pipe_[0]);
    close(pipe_[1]);
}

}  // namespace quor::platform
