// Release --no-gui --trace-sql as a real child process: a short update's trace holds its
// accepted and refused statements with their outcome, never the password, and replays through
// isql-fb with the same refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../update_run/update_run_fixture.h"
#include "platform/process.h"
#include "release_process.h"
#include "support/scoped_mount.h"
#include "support/text_file.h"
#include "text/encoding.h"

namespace quor::release::test {
namespace {

namespace fs = std::filesystem;

using quor::test::occurrences;
using quor::test::slurp;

// The trace's records with this outcome ("-- #N refused 1.234 ms...").
long long records(const std::string& trace, const std::string& outcome) {
    long long n = 0;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("-- #", 0) == 0 && line.find(' ', 4) == line.find(" " + outcome + " ")) ++n;
    return n;
}

TEST(TraceSql, a_short_update_writes_its_statements_outcomes_and_never_the_password) {
    Installation inst(9174);
    const fs::path trace = inst.dir / "trace.sql";
    const Captured r =
        runRelease({"--no-gui", "--no-backup", "--install-dir", inst.installDir(), "--release-dir",
                    inst.releaseDir(), "--trace-sql", trace.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(inst.storedBuild(), 9175);

    const std::string text = slurp(trace);
    EXPECT_EQ(text.find(quor::test::testDbPassword()), std::string::npos);
    const std::string commit = "\n^^\nCOMMIT^^\n";
    EXPECT_GT(records(text, "accepted"), 0) << text;
    EXPECT_NE(text.find("\nupdate PARAMETROS SET VERSAO_BANCO = 9175" + commit), std::string::npos)
        << text;
    // The step's columns already exist in the sample: the server refuses them, and says why.
    EXPECT_GT(records(text, "refused"), 0) << text;
    EXPECT_NE(text.find(":\n--   unsuccessful metadata update\n"), std::string::npos) << text;
    // The gate boundaries, for the time of each gate.
    EXPECT_NE(text.find(" gate 76: < 9175 CriaEstruturaTabelas9175\n"), std::string::npos) << text;
    EXPECT_EQ(text.rfind(" end\n"), text.size() - 5);

    // The trace is the run's script: isql-fb refuses the same statements on a fresh copy.
    Installation fresh(9174);
    const fs::path replay = inst.dir / "replay.sql", errors = inst.dir / "isql.err";
    std::ofstream(replay, std::ios::binary) << text::utf8ToCp1252(text);
    platform::ProcessOptions options;
    options.extraEnv = {{"ISC_USER", "SYSDBA"}, {"ISC_PASSWORD", quor::test::testDbPassword()}};
    options.errorFile = errors;
    options.timeLimit = std::chrono::seconds(60);
    const auto isql = platform::runAndWait({"isql-fb", "-q", "-ch", "WIN1252", "-i",
                                            replay.string(), fresh.sample.connection.database},
                                           options);
    ASSERT_TRUE(isql.started) << isql.errorText;
    EXPECT_EQ(occurrences(slurp(errors), "Statement failed"), records(text, "refused"))
        << slurp(errors);
    EXPECT_EQ(fresh.storedBuild(), 9175);
}

TEST(TraceSql, a_trace_file_that_cannot_be_written_is_a_usage_error) {
    quor::test::TempDir dir;
    const std::string file = (dir / "no-such-folder" / "trace.sql").string();
    const Captured r =
        runRelease({"--no-gui", "--install-dir", dir.path().string(), "--trace-sql", file});
    EXPECT_EQ(r.exitCode, 64);
    EXPECT_EQ(r.errLines(), std::vector<std::string>{"Release: cannot write the statement trace " +
                                                     file + ": No such file or directory"});
    EXPECT_TRUE(r.out.empty()) << r.out;
}

// A trace cut short by a full disk is said on standard error and fails the run; the update it
// traced is recorded all the same.
TEST(TraceSql, a_trace_cut_short_by_a_full_disk_fails_the_run) {
    Installation inst(9174);
    const fs::path disk = inst.dir / "disco";
    fs::create_directories(disk);
    quor::test::ScopedMount full("tmpfs", disk, "tmpfs", 0, "size=8k,mode=0777");
    if (!full.mounted()) GTEST_SKIP() << "mounting is not permitted here: " << full.error();
    {
        // Filled up: the trace file can be created, not written.
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(1024, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())).flush()) {
        }
    }
    const fs::path trace = disk / "trace.sql";
    const Captured r =
        runRelease({"--no-gui", "--no-backup", "--install-dir", inst.installDir(), "--release-dir",
                    inst.releaseDir(), "--trace-sql", trace.string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.errLines().back(), "Release: the statement trace " + trace.string() +
                                       " is incomplete: No space left on device");
    EXPECT_EQ(inst.storedBuild(), 9175);
}

}  // namespace
}  // namespace quor::release::test
