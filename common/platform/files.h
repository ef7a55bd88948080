#pragma once
// File operations as the programs need them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace quor::platform {

// A path that names something other than a regular file (a folder, a pipe, a device, a socket).
// what(): "Cannot read <path>: not a regular file (<kind>)".
struct NotRegularFileError : std::system_error {
    NotRegularFileError(const std::filesystem::path& path, std::string kind);
    std::string kind;  // "a folder", "a named pipe", "a device", "a socket"
};

// A file opened for reading only when it is a regular file: anything else is refused at once,
// never waited on (opening a pipe without a writer would block). Throws NotRegularFileError, or
// std::system_error ("Cannot read <path>: <reason>") whose code() is the system's reason.
class RegularFileReader {
public:
    explicit RegularFileReader(const std::filesystem::path& path);
    ~RegularFileReader();
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;

    // Up to `size` bytes; 0 at the end of the file. Throws std::system_error.
    size_t read(char* buffer, size_t size);

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

// Reads a whole regular file (RegularFileReader); throws as it does.
std::string readFile(const std::filesystem::path& path);
// Appends text to a file opened for this append only (created when missing, its folder not);
// O_APPEND puts each write at the end as a whole, also against other processes. Throws
// std::system_error ("Cannot append to <path>: <reason>").
void appendToFile(const std::filesystem::path& path, std::string_view text);
// Writes under a temporary name beside the target, flushes and renames it into place, so the
// target is either the old or the complete new file. Throws std::runtime_error (disk full...).
void writeFileAtomic(const std::filesystem::path& path, std::string_view data);
// Copies src to dst the same way (temporary name + rename), keeping the permission bits.
void copyFileAtomic(const std::filesystem::path& src, const std::filesystem::path& dst);
// The building block of the two above, for writers that stream their content (ZIP, extraction):
// a new file with a unique name beside the target, renamed over it only by commit(). Without
// commit() the temporary file is removed. Permission bits: `perms` when given, else those of the
// file being replaced, else the umask default.
// A private writer (`privateFile`) is for shop data: the temporary file is made in a folder of
// its own that only the owner can enter, ends up with mode 0600, and a target that is a symbolic
// link is refused ("... is a symbolic link") instead of written through.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::filesystem::path target,
                              std::optional<std::filesystem::perms> perms = {},
                              bool privateFile = false);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Appends to the temporary file. Throws std::runtime_error (disk full...).
    void write(std::string_view data);
    // For a library that writes the file by its own path; it may replace it by a new file.
    const std::filesystem::path& tempPath() const { return temp_; }
    // Flushes the temporary file to disk and renames it over the target.
    void commit();

private:
    std::filesystem::path target_;
    std::filesystem::path staging_;  // the private writer's own folder; empty otherwise
    std::filesystem::path temp_;
    std::optional<std::filesystem::perms> perms_;
    int fd_ = -1;
    bool committed_ = false;
};

// A new file for shop data, private to its owner from the first byte (mode 0600) and created
// without following a symbolic link: a file or link already of that name is removed first (the
// link itself, never what it points at). Throws std::system_error.
class PrivateFile {
public:
    explicit PrivateFile(const std::filesystem::path& path);
    ~PrivateFile();
    PrivateFile(const PrivateFile&) = delete;
    PrivateFile& operator=(const PrivateFile&) = delete;
    // A name that opens this very file while the object lives, whatever becomes of its path (for
    // streams that open by name).
    std::string openName() const;
    // Gives the file to the system user `user` (a database server that writes it) when the program
    // runs as root and the user exists; false otherwise.
    bool handTo(const std::string& user);

private:
    int fd_ = -1;
};

// A new folder under `parent` named `prefix` + six unpredictable characters, mode 0700. Throws
// std::system_error.
std::filesystem::path makePrivateFolder(const std::filesystem::path& parent,
                                        const std::string& prefix);
// Gives `path` to the system user `user` when the program runs as root and the user exists;
// false otherwise.
bool handToUser(const std::filesystem::path& path, const std::string& user);

// Why copyRegularFileNoFollow left a source alone.
enum class SourceRefusal { None, Missing, Link, NotRegular, Unreadable };
struct NoFollowCopy {
    SourceRefusal refusal = SourceRefusal::None;  // None: copied
    std::string reason;                           // the system's text for a refusal
};
// Copies src to dst only when src is a regular file, reading it through one descriptor opened
// without following a symbolic link (so a link to another file is refused, not read). dst is
// created anew: a file or link of that name is removed first, never written through. A source
// that is refused is reported, not thrown; throws std::runtime_error when dst cannot be written.
NoFollowCopy copyRegularFileNoFollow(const std::filesystem::path& src,
                                     const std::filesystem::path& dst);

// A folder path with exactly one trailing separator; an empty path stays empty.
std::string withTrailingSeparator(std::string path);
// The folder that holds the running executable.
std::filesystem::path executableDir();

}  // namespace quor::platform
