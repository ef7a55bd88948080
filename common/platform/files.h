#pragma once
// File operations as the programs need them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quor::platform {

// Reads a whole file; throws std::runtime_error with the path and the reason.
std::string readFile(const std::filesystem::path& path);
// Writes under a temporary name beside the target, flushes and renames it into place, so the
// target is either the old or the complete new file. Throws std::runtime_error (disk full...).
void writeFileAtomic(const std::filesystem::path& path, std::string_view data);
// Copies src to dst the same way (temporary name + rename), keeping the permission bits.
void copyFileAtomic(const std::filesystem::path& src, const std::filesystem::path& dst);
// The building block of the two above, for writers that stream their content (ZIP, extraction):
// a new file with a unique name beside the target, renamed over it only by commit(). Without
// commit() the temporary file is removed. Permission bits: `perms` when given, else those of the
// file being replaced, else the umask default.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::filesystem::path target,
                              std::optional<std::filesystem::perms> perms = {});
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
    std::filesystem::path temp_;
    std::optional<std::filesystem::perms> perms_;
    int fd_ = -1;
    bool committed_ = false;
};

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
