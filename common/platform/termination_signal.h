#pragma once
// Turns SIGTERM and SIGINT into a call: while the object lives, the first such signal calls
// onSignal on a waiting thread of the object's own; the handlers in place before come back when
// it ends. The signal handler itself only writes to a pipe, since any thread may receive the
// signal (the database client's own threads too).
#include <signal.h>

#include <functional>
#include <thread>

namespace quor::platform {

class TerminationSignalWatch {
public:
    explicit TerminationSignalWatch(std::function<void()> onSignal);
    ~TerminationSignalWatch();
    TerminationSignalWatch(const TerminationSignalWatch&) = delete;
    TerminationSignalWatch& operator=(const TerminationSignalWatch&) = delete;

private:
    int pipe_[2] = {-1, -1};
    struct sigaction previousTerm_ {};
    struct sigaction previousInt_ {};
    std::thread waiter_;
};

}  // namespace quor::platform
