// Zipping a database backup file as the backup job does (libzip, Deflate, temporary name) against
// Info-ZIP `zip -6` on the same file, in one run. Prints the wall-time ratio and the peak memory
// of each, measured in a child process of its own.
//   agent_zip_bench [size in MB, default 1024]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/process.h"
#include "support/temp_dir.h"
#include "zip/zip_archive.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Backup-like content: runs of repeated records (compressible) mixed with noise (not).
void writeBackupLikeFile(const fs::path& file, uint64_t bytes) {
    std::ofstream out(file, std::ios::binary);
    std::mt19937_64 random(42);
    std::string block(1 << 16, '\0');
    for (uint64_t written = 0; written < bytes; written += block.size()) {
        for (size_t i = 0; i < block.size(); i += 64) {
            const auto r = random();
            if (r % 4 == 0) {
                for (size_t k = 0; k < 64; k += 8) {
                    const auto noise = random();
                    std::memcpy(&block[i + k], &noise, 8);
                }
            } else {
                std::snprintf(&block[i], 64, "PRODUTO %08llu DESCRICAO ITEM %04llu UN 0001.00 ",
                              static_cast<unsigned long long>(r % 100000),
                              static_cast<unsigned long long>(r % 5000));
            }
        }
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
}

struct Measure {
    double seconds;
    long peakKb;
};

// Runs `work` in a forked child and reports its wall time and peak resident memory.
template <class Work>
Measure inChild(Work work) {
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 0;
        try {
            work();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            code = 1;
        }
        _exit(code);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "child failed\n");
        std::exit(1);
    }
    return {seconds, usage.ru_maxrss};
}

}  // namespace

int main(int argc, char** argv) {
    const uint64_t megabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1024;
    quor::test::TempDir dir;
    const fs::path backup = dir / "CopiaSeguranca_seg_Quor.fbk";
    writeBackupLikeFile(backup, megabytes << 20);

    const auto ours = inChild([&] {
        quor::zip::ZipWriter archive(dir / "CopiaSeguranca_seg_Quor.zip");
        archive.addFile(backup.filename().string(), backup);
        archive.commit();
    });
    const auto baseline = inChild([&] {
        quor::platform::ProcessOptions options;
        options.workingDir = dir.path();
        const auto r = quor::platform::runAndWait(
            {"zip", "-q", "-6", "baseline.zip", backup.filename().string()}, options);
        if (r.exitCode != 0) throw std::runtime_error("zip failed");
    });

    std::printf("file: %llu MB\n", static_cast<unsigned long long>(megabytes));
    std::printf(
        "ours (libzip):   %.2f s, peak %ld KB, %llu bytes\n", ours.seconds, ours.peakKb,
        static_cast<unsigned long long>(fs::file_size(dir / "CopiaSeguranca_seg_Quor.zip")));
    std::printf("baseline (zip):  %.2f s, %llu bytes\n", baseline.seconds,
                static_cast<unsigned long long>(fs::file_size(dir / "baseline.zip")));
    std::printf("wall-time ratio ours/baseline: %.3f (target <= 1.05)\n",
                ours.seconds / baseline.seconds);
    std::printf("peak memory: %.1f MB (target < 64 MB)\n", ours.peakKb / 1024.0);
    return 0;
}
