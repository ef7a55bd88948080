// ZIP archives written with libzip and read back, by this layer and by the system's unzip.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "platform/files.h"
#include "platform/process.h"
#include "support/temp_dir.h"
#include "zip/zip_archive.h"

namespace quor::zip {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using testing::HasSubstr;

// Sorted names of the folder's direct children, so folder contents compare regardless of listing
// order and any leftover temporary file shows up.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Letters in a fixed pseudo-random order: compressible, but not trivially.
std::string sampleData(size_t size) {
    std::string data(size, '\0');
    uint32_t x = 12345;
    for (char& c : data) {
        // A linear congruential step modulo 2^32: from x = 12345, bits 16 and up, taken modulo 26,
        // pick a letter from 'A' to 'Z'.
        x = x * 1103515245 + 12345;
        c = static_cast<char>('A' + (x >> 16) % 26);
    }
    return data;
}

std::vector<std::string> entryNames(const fs::path& archive) {
    std::vector<std::string> names;
    // Names in the order listZip returns them, which the failure test compares as a whole.
    for (const auto& e : listZip(archive)) names.push_back(e.name);
    return names;
}

TEST(Zip, ArchiveReadsBackHereAndWithUnzip) {
    TempDir dir;
    const fs::path archive = dir / "backup.zip";
    // A file already sits at the archive path, and a successful commit must replace it.
    platform::writeFileAtomic(archive, "an older archive");
    const std::string fbk = sampleData(700 * 1024);
    platform::writeFileAtomic(dir / "QUOR.FBK", fbk);
    const std::string report = "Cópia concluída\n";

    ZipWriter writer(archive);
    writer.addFile("QUOR.FBK", dir / "QUOR.FBK");
    writer.addBuffer("relatório/cópia.txt", report);
    uint64_t lastProgress = 0;
    // Progress reports running totals of uncompressed bytes, so each value is at least the
    // previous one. The last value equals both entries' sizes added together.
    writer.commit([&](uint64_t bytes) {
        EXPECT_GE(bytes, lastProgress);
        lastProgress = bytes;
    });
    EXPECT_EQ(lastProgress, fbk.size() + report.size());

    const auto entries = listZip(archive);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "QUOR.FBK");
    EXPECT_EQ(entries[0].size, fbk.size());
    EXPECT_LT(entries[0].compressedSize, fbk.size());
    EXPECT_EQ(entries[1].name, "relatório/cópia.txt");
    // Both entries are stored deflated, the short text buffer as well.
    for (const auto& e : entries) EXPECT_TRUE(e.deflated) << e.name;
    EXPECT_EQ(readZipEntry(archive, "QUOR.FBK"), fbk);
    EXPECT_EQ(readZipEntry(archive, "relatório/cópia.txt"), report);
    extractZipEntry(archive, "QUOR.FBK", dir / "restored.fbk");
    EXPECT_EQ(platform::readFile(dir / "restored.fbk"), fbk);
    EXPECT_THROW(readZipEntry(archive, "missing.txt"), std::runtime_error);
    // A file that is not a ZIP must be refused, not listed as an archive with no entries.
    EXPECT_THROW(listZip(dir / "QUOR.FBK"), std::runtime_error);

    // unzip -tq tests every entry against its checksum; exit code 0 means it found no error.
    EXPECT_EQ(platform::runAndWait({"unzip", "-tq", archive}).exitCode, 0);
    // Only these three files remain, so the writer left no temporary file next to the archive.
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{"QUOR.FBK", "backup.zip", "restored.fbk"}));
}

TEST(Zip, ArchiveWithoutEntriesIsValid) {
    TempDir dir;
    // Committing with no entries must still write an archive that lists as empty.
    ZipWriter(dir / "empty.zip").commit();
    EXPECT_TRUE(listZip(dir / "empty.zip").empty());
}

// Each case breaks a write in its own way. Afterwards the old archive must still hold only
// old.txt, and no temporary file may remain.
TEST(Zip, FailedWriteKeepsTheOldArchive) {
    struct Case {
        const char* name;
        std::function<void(ZipWriter&, const fs::path& source)> act;
        const char* error;  // nullptr: no exception
    } cases[] = {
        {"source deleted before commit",
         [](ZipWriter& w, const fs::path& source) {
             fs::remove(source);
             w.commit();
         },
         "No such file or directory"},
        {"source is a folder",
         [](ZipWriter& w, const fs::path& source) {
             fs::remove(source);
             fs::create_directory(source);
             w.commit();
         },
         "Is a directory"},
        {"progress callback cancels",
         [](ZipWriter& w, const fs::path&) {
             // The exception thrown in the callback must come out of commit with its message
             // intact.
             w.commit([](uint64_t) { throw std::runtime_error("cancelled by the user"); });
         },
         "cancelled by the user"},
        {"same entry name twice",
         [](ZipWriter& w, const fs::path&) { w.addBuffer("data.bin", "again"); }, "data.bin"},
        {"never committed", [](ZipWriter&, const fs::path&) {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path archive = dir / "backup.zip";
        {
            ZipWriter old(archive);
            old.addBuffer("old.txt", "previous backup");
            old.commit();
        }
        const fs::path source = dir / "data.bin";
        platform::writeFileAtomic(source, sampleData(100 * 1024));

        try {
            ZipWriter writer(archive);
            writer.addFile("data.bin", source);
            c.act(writer, source);
            // Reached only when act threw nothing; cases that expect an error fail here.
            EXPECT_EQ(c.error, nullptr) << "no error";
        } catch (const std::runtime_error& e) {
            // A case that expects no error but throws fails here, and the unexpected message is
            // shown.
            ASSERT_NE(c.error, nullptr) << e.what();
            EXPECT_THAT(e.what(), HasSubstr(c.error));
        }
        EXPECT_EQ(entryNames(archive), std::vector<std::string>{"old.txt"});
        EXPECT_EQ(readZipEntry(archive, "old.txt"), "previous backup");
        std::vector<std::string> files = namesIn(dir.path());
        std::erase(files, "data.bin");  // the source, where the case left it
        EXPECT_EQ(files, std::vector<std::string>{"backup.zip"});
    }
}

}  // namespace
}  // namespace quor::zip

namespace quor::zip {
namespace {

constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

// Archives and extracted copies hold the shop's data: private, whatever the umask, and never
// written through a link of their name (the linked file stays as it was).
TEST(Zip, ArchivesAndExtractedFilesArePrivateAndNeverFollowALink) {
    TempDir dir;
    // umask 0 lets new files take whatever mode their creation asks for, so private modes must
    // come from the code itself. The old mask is restored right after.
    const mode_t oldMask = ::umask(0);  // the most open umask there is
    const fs::path archive = dir / "CopiaSeguranca_seg_Quor.zip";
    ZipWriter writer(archive);
    writer.addBuffer("QUOR.FBK", sampleData(1000));
    writer.commit();
    extractZipEntry(archive, "QUOR.FBK", dir / "copia.fbk");
    ::umask(oldMask);
    EXPECT_EQ(fs::status(archive).permissions(), kOwnerOnly);
    EXPECT_EQ(fs::status(dir / "copia.fbk").permissions(), kOwnerOnly);
    // No temporary file is left by either the commit or the extraction.
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{"CopiaSeguranca_seg_Quor.zip", "copia.fbk"}));

    std::ofstream(dir / "elsewhere.txt") << "someone else's";
    const fs::path link = dir / "CopiaSeguranca_ter_Quor.zip";
    // A link with an archive's name that points to an unrelated file.
    fs::create_symlink(dir / "elsewhere.txt", link);
    try {
        // Either the constructor or commit may throw; both are caught, and the message must
        // mention the symbolic link.
        ZipWriter linked(link);
        linked.addBuffer("QUOR.FBK", "x");
        linked.commit();
        ADD_FAILURE() << "a link was written through";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("is a symbolic link"));
    }
    // The link's target keeps its contents, and the link itself is neither removed nor replaced.
    EXPECT_EQ(platform::readFile(dir / "elsewhere.txt"), "someone else's");
    EXPECT_TRUE(fs::is_symlink(link));
}

}  // namespace
}  // namespace quor::zip
