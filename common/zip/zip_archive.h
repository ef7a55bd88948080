#pragma once
// ZIP archives through libzip: Deflate entries, ZIP64 when needed. The writer builds the
// archive under a temporary name and renames it into place only when complete, so a failed
// write never destroys an earlier archive of the same name.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quor::zip {

class ZipWriter {
public:
    // Throws std::runtime_error when the temporary file cannot be created.
    explicit ZipWriter(std::filesystem::path target);
    ~ZipWriter();  // an archive never committed is discarded
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Adds a file under entryName (UTF-8). The file is read when commit() runs.
    void addFile(const std::string& entryName, const std::filesystem::path& source);
    void addBuffer(const std::string& entryName, std::string data);
    // Compresses, writes and renames into place. Throws std::runtime_error on failure (the
    // target keeps its previous content). onProgress receives bytes read so far, if given.
    // beforeReplace, if given, gets the complete archive under its temporary name before it
    // replaces the target; whatever it throws discards the archive and reaches the caller.
    void commit(const std::function<void(uint64_t)>& onProgress = {},
                const std::function<void(const std::filesystem::path&)>& beforeReplace = {});

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

struct ZipEntry {
    std::string name;
    uint64_t size = 0;
    uint64_t compressedSize = 0;
    bool deflated = false;
};

// Reading back, for checks and tests.
std::vector<ZipEntry> listZip(const std::filesystem::path& archive);
std::string readZipEntry(const std::filesystem::path& archive, const std::string& name);
// Reads one entry in chunks, checking its CRC at the end; throws std::runtime_error on a damaged
// entry or archive.
void streamZipEntry(const std::filesystem::path& archive, const std::string& name,
                    const std::function<void(std::string_view)>& sink);
// Extracts one entry to a file, streaming.
void extractZipEntry(const std::filesystem::path& archive, const std::string& name,
                     const std::filesystem::path& destination);

}  // namespace quor::zip
