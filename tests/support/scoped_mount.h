#pragma once
// A mount made by a test and always undone (detached, so a busy one goes too): a small tmpfs is
// a full disk. Needs the right to mount; a test skips when mounted() is false.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace quor::test {

class ScopedMount {
public:
    ScopedMount(const std::string& source, const std::filesystem::path& target, const char* type,
                unsigned long flags, const char* options)
        : target_(target) {
        mounted_ = ::mount(source.c_str(), target.c_str(), type, flags, options) == 0;
        error_ = mounted_ ? 0 : errno;
    }
    ~ScopedMount() {
        if (mounted_) ::umount2(target_.c_str(), MNT_DETACH);
    }
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;
    bool mounted() const { return mounted_; }
    std::string error() const { return std::strerror(error_); }

private:
    std::filesystem::path target_;
    bool mounted_ = false;
    int error_ = 0;
};

}  // namespace quor::test
