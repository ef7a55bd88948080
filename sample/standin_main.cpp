// quor-standin: what a sample installation runs under the names of the suite's programs. It runs
// until it is stopped, so an update's "stop the suite's programs" stage has something to stop.
//   --record FILE   on SIGTERM, appends "TERM <its executable's path>" to FILE, then ends (exit 0)
//   --ignore-term   ignores SIGTERM (a program that does not answer; only SIGKILL ends it)
// Once its handling of SIGTERM is in place it writes "pronto" to standard output.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

int recordFd = -1;
std::string recordLine;

void onTerm(int) {
    if (recordFd >= 0) [[maybe_unused]]
        auto n = ::write(recordFd, recordLine.data(), recordLine.size());
    ::_exit(0);
}

std::string ownExecutable() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string("?");
}

}  // namespace

int main(int argc, char** argv) {
    bool ignoreTerm = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ignore-term") == 0) {
            ignoreTerm = true;
        } else if (std::strcmp(argv[i], "--record") == 0 && i + 1 < argc) {
            recordFd = ::open(argv[++i], O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        }
    }
    recordLine = "TERM " + ownExecutable() + "\n";
    struct sigaction action {};
    action.sa_handler = ignoreTerm ? SIG_IGN : onTerm;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    [[maybe_unused]] auto n = ::write(STDOUT_FILENO, "pronto\n", 7);
    for (;;) ::pause();
}
