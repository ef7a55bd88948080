/*
 * Answers through isatty and the TIOCGWINSZ ioctl on the descriptor that descriptor() picks for
 * standard output or standard error.
 */
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/terminal.h"

namespace quor::platform {

namespace {

int descriptor(StandardStream stream) {
    return stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO;
}

}  // namespace

bool isTerminal(StandardStream stream) {
    return isatty(descriptor(stream)) == 1;
}

int terminalColumns(StandardStream stream) {
    winsize size{};
    // A failed ioctl, as on a file or pipe, gives 0 rather than an error.
    if (ioctl(descriptor(stream), TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

}  // namespace quor::platform
