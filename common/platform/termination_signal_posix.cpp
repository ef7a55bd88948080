#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/termination_signal.h"

namespace quor::platform {

namespace fs = std::filesystem;

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<int>& writeEnd() {
    static std::atomic<int> fd{-1};
    return fd;
}

void onTerminationSignal(int) {
    const int saved = errno;
    const char byte = 's';
    if (const int fd = writeEnd().load(); fd >= 0) [[maybe_unused]]
        auto n = ::write(fd, &byte, 1);
    errno = saved;
}

// The registered scratch folders, removed at exit() and before a forced end.
struct Registry {
    std::mutex mutex;
    std::multiset<fs::path> folders;
};

Registry& registry() {
    static Registry* r = [] {
        std::atexit([] { removeRegisteredFolders(); });
        return new Registry;  // never destroyed: the atexit call above still needs it
    }();
    return *r;
}

// Waits up to `limit` for a byte on `fd`; the byte, or 0 on time-out.
char waitForByte(int fd, int limitMs) {
    pollfd readable{fd, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&readable, 1, limitMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return 0;
        char byte = 0;
        if (::read(fd, &byte, 1) == 1) return byte;
        if (errno != EINTR && errno != EAGAIN) return 0;
    }
}

}  // namespace

void removeRegisteredFolders() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const fs::path& folder : r.folders) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
}

TerminationSignalWatch::TerminationSignalWatch(std::function<void()> onSignal, int exitCode,
                                               std::chrono::milliseconds grace) {
    registry();  // its exit handler is in place before any folder is registered
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    writeEnd().store(pipe_[1]);
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &previous_[i]);
    const int graceMs = static_cast<int>(grace.count());
    waiter_ = std::thread([this, onSignal = std::move(onSignal), exitCode, graceMs] {
        if (waitForByte(pipe_[0], -1) != 's') return;
        if (onSignal) onSignal();
        // The program ends by itself before this, normally; 'w' means the watch ended.
        if (waitForByte(pipe_[0], graceMs) == 'w') return;
        removeRegisteredFolders();
        ::_exit(exitCode);
    });
}

TerminationSignalWatch::~TerminationSignalWatch() {
    if (!waiter_.joinable()) return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &previous_[i], nullptr);
    writeEnd().store(-1);
    // The watch ends without a signal, or while the program ends after one.
    const char wake = 'w';
    [[maybe_unused]] auto written = ::write(pipe_[1], &wake, 1);
    waiter_.join();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

RemovedOnTermination::RemovedOnTermination(fs::path folder) : folder_(std::move(folder)) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.folders.insert(folder_);
}

RemovedOnTermination::~RemovedOnTermination() {
    Registry& r = registry();
    {
        std::lock_guard lock(r.mutex);
        r.folders.erase(r.folders.find(folder_));
    }
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

}  // namespace quor::platform
