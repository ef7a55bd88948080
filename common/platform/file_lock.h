#pragma once
// An exclusive lock on a file, held for the lifetime of the object. It excludes other holders in
// this process and in other processes alike (each holder opens the file on its own), and the
// system releases it when a holder dies. Taking it waits for the current holder.
#include <filesystem>
#include <memory>

namespace quor::platform {

class FileLock {
public:
    // Creates the file when missing. Throws std::system_error ("Cannot lock <path>: <reason>").
    explicit FileLock(const std::filesystem::path& file);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock without waiting: nullptr when another holder has it. Creates the file when
    // missing. Throws std::system_error as above.
    static std::unique_ptr<FileLock> tryLock(const std::filesystem::path& file);

private:
    struct NoWait {};
    FileLock(const std::filesystem::path& file, NoWait);
    int fd_ = -1;
};

}  // namespace quor::platform
