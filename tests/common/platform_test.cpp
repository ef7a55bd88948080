// The platform layer against real files, real child processes and the real /proc.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/process.h"
#include "platform/process_list.h"
#include "platform/user_dirs.h"
#include "support/temp_dir.h"
#include "text/encoding.h"

// Declared here so that SleepingChild can hand the test's own environment to posix_spawn.
extern char** environ;

namespace quor::platform {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using testing::HasSubstr;

// Binary mode keeps CRLF and single non-ASCII bytes exactly as given. The stream is a temporary,
// so it is flushed and closed at the end of the statement, before any later read of the file.
void put(const fs::path& path, std::string_view data) {
    std::ofstream(path, std::ios::binary) << data;
}

// Sorted because directory_iterator gives no order. Tests compare the whole list, so any temporary
// or backup file left beside the target makes them fail.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Splits on '\n', drops one trailing '\r' and skips empty lines, so line-end style and blank lines
// don't matter. For example, "a\r\n\r\nb" gives {"a", "b"}.
std::vector<std::string> nonBlankLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        // When no newline is left, find returns npos and the minimum makes the last line run to
        // the end of the text.
        auto end = std::min(text.find('\n'), text.size());
        std::string line(text.substr(0, end));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
        // On the last line end equals size, so end + 1 is capped at size. The view then empties
        // and the loop stops.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// 07777 keeps the permission bits with setuid, setgid and sticky, and drops the file-type bits. A
// failed stat is reported as a test failure, and the zeroed mode is then compared.
mode_t modeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

// ---------------------------------------------------------------------------------------------
// INI files

// A suite file as Windows programs leave it: CRLF, Windows-1252, comments, a few broken lines.
const std::string kSuiteIni =
    "; Configura\xE7\xE3o da loja\r\n"
    "\r\n"
    "[CONEXAO]\r\n"
    "; servidor principal\r\n"
    "IP_SERVIDOR=10.0.0.1\r\n"
    "PORTA=3050 ; not a comment\r\n"
    "line without equals\r\n"
    "[Broken section\r\n"
    "=no key\r\n"
    "RETAGUARDA=C:\\QUOR\\Quor.fdb\r\n"
    "\r\n"
    "[Configura\xE7\xE3o]\r\n"
    "Descri\xE7\xE3o=Loja 1\r\n"
    "[Outra]\r\n"
    "Chave=Valor\r\n"
    "; fim\r\n";

// RETAGUARDA still reads as part of CONEXAO, which shows that an unclosed "[Broken section" line
// does not start a new section. The accented section and key are asked for in UTF-8 while the file
// holds Windows-1252 bytes, so names are converted on reading and compared ignoring ASCII case
// only.
TEST(IniFile, ReadsKeysCaseInsensitivelyWithFallback) {
    TempDir dir;
    put(dir / "Conexao.ini", kSuiteIni);
    const IniFile ini(dir / "Conexao.ini");
    struct Case {
        const char* section;
        const char* key;
        bool present;
        std::string value;
    } cases[] = {
        {"CONEXAO", "IP_SERVIDOR", true, "10.0.0.1"},
        {"conexao", "ip_servidor", true, "10.0.0.1"},
        {"Conexao", "Porta", true, "3050 ; not a comment"},
        {"CONEXAO", "RETAGUARDA", true, "C:\\QUOR\\Quor.fdb"},
        {"outra", "CHAVE", true, "Valor"},
        {"CONFIGURAção", "DESCRIção", true, "Loja 1"},  // ASCII case only
        {"CONEXAO", "FALTA", false, "padrão"},
        {"NENHUMA", "IP_SERVIDOR", false, "padrão"},
    };
    // A missing section or key must give both has() false and the caller's default from read().
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.has(c.section, c.key), c.present);
        EXPECT_EQ(ini.read(c.section, c.key, "padrão"), c.value);
    }
}

// The section and key are given in lower case, yet the existing PORTA line is rewritten in place
// rather than a new lower-case key being added.
TEST(IniFile, WritingOneKeyKeepsEverythingElse) {
    TempDir dir;
    const fs::path path = dir / "Conexao.ini";
    put(path, kSuiteIni);
    IniFile::writeValue(path, "conexao", "porta", "3051");

    // Same lines in the same order, bytes untouched but for the new value; the key keeps its
    // spelling, the file its CRLF line ends.
    std::vector<std::string> expected = nonBlankLines(kSuiteIni);
    // The expected file is the original with only that line changed. Its inline "; not a comment"
    // goes too, since it was part of the old value.
    std::replace(expected.begin(), expected.end(), std::string("PORTA=3050 ; not a comment"),
                 std::string("PORTA=3051"));
    const std::string after = readFile(path);
    EXPECT_EQ(nonBlankLines(after), expected);
    // Equal counts of '\n' and '\r' show every line, including the rewritten one, still ends in
    // CRLF.
    EXPECT_EQ(std::count(after.begin(), after.end(), '\n'),
              std::count(after.begin(), after.end(), '\r'));
    // Only the INI file remains, so the write left no temporary or backup copy behind.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"Conexao.ini"});
}

// Each value is stored in the encoding the file already uses, and new lines take the file's own
// line ends. A file that does not exist yet is written as Windows-1252 with CRLF. A byte-order
// mark already present is kept in front.
TEST(IniFile, KeepsTheEncodingOfTheFile) {
    struct Case {
        const char* name;
        std::optional<std::string> before;
        std::string value;
        std::string after;
    } cases[] = {
        {"new file: Windows-1252", std::nullopt, "Ç", "[S]\r\nK=\xC7\r\n"},
        {"Windows-1252 file", "[S]\r\nA=Cal\xE7\r\n", "Ç", "[S]\r\nA=Cal\xE7\r\nK=\xC7\r\n"},
        {"plain ASCII file", "[S]\nA=x\n", "Ação €", "[S]\nA=x\nK=A\xE7\xE3o \x80\n"},
        {"UTF-8 file", "[S]\nA=Calç\n", "Ç", "[S]\nA=Calç\nK=Ç\n"},
        {"UTF-8 file with mark", "\xEF\xBB\xBF[S]\nA=x\n", "✓", "\xEF\xBB\xBF[S]\nA=x\nK=✓\n"},
        // Found by the fuzz run: text that looks like a byte-order mark without being one.
        {"Windows-1252 letters ÿþ first", "\xFF\xFE=1\n[S]\n", "x", "\xFF\xFE=1\n\n\n[S]\nK=x\n"},
        {"a first key that starts like a mark", "\r\xEF\xBB\xBF=1\n[S]\n", "x",
         "\n\xEF\xBB\xBF=1\n\n\n[S]\nK=x\n"},
    };
    // Each case gets its own folder, so a file from one case never decides the encoding of the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path path = dir / "Loja.ini";
        if (c.before) put(path, *c.before);
        IniFile::writeValue(path, "S", "K", c.value);
        EXPECT_EQ(readFile(path), c.after);
        // Reading back returns the original UTF-8 value whatever bytes were written.
        EXPECT_EQ(IniFile(path).read("S", "K"), c.value);
    }
}

// A CR or LF in a value, '=' in a key or ']' in a section name would change how the line is parsed
// on the next read, so write() throws instead.
TEST(IniFile, RefusesValuesTheFileCannotHold) {
    TempDir dir;
    const fs::path path = dir / "Loja.ini";
    const std::string original = "[S]\r\nA=1\r\n";
    put(path, original);
    IniFile ini(path);
    EXPECT_THROW(ini.write("S", "K", "✓"), text::EncodingError);  // not in Windows-1252
    EXPECT_THROW(ini.write("S", "K", "1\r\nB=2"), std::invalid_argument);
    EXPECT_THROW(ini.write("S", "A=B", "1"), std::invalid_argument);
    EXPECT_THROW(ini.write("S]", "K", "1"), std::invalid_argument);
    // Every refused write threw before changing anything, so saving reproduces the original bytes
    // exactly.
    ini.save();
    EXPECT_EQ(readFile(path), original);
}

// Both a folder and a UTF-16 file must be refused by the constructor with a runtime_error whose
// text names the path.
TEST(IniFile, FileThatCannotBeReadThrows) {
    TempDir dir;
    fs::create_directory(dir / "folder.ini");
    // The length is given explicitly because the literal holds NUL bytes that would otherwise end
    // the string early.
    put(dir / "utf16.ini", std::string("\xFF\xFE[\0S\0]\0", 8));
    for (const char* name : {"folder.ini", "utf16.ini"}) {
        try {
            IniFile ini(dir / name);
            ADD_FAILURE() << name << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr((dir / name).string()));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Files

TEST(Files, AtomicWriteKeepsPermissionBitsAndLinks) {
    // The target gets 0640 before the write, so keeping that mode shows it is not reset to a
    // default.
    TempDir dir;
    const fs::path target = dir / "target.ini";
    put(target, "old");
    ::chmod(target.c_str(), 0640);
    fs::create_symlink(target, dir / "link.ini");

    // Writing through the link must replace the content of the file it points at while the link
    // itself stays a link.
    writeFileAtomic(dir / "link.ini", "new");
    EXPECT_EQ(readFile(target), "new");
    EXPECT_TRUE(fs::is_symlink(dir / "link.ini"));
    EXPECT_EQ(modeOf(target), 0640u);
    // Only the link and its target remain afterwards, with no temporary file.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"link.ini", "target.ini"}));
}

// The destination starts as 0600 and must end with the source's 0755 as well as its bytes.
TEST(Files, AtomicCopyTakesContentAndPermissionBitsOfTheSource) {
    TempDir dir;
    std::string big(3 * 1024 * 1024 + 7, '\0');  // more than one copy buffer
    // A position-dependent pattern (byte 1 is 7919 % 251 = 138), so a dropped, repeated or shifted
    // block changes the result where a constant fill would not.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7919 % 251);
    put(dir / "Quor", big);
    ::chmod((dir / "Quor").c_str(), 0755);
    put(dir / "old", "old");
    ::chmod((dir / "old").c_str(), 0600);

    // Copying into an existing file must replace it without leaving extra files in the folder.
    copyFileAtomic(dir / "Quor", dir / "old");
    EXPECT_EQ(readFile(dir / "old"), big);
    EXPECT_EQ(modeOf(dir / "old"), 0755u);
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"Quor", "old"}));
}

// Lowers the largest file this process may write: write() then fails as on a full disk (root
// ignores permission bits, so an unwritable folder cannot stand in for that).
class FileSizeLimit {
public:
    // Only the soft limit is lowered, so the destructor can raise it back. SIGXFSZ is ignored so
    // that a write past the limit fails with an error instead of ending the test process.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    }
    // Restores both on every way out of the scope, including when the write inside it throws.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, oldHandler_);
    }

private:
    // The limits in force before the constructor, put back by the destructor.
    rlimit saved_{};
    // The handler SIGXFSZ had before it was ignored, put back by the destructor.
    sighandler_t oldHandler_{};
};

// In each case the operation must throw with the system's error text and leave the old target
// whole, with no half-written temporary beside it.
TEST(Files, FailedAtomicWriteLeavesTheOldTarget) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir, const fs::path& target)> act;
        const char* reason;
    } cases[] = {
        {"disk full",
         [](auto&, auto& target) {
             // 64 KiB allowed against a 256 KiB write, so the write must cross the limit partway
             // through.
             FileSizeLimit limit(64 * 1024);
             writeFileAtomic(target, std::string(256 * 1024, 'x'));
         },
         "File too large"},
        {"source is a folder",
         [](auto& dir, auto& target) { copyFileAtomic(dir / "folder", target); }, "Is a directory"},
        {"source missing", [](auto& dir, auto& target) { copyFileAtomic(dir / "missing", target); },
         "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case, so the name check sees only what this case left.
        TempDir dir;
        const fs::path target = dir / "target";
        // The folder exists in every case but is used as a copy source in only one.
        fs::create_directory(dir / "folder");
        put(target, "old");
        try {
            c.act(dir.path(), target);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.reason));
        }
        EXPECT_EQ(readFile(target), "old");
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"folder", "target"}));
    }
}

// Shop data: owner-only from the first byte whatever the umask, never written through a link.
TEST(Files, PrivateFilesAndAppendsAreOwnerOnlyAndNeverFollowALink) {
    // Both links point at a file that must keep its content, so any write through a link shows up
    // in the final check.
    TempDir dir;
    const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    put(dir / "elsewhere.txt", "someone else's");
    fs::create_symlink(dir / "elsewhere.txt", dir / "Quor.fbk");
    fs::create_symlink(dir / "elsewhere.txt", dir / "linked.log");
    // A zero umask would let default modes through as world-readable, so owner-only bits here must
    // come from the code itself.
    const mode_t oldMask = ::umask(0);
    {
        // Once the PrivateFile is gone, what was written under openName() is at Quor.fbk and the
        // link there has become a regular owner-only file.
        const PrivateFile copy(dir / "Quor.fbk");
        std::ofstream(copy.openName()) << "copy";
    }
    // Creating a new log by appending must also give it owner-only bits from the start.
    appendToFile(dir / "new.log", "line\n");
    ::umask(oldMask);
    EXPECT_FALSE(fs::is_symlink(dir / "Quor.fbk"));
    EXPECT_EQ(readFile(dir / "Quor.fbk"), "copy");
    EXPECT_EQ(fs::status(dir / "Quor.fbk").permissions(), ownerOnly);
    EXPECT_EQ(fs::status(dir / "new.log").permissions(), ownerOnly);
    // Appending through a link is refused with a system_error rather than writing to the file it
    // points at.
    EXPECT_THROW(appendToFile(dir / "linked.log", "line\n"), std::system_error);
    EXPECT_EQ(readFile(dir / "elsewhere.txt"), "someone else's");

    // The new folder is 0700 and its name is the prefix plus six characters. A second call with
    // the same prefix yields a different folder.
    const fs::path folder = makePrivateFolder(dir.path(), "scratch-");
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    EXPECT_EQ(folder.filename().string().size(), std::string("scratch-").size() + 6);
    EXPECT_NE(makePrivateFolder(dir.path(), "scratch-"), folder);
}

// Repeated trailing separators collapse to one, "/" stays as it is, and an empty path stays empty
// rather than becoming "/".
TEST(Files, PathHelpers) {
    struct Case {
        std::string path, expected;
    } cases[] = {{"/opt/quor", "/opt/quor/"},
                 {"/opt/quor/", "/opt/quor/"},
                 {"/opt/quor//", "/opt/quor/"},
                 {"/", "/"},
                 {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(withTrailingSeparator(c.path), c.expected) << c.path;
    // program_invocation_short_name is glibc's short name of the running program, so this checks
    // that executableDir() is the folder of this test binary.
    EXPECT_TRUE(fs::is_regular_file(executableDir() / program_invocation_short_name));
}

// ---------------------------------------------------------------------------------------------
// Processes

TEST(Process, RunAndWaitReportsHowTheChildEnded) {
    // A working folder that does not exist makes the start fail, reported the same way as a
    // missing program.
    ProcessOptions inMissingFolder;
    inMissingFolder.workingDir = "/nonexistent-quor-folder";
    struct Case {
        const char* name;
        std::vector<std::string> argv;
        ProcessOptions options;
        bool started;
        int exitCode;
        int signal;
    } cases[] = {
        {"success", {"true"}, {}, true, 0, 0},
        {"exit code", {"sh", "-c", "exit 3"}, {}, true, 3, 0},
        {"killed by a signal", {"sh", "-c", "kill -KILL $$"}, {}, true, -1, SIGKILL},
        {"missing program", {"/nonexistent/quor-tool"}, {}, false, -1, 0},
        {"missing program on PATH", {"quor-no-such-tool"}, {}, false, -1, 0},
        {"missing working folder", {"true"}, inMissingFolder, false, -1, 0},
    };
    // exitCode is -1 whenever the child was killed or never started, and signal is 0 unless a
    // signal ended it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult r = runAndWait(c.argv, c.options);
        EXPECT_EQ(r.started, c.started);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.signal, c.signal);
        if (!c.started) {
            // A failed start must carry the system's text for the missing file or folder.
            EXPECT_THAT(r.errorText, HasSubstr("No such file or directory"));
        }
    }
}

TEST(Process, ArgumentsEnvironmentAndFolderReachTheProgramAsGiven) {
    TempDir dir;
    const fs::path out = dir / "args.txt";
    // Quotes, "$HOME", "$(touch pwned)", globs, separators and an empty string would all be
    // changed or split if a shell reparsed them.
    const std::vector<std::string> args = {"two words", "\"quoted\"",     "it's",
                                           "$HOME",     "$(touch pwned)", "*",
                                           "a;b|c&",    "back\\slash",    ""};
    // The script is fixed; the arguments reach it as positional parameters.
    std::vector<std::string> argv = {
        "sh", "-c", "printf '%s\\n' \"$(pwd)\" \"$QUOR_TEST_VALUE\" \"$@\" > \"$0\"", out};
    // Each argument follows the output path, which the script reads as $0, so they arrive in order
    // as "$@".
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessOptions options;
    options.workingDir = dir.path();
    options.extraEnv["QUOR_TEST_VALUE"] = "a b";

    // The script writes the working folder, the extra variable and each argument on its own line.
    ASSERT_EQ(runAndWait(argv, options).exitCode, 0);
    // pwd reports the folder with links resolved, so the expected path is canonical too.
    std::string expected = fs::canonical(dir.path()).string() + "\na b\n";
    for (const auto& arg : args) expected += arg + "\n";
    EXPECT_EQ(readFile(out), expected);
    // No "pwned" file means "$(touch pwned)" reached the program as text and was never run.
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST(Process, StartDetachedReturnsAtOnceAndLeavesNoChild) {
    TempDir dir;
    const fs::path marker = dir / "done";
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(startDetached({"sh", "-c", "sleep 1; touch \"$0\"", marker}));
    // The child sleeps one second before touching the marker, so returning in under 900 ms shows
    // the call did not wait for it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    errno = 0;
    // ECHILD means the detached program is not a child of this process, so it never has to be
    // reaped.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);  // nothing of ours to reap, ever
    EXPECT_EQ(errno, ECHILD);
    // Polls every 100 ms, up to 100 times (10 s), for the marker that proves the detached program
    // really ran.
    for (int i = 0; i < 100 && !fs::exists(marker); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(fs::exists(marker));
    // A program that cannot be started makes the call return false.
    EXPECT_FALSE(startDetached({"/nonexistent/quor-tool"}));
}

// A `sleep` child of this test, killed and reaped on every way out of the test.
class SleepingChild {
public:
    // argv[0] is always "sleep" while the file run may be a copy elsewhere. A failed spawn leaves
    // pid_ at 0, so the destructor does nothing.
    explicit SleepingChild(const fs::path& program) {
        char* argv[] = {const_cast<char*>("sleep"), const_cast<char*>("60"), nullptr};
        EXPECT_EQ(::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, environ), 0);
    }
    ~SleepingChild() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            reap();
        }
    }
    pid_t pid() const { return pid_; }
    // Clears pid_ before waiting, so the destructor neither signals nor waits again, even if the
    // pid has since been reused.
    int reap() {
        int status = 0;
        ::waitpid(std::exchange(pid_, 0), &status, 0);
        return status;
    }

private:
    // 0 means there is no child left to kill or reap.
    pid_t pid_ = 0;
};

// The pid of the process of ours whose command line holds `token`, once it runs; 0 when none
// appears within ten seconds.
pid_t processWithArgument(const std::string& token) {
    // Polls /proc every 10 ms until the deadline, because a started child may not be listed yet.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        for (const auto& entry : fs::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            // Only all-digit entries of /proc are processes.
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            std::ifstream cmdline(entry.path() / "cmdline");
            // cmdline separates arguments with NULs, and a substring search still finds the token
            // inside it.
            const std::string text((std::istreambuf_iterator<char>(cmdline)), {});
            // A command line starting with "/bin/sh" is skipped, so a shell carrying the token in
            // its own arguments is never taken for the sleep.
            if (text.find(token) != std::string::npos && text.rfind("/bin/sh", 0) != 0)
                return std::stoi(name);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

// What the child's descriptors point at: {fd, target}.
std::map<int, std::string> descriptorsOf(pid_t pid) {
    std::map<int, std::string> fds;
    const fs::path dir = "/proc/" + std::to_string(pid) + "/fd";
    // Each entry in /proc/<pid>/fd is a link named after the descriptor number, pointing at what
    // that descriptor refers to.
    for (const auto& entry : fs::directory_iterator(dir))
        fds[std::stoi(entry.path().filename().string())] = fs::read_symlink(entry.path()).string();
    return fds;
}

TEST(Process, AChildGetsOnlyStandardStreamsWithInputFromDevNull) {
    TempDir dir;
    // What a database client leaves open without close-on-exec: a data file and a pipe.
    const int leaked = ::open((dir / "Quor.fdb").c_str(), O_RDWR | O_CREAT, 0600);
    int leakedPipe[2];
    ASSERT_EQ(::pipe(leakedPipe), 0);
    for (bool detached : {false, true}) {
        SCOPED_TRACE(detached ? "detached" : "waited for");
        // Unique to this run: a child another run left behind is never taken for ours.
        const std::string token = (detached ? "4321." : "4322.") + std::to_string(::getpid());
        ProcessOptions options;
        options.quiet = false;
        std::thread waiting;
        if (detached) {
            ASSERT_TRUE(startDetached({"/bin/sleep", token}, options));
        } else {
            // runAndWait blocks until the child ends, so it runs on a thread while the test reads
            // /proc.
            waiting = std::thread([&] { runAndWait({"/bin/sleep", token}, options); });
        }
        const pid_t child = processWithArgument(token);
        ASSERT_GT(child, 0);
        const auto fds = descriptorsOf(child);
        ::kill(child, SIGKILL);
        if (waiting.joinable()) waiting.join();
        EXPECT_EQ(fds.size(), 3u);
        ASSERT_TRUE(fds.contains(0));
        EXPECT_EQ(fds.at(0), "/dev/null");
        EXPECT_TRUE(fds.contains(1) && fds.contains(2));
    }
    ::close(leaked);
    ::close(leakedPipe[0]);
    ::close(leakedPipe[1]);
}

TEST(ProcessList, FindsAndTerminatesOurOwnChild) {
    // canonical because the list reports resolved paths, not links such as /bin/sleep.
    const fs::path sleep = fs::canonical("/bin/sleep");
    for (bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "program file replaced after start" : "installed program");
        TempDir dir;
        fs::path program = sleep;
        if (replaced) {
            program = dir / "quor-sleep";
            fs::copy_file(sleep, program);
        }
        SleepingChild child(program);
        ASSERT_GT(child.pid(), 0);
        // Once the file is removed, /proc's exe link for the child no longer reads back as the
        // plain path.
        if (replaced) fs::remove(program);  // as an update does to a running program

        SystemProcessList list;
        const auto processes = list.snapshot();
        auto find = [&](pid_t pid) {
            auto it = std::find_if(processes.begin(), processes.end(),
                                   [&](const ProcessEntry& p) { return p.pid == pid; });
            return it == processes.end() ? std::string("(not listed)") : it->executable;
        };
        // Even after the file is removed, the child must be listed under the exact path it was
        // started from.
        EXPECT_EQ(find(child.pid()), program.string());
        // The test process itself must be listed with the executable /proc/self/exe reports.
        EXPECT_EQ(find(::getpid()), fs::read_symlink("/proc/self/exe").string());

        // The reaped status must show SIGKILL, so terminate() ends the child by that signal.
        EXPECT_TRUE(list.terminate(child.pid()));
        const int status = child.reap();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
}

// ---------------------------------------------------------------------------------------------
// User folders

class ScopedEnv {
public:
    // A null value unsets the variable. Any earlier value is kept so the destructor can put it
    // back, or unset the variable when there was none.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    // Kept as a pointer, so the name must outlive the object. Every caller passes a string
    // literal.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserDirs, DesktopComesFromUserDirsFile) {
    TempDir home;
    ScopedEnv setHome("HOME", home.path().c_str());
    // With XDG_CONFIG_HOME unset, the file is looked for under $HOME/.config.
    ScopedEnv unsetConfig("XDG_CONFIG_HOME", nullptr);
    const std::string h = home.path().string();
    struct Case {
        std::optional<std::string> file;
        std::string desktop;
    } cases[] = {
        {std::nullopt, h + "/Desktop"},
        {"XDG_DESKTOP_DIR=\"$HOME/Área de Trabalho\"\n", h + "/Área de Trabalho"},
        {"# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
         "  XDG_DESKTOP_DIR = \"/srv/mesa\"\n",
         "/srv/mesa"},
        {"XDG_DESKTOP_DIR=\"$HOME/My \\\"Desk\\\"\"\n", h + "/My \"Desk\""},
        {"XDG_DESKTOP_DIR=\"$HOME/\"\n", h},
        {"XDG_DESKTOP_DIR=Desktop\n", h + "/Desktop"},  // not a value xdg-user-dirs accepts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.value_or("(no file)"));
        // Removing .config between cases means a file from one case is never read by the next.
        fs::remove_all(home / ".config");
        if (c.file) {
            fs::create_directories(home / ".config");
            put(home / ".config/user-dirs.dirs", *c.file);
        }
        // $HOME is expanded, spaces around the key and '=' are allowed, and \" gives a quote.
        // "$HOME/" means the home folder itself, and an unquoted value falls back to
        // $HOME/Desktop.
        EXPECT_EQ(desktopDir(), fs::path(c.desktop));
    }
}

TEST(UserDirs, AutostartFollowsXdgConfigHome) {
    ScopedEnv setHome("HOME", "/home/caixa");
    struct Case {
        const char* configHome;
        const char* autostart;
    } cases[] = {
        {nullptr, "/home/caixa/.config/autostart"},
        {"/etc/quor-config", "/etc/quor-config/autostart"},
        {"relative/config", "/home/caixa/.config/autostart"},  // relative values are ignored
    };
    for (const auto& c : cases) {
        // A new ScopedEnv per pass restores the variable at the end of each case, so no case sees
        // the one before it.
        ScopedEnv config("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(autostartDir(), fs::path(c.autostart));
    }
}

}  // namespace
}  // namespace quor::platform
