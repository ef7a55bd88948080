#include "platform/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace quor::platform {
namespace {

// std::system_error is a std::runtime_error whose what() reads "<context>: <reason>".
[[noreturn]] void fail(const std::string& action, const fs::path& path, int err = errno) {
    throw std::system_error(err, std::generic_category(), action + " " + path.string());
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

int openOrFail(const fs::path& path, int flags, const char* action, mode_t mode = 0666) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) fail(action, path);
    return fd;
}

// A read() that retries on EINTR; returns 0 at the end of the file.
size_t readSome(int fd, char* buffer, size_t size, const fs::path& path) {
    for (;;) {
        ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) return static_cast<size_t>(n);
        if (errno != EINTR) fail("Cannot read", path);
    }
}

// Writes all of data, retrying on EINTR and after short writes.
void writeAll(int fd, std::string_view data, const char* action, const fs::path& path) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(action, path);
        data.remove_prefix(static_cast<size_t>(n));
    }
}

void syncFile(const fs::path& path) {
    Fd f{openOrFail(path, O_RDONLY, "Cannot open")};
    if (::fsync(f.fd) != 0) fail("Cannot flush", path);
}

// Makes the rename itself durable. Best effort: the new content is already in place.
void syncFolder(const fs::path& folder) {
    Fd f{::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (f.fd >= 0) ::fsync(f.fd);
}

// Writing through a symbolic link replaces the file it points to, not the link.
fs::path resolveLink(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) return path;
    fs::path real = fs::canonical(path, ec);
    return ec ? path : real;
}

std::string randomSuffix() {
    thread_local std::mt19937 generator{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s(8, '0');
    for (char& c : s) c = kHex[generator() % 16];
    return s;
}

}  // namespace

NotRegularFileError::NotRegularFileError(const fs::path& path, std::string kind_)
    : std::system_error(std::make_error_code(std::errc::invalid_argument),
                        "Cannot read " + path.string() + ": not a regular file (" + kind_ + ")"),
      kind(std::move(kind_)) {}

RegularFileReader::RegularFileReader(const fs::path& path) : path_(path) {
    // O_NONBLOCK: a pipe opens at once instead of waiting for a writer, and is refused below.
    Fd f{openOrFail(path, O_RDONLY | O_NONBLOCK, "Cannot read")};
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) fail("Cannot read", path);
    if (!S_ISREG(st.st_mode)) {
        const char* kind = S_ISDIR(st.st_mode)                          ? "a folder"
                           : S_ISFIFO(st.st_mode)                       ? "a named pipe"
                           : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                           : S_ISSOCK(st.st_mode)                       ? "a socket"
                                                                        : "not a file";
        throw NotRegularFileError(path, kind);
    }
    ::fcntl(f.fd, F_SETFL, ::fcntl(f.fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = std::exchange(f.fd, -1);
}

RegularFileReader::~RegularFileReader() {
    if (fd_ >= 0) ::close(fd_);
}

size_t RegularFileReader::read(char* buffer, size_t size) {
    return readSome(fd_, buffer, size, path_);
}

std::string readFile(const fs::path& path) {
    RegularFileReader file(path);
    std::string data;
    char buffer[65536];
    while (size_t n = file.read(buffer, sizeof buffer)) data.append(buffer, n);
    return data;
}

void appendToFile(const fs::path& path, std::string_view text) {
    Fd f{openOrFail(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, "Cannot append to", 0600)};
    writeAll(f.fd, text, "Cannot append to", path);
}

AtomicFileWriter::AtomicFileWriter(fs::path target, std::optional<fs::perms> perms,
                                   bool privateFile)
    : target_(privateFile ? target : resolveLink(target)), perms_(perms) {
    if (privateFile) {
        struct stat st {};
        if (::lstat(target_.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            throw std::runtime_error("Cannot write " + target_.string() +
                                     ": it is a symbolic link");
        // Whatever a library does with the temporary file (libzip replaces it by a file of the
        // umask's mode), nobody else can reach it in this folder.
        staging_ =
            makePrivateFolder(target_.parent_path(), "." + target_.filename().string() + ".");
        perms_ = fs::perms::owner_read | fs::perms::owner_write;
        temp_ = staging_ / target_.filename();
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            const int err = errno;
            ::rmdir(staging_.c_str());
            fail("Cannot create", temp_, err);
        }
        return;
    }
    // O_EXCL with a random name: never reuses a file another writer is filling.
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temp_ = target_;
        temp_ += ".tmp-" + randomSuffix();
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) fail("Cannot create", temp_);
    }
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(temp_.c_str());
    if (!staging_.empty()) ::rmdir(staging_.c_str());
}

void AtomicFileWriter::write(std::string_view data) {
    writeAll(fd_, data, "Cannot write", target_);
}

void AtomicFileWriter::commit() {
    int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) fail("Cannot write", target_);

    struct stat old {};
    const bool replacing = staging_.empty() && ::stat(target_.c_str(), &old) == 0;
    // Only root can give the file back to its owner; anyone else keeps the file as their own.
    if (replacing) (void)::chown(temp_.c_str(), old.st_uid, old.st_gid);
    std::optional<mode_t> mode;
    if (perms_)
        mode = static_cast<mode_t>(*perms_) & 07777;
    else if (replacing)
        mode = old.st_mode & 07777;
    if (mode && ::chmod(temp_.c_str(), *mode) != 0) fail("Cannot set permissions of", temp_);

    syncFile(temp_);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) fail("Cannot replace", target_);
    committed_ = true;
    if (!staging_.empty()) ::rmdir(std::exchange(staging_, {}).c_str());
    syncFolder(target_.parent_path());
}

void writeFileAtomic(const fs::path& path, std::string_view data) {
    AtomicFileWriter writer(path);
    writer.write(data);
    writer.commit();
}

void copyFileAtomic(const fs::path& src, const fs::path& dst) {
    Fd in{openOrFail(src, O_RDONLY, "Cannot read")};
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) fail("Cannot read", src);
    AtomicFileWriter writer(dst, static_cast<fs::perms>(st.st_mode & 07777));
    std::vector<char> buffer(1 << 20);
    while (size_t n = readSome(in.fd, buffer.data(), buffer.size(), src)) {
        writer.write({buffer.data(), n});
    }
    writer.commit();
}

PrivateFile::PrivateFile(const fs::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        // A file that cannot be removed (busy) is emptied in place and made private before a
        // byte is written; a link is never followed.
        fd_ = openOrFail(path, O_WRONLY | O_TRUNC | O_NOFOLLOW, "Cannot replace");
        if (::fchmod(fd_, 0600) != 0) {
            ::close(fd_);
            fd_ = -1;
            fail("Cannot replace", path);
        }
        return;
    }
    fd_ = openOrFail(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, "Cannot create", 0600);
}

PrivateFile::~PrivateFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::string PrivateFile::openName() const {
    return "/proc/self/fd/" + std::to_string(fd_);
}

namespace {

// The ids of a system user; empty when not running as root or there is no such user.
std::optional<std::pair<uid_t, gid_t>> rootMayHandTo(const std::string& user) {
    if (::geteuid() != 0) return std::nullopt;
    const passwd* entry = ::getpwnam(user.c_str());
    if (!entry) return std::nullopt;
    return std::pair{entry->pw_uid, entry->pw_gid};
}

}  // namespace

bool PrivateFile::handTo(const std::string& user) {
    const auto ids = rootMayHandTo(user);
    return ids && ::fchown(fd_, ids->first, ids->second) == 0;
}

fs::path makePrivateFolder(const fs::path& parent, const std::string& prefix) {
    std::string name = (parent / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(name.data())) fail("Cannot create a folder in", parent);
    return name;
}

bool handToUser(const fs::path& path, const std::string& user) {
    const auto ids = rootMayHandTo(user);
    return ids && ::lchown(path.c_str(), ids->first, ids->second) == 0;
}

NoFollowCopy copyRegularFileNoFollow(const fs::path& src, const fs::path& dst) {
    Fd in{::open(src.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (in.fd < 0) {
        const int err = errno;
        const auto refusal = err == ENOENT  ? SourceRefusal::Missing
                             : err == ELOOP ? SourceRefusal::Link
                                            : SourceRefusal::Unreadable;
        return {refusal, std::generic_category().message(err)};
    }
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) return {SourceRefusal::Unreadable, std::strerror(errno)};
    if (!S_ISREG(st.st_mode)) return {SourceRefusal::NotRegular, "not a regular file"};
    // The first read tells an unreadable source before anything is written.
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(in.fd, buffer, sizeof buffer)) < 0 && errno == EINTR) {
    }
    if (n < 0) return {SourceRefusal::Unreadable, std::strerror(errno)};

    if (::unlink(dst.c_str()) != 0 && errno != ENOENT) fail("Cannot replace", dst);
    Fd out{::open(dst.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666)};
    if (out.fd < 0) fail("Cannot create", dst);
    for (;;) {
        for (std::string_view data(buffer, static_cast<size_t>(n)); !data.empty();) {
            const ssize_t w = ::write(out.fd, data.data(), data.size());
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) fail("Cannot write", dst);
            data.remove_prefix(static_cast<size_t>(w));
        }
        if (n == 0) break;
        n = static_cast<ssize_t>(readSome(in.fd, buffer, sizeof buffer, src));
    }
    const int closed = ::close(std::exchange(out.fd, -1));
    if (closed != 0) fail("Cannot write", dst);
    return {};
}

std::string withTrailingSeparator(std::string path) {
    // An empty path stays empty: it must never turn into the root folder.
    if (path.empty()) return path;
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path + '/';
}

fs::path executableDir() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

}  // namespace quor::platform
