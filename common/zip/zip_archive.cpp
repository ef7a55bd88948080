/*
 * Writes and reads zip archives through libzip. ZipWriter queues entries, each backed by a Source
 * that sourceCallback serves to libzip. Files are opened and read only when commit() closes the
 * archive, which streams every entry into the writer's temporary path, counts bytes in Progress,
 * passes the path to beforeReplace, and then commits it. Errors inside the callbacks are stored in
 * Source or Progress and become exceptions after zip_close fails. Reader opens an archive
 * read-only and streams one entry in 64 KiB chunks for listZip, readZipEntry, streamZipEntry and
 * extractZipEntry.
 */
#include "zip/zip_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/files.h"

namespace fs = std::filesystem;

namespace quor::zip {
namespace {

// libzip writes no file at all for an archive without entries; such an archive is only the
// end-of-central-directory record.
constexpr std::string_view kEmptyArchive{"PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22};

// Turns a libzip error code, such as the one zip_open reports, into its message. The zip_error_t
// is released before returning.
std::string libzipText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Bytes read from all entries, for the caller's progress (libzip's own progress callback
// reports wrong values in this version). An exception thrown by the callback cannot cross
// libzip's C code: it is kept, the write is cancelled, and commit() rethrows it.
struct Progress {
    std::function<void(uint64_t)> callback;
    uint64_t bytes = 0;
    std::exception_ptr error;

    // The count is cumulative, so the callback always receives the running total and never the
    // size of one chunk.
    bool add(uint64_t n) {
        bytes += n;
        if (!callback) return true;
        try {
            callback(bytes);
            return true;
        } catch (...) {
            error = std::current_exception();
            return false;
        }
    }
};

// One entry's data as a libzip source: a file opened and read only while the archive is
// written, or a buffer.
struct Source {
    // Only one of file and data is used; whether file is empty decides which.
    fs::path file;  // empty for a buffer
    std::string data;
    Progress* progress = nullptr;
    // Points at ZipWriter::Impl::failedFile, so that commit() can name the file whose read failed.
    std::string* failedFile = nullptr;
    int fd = -1;
    size_t offset = 0;
    zip_error_t error{};

    Source() { zip_error_init(&error); }
    ~Source() {
        if (fd >= 0) ::close(fd);
        zip_error_fini(&error);
    }

    // Returns -1 so that a callback can report the failure in one statement; libzip then fetches
    // the stored error through ZIP_SOURCE_ERROR.
    zip_int64_t fail(int code, int sysErr) {
        zip_error_set(&error, code, sysErr);
        if (!file.empty()) *failedFile = file.string();
        return -1;
    }

    zip_int64_t read(void* out, zip_uint64_t len) {
        zip_int64_t n;
        if (file.empty()) {
            // A buffer is served from offset. For example, with 100 bytes and len 64 the reads
            // return 64, then 36, then 0, which ends the entry.
            n = static_cast<zip_int64_t>(std::min<size_t>(len, data.size() - offset));
            std::memcpy(out, data.data() + offset, static_cast<size_t>(n));
        } else {
            do {
                n = ::read(fd, out, len);
            } while (n < 0 && errno == EINTR);
            // Interrupted reads are retried. Any other error keeps errno and records the file's
            // name.
            if (n < 0) return fail(ZIP_ER_READ, errno);
        }
        offset += static_cast<size_t>(n);
        // A callback exception cancels the write: the -1 makes zip_close fail, and commit() then
        // rethrows the stored exception.
        if (!progress->add(static_cast<uint64_t>(n))) return fail(ZIP_ER_CANCELLED, 0);
        return n;
    }

    zip_int64_t stat(zip_stat_t* st) {
        zip_stat_init(st);
        if (file.empty()) {
            st->size = data.size();
            // A buffer has no modification time of its own, so the entry takes the current time.
            st->mtime = std::time(nullptr);
        } else {
            struct stat info {};
            if (::stat(file.c_str(), &info) != 0) return fail(ZIP_ER_OPEN, errno);
            st->size = static_cast<zip_uint64_t>(info.st_size);
            st->mtime = info.st_mtime;
        }
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        // Returning the size of the filled struct is how libzip's source protocol reports a
        // successful stat.
        return sizeof(zip_stat_t);
    }
};

zip_int64_t sourceCallback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    Source& s = *static_cast<Source*>(state);
    switch (cmd) {
        case ZIP_SOURCE_OPEN:
            // offset is reset on each open, so every open reads from the start.
            s.offset = 0;
            if (!s.file.empty()) {
                s.fd = ::open(s.file.c_str(), O_RDONLY | O_CLOEXEC);
                if (s.fd < 0) return s.fail(ZIP_ER_OPEN, errno);
            }
            return 0;
        case ZIP_SOURCE_READ:
            return s.read(data, len);
        case ZIP_SOURCE_CLOSE:
            // exchange leaves fd at -1, so the destructor does not close the descriptor a second
            // time.
            if (s.fd >= 0) ::close(std::exchange(s.fd, -1));
            return 0;
        case ZIP_SOURCE_STAT: {
            // ZIP_SOURCE_GET_ARGS checks that len fits a zip_stat_t. When it does not, it gives
            // null and sets s.error.
            auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &s.error);
            return st ? s.stat(st) : -1;
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&s.error, data, len);
        // Nothing is freed here, because the Source is owned by Impl::sources.
        case ZIP_SOURCE_FREE:  // the Source belongs to the writer
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            // Commands not listed under ZIP_SOURCE_SUPPORTS are refused with an error that libzip
            // can read.
            zip_error_set(&s.error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

// An archive opened for reading.
class Reader {
public:
    explicit Reader(const fs::path& archive) : path_(archive) {
        int code = 0;
        // On failure, zip_open leaves null and puts the reason in code.
        za_ = zip_open(archive.c_str(), ZIP_RDONLY, &code);
        if (!za_) {
            throw std::runtime_error("Cannot open archive " + archive.string() + ": " +
                                     libzipText(code));
        }
    }
    // zip_discard closes the archive without writing anything back.
    ~Reader() { zip_discard(za_); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    zip_t* get() const { return za_; }

    // Streams one entry to `sink` in chunks; libzip checks the CRC at the end.
    template <typename Sink>
    void read(const std::string& name, Sink&& sink) {
        // The handle closes through zip_fclose, even when sink or fail throws.
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen(za_, name.c_str(), 0),
                                                               zip_fclose);
        if (!file) fail(name, zip_strerror(za_));
        std::string buffer(1 << 16, '\0');
        // The loop ends when zip_fread returns 0. A negative result throws before sink is called
        // with it.
        while (zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size())) {
            if (n < 0) fail(name, zip_file_strerror(file.get()));
            sink(std::string_view(buffer.data(), static_cast<size_t>(n)));
        }
    }

private:
    [[noreturn]] void fail(const std::string& name, const std::string& text) {
        throw std::runtime_error("Cannot read " + name + " in " + path_.string() + ": " + text);
    }

    fs::path path_;
    zip_t* za_ = nullptr;
};

}  // namespace

// Holds the open archive, the sources it reads from, and the failure state that commit() reports.
struct ZipWriter::Impl {
    fs::path target;
    platform::AtomicFileWriter file;
    // unique_ptr keeps each Source at a fixed address while the vector grows, because libzip holds
    // a raw pointer to it.
    std::vector<std::unique_ptr<Source>> sources;  // read by libzip until za is closed
    Progress progress;
    std::string failedFile;
    zip_t* za = nullptr;

    // Archives hold shop data: private, never written through a symbolic link.
    explicit Impl(fs::path path) : target(path), file(std::move(path), std::nullopt, true) {
        int code = 0;
        // The archive is built at the writer's temporary path. ZIP_TRUNCATE empties whatever is
        // already there.
        za = zip_open(file.tempPath().c_str(), ZIP_TRUNCATE, &code);
        if (!za) fail(libzipText(code));
    }
    ~Impl() {
        if (za) zip_discard(za);
    }

    [[noreturn]] void fail(const std::string& text) const {
        throw std::runtime_error("Cannot write archive " + target.string() + ": " + text);
    }

    void add(const std::string& name, std::unique_ptr<Source> source) {
        // After commit(), za is null, so any further add is a logic error.
        if (!za) throw std::logic_error("archive already committed: " + target.string());
        source->progress = &progress;
        source->failedFile = &failedFile;
        zip_source_t* zs = zip_source_function(za, sourceCallback, source.get());
        if (!zs) fail(zip_strerror(za));
        const zip_int64_t index = zip_file_add(za, name.c_str(), zs, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // When the add fails, libzip has not taken the source, so it is freed here. The Source
            // itself is destroyed with the unique_ptr on the throw.
            zip_source_free(zs);
            fail("cannot add " + name + ": " + zip_strerror(za));
        }
        // Stored only once the add has succeeded, so the Source lives until zip_close has read it.
        sources.push_back(std::move(source));
        const auto i = static_cast<zip_uint64_t>(index);
        // Every entry is deflated at level 6.
        if (zip_set_file_compression(za, i, ZIP_CM_DEFLATE, 6) < 0) fail(zip_strerror(za));
    }
};

ZipWriter::ZipWriter(fs::path target) : impl_(std::make_unique<Impl>(std::move(target))) {}

ZipWriter::~ZipWriter() = default;

void ZipWriter::addFile(const std::string& entryName, const fs::path& source) {
    auto s = std::make_unique<Source>();
    s->file = source;
    impl_->add(entryName, std::move(s));
}

void ZipWriter::addBuffer(const std::string& entryName, std::string data) {
    auto s = std::make_unique<Source>();
    s->data = std::move(data);
    impl_->add(entryName, std::move(s));
}

void ZipWriter::commit(const std::function<void(uint64_t)>& onProgress,
                       const std::function<void(const fs::path&)>& beforeReplace) {
    Impl& d = *impl_;
    if (!d.za) throw std::logic_error("archive already committed: " + d.target.string());
    d.progress.callback = onProgress;
    // Clearing d.za first means ~Impl does not discard the archive again, and any later commit or
    // add throws logic_error.
    zip_t* za = std::exchange(d.za, nullptr);
    // With no entries, libzip would write no file, so the fixed empty-archive bytes are written to
    // the temporary file instead.
    if (zip_get_num_entries(za, 0) == 0) {
        zip_discard(za);
        d.file.write(kEmptyArchive);
    } else if (zip_close(za) != 0) {
        std::string text = zip_strerror(za);
        zip_discard(za);
        // An exception from the progress callback takes precedence over libzip's cancellation
        // message.
        if (d.progress.error) std::rethrow_exception(d.progress.error);
        // For example, a failed read of a source file adds " (path)" to libzip's read-error text.
        if (!d.failedFile.empty()) text += " (" + d.failedFile + ")";
        d.fail(text);
    }
    // The hook receives the finished temporary archive before d.file.commit() is called.
    if (beforeReplace) beforeReplace(d.file.tempPath());
    d.file.commit();
}

std::vector<ZipEntry> listZip(const fs::path& archive) {
    Reader reader(archive);
    std::vector<ZipEntry> entries;
    const zip_int64_t count = zip_get_num_entries(reader.get(), 0);
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        if (zip_stat_index(reader.get(), i, 0, &st) != 0) {
            throw std::runtime_error("Cannot read " + archive.string() + ": " +
                                     zip_strerror(reader.get()));
        }
        // Each entry records its name, uncompressed size, compressed size, and whether it is
        // deflated.
        entries.push_back({st.name, st.size, st.comp_size, st.comp_method == ZIP_CM_DEFLATE});
    }
    return entries;
}

std::string readZipEntry(const fs::path& archive, const std::string& name) {
    std::string content;
    // Each call opens the archive anew through a temporary Reader.
    Reader(archive).read(name, [&](std::string_view chunk) { content += chunk; });
    return content;
}

void streamZipEntry(const fs::path& archive, const std::string& name,
                    const std::function<void(std::string_view)>& sink) {
    Reader(archive).read(name, sink);
}

void extractZipEntry(const fs::path& archive, const std::string& name,
                     const fs::path& destination) {
    // commit() runs only after the whole entry has been read. A read error throws first, so commit
    // is skipped.
    platform::AtomicFileWriter out(destination, std::nullopt, true);
    Reader(archive).read(name, [&](std::string_view chunk) { out.write(chunk); });
    out.commit();
}

}  // namespace quor::zip
