/*
 * Holds an exclusive flock on a descriptor that each FileLock opens for itself. The blocking
 * constructor waits for the lock. The NoWait one leaves fd_ at -1 when another holder has it, and
 * tryLock turns that into nullptr.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/file_lock.h"

namespace quor::platform {

namespace {
[[noreturn]] void fail(const std::filesystem::path& file, int err) {
    throw std::system_error(err, std::generic_category(), "Cannot lock " + file.string());
}
}  // namespace

FileLock::FileLock(const std::filesystem::path& file) {
    // O_NOFOLLOW refuses a symbolic link at the path. O_CLOEXEC keeps the descriptor out of
    // programs started through exec.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) fail(file, errno);
    while (::flock(fd_, LOCK_EX) != 0) {
        // A wait cut short by a signal is retried. Any other failure closes the descriptor before
        // throwing.
        if (errno == EINTR) continue;
        const int error = errno;
        ::close(fd_);
        fail(file, error);
    }
}

FileLock::FileLock(const std::filesystem::path& file, NoWait) {
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) fail(file, errno);
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        // A lock taken by another holder is not an error.
        if (error == EWOULDBLOCK) return;
        fail(file, error);
    }
}

std::unique_ptr<FileLock> FileLock::tryLock(const std::filesystem::path& file) {
    std::unique_ptr<FileLock> lock(new FileLock(file, NoWait{}));
    if (lock->fd_ < 0) return nullptr;
    return lock;
}

FileLock::~FileLock() {
    // A NoWait object that found the lock taken has nothing to release.
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

}  // namespace quor::platform
