#pragma once
// The command line of Release: the options, and the headless run with its exit statuses.
#include <optional>
#include <ostream>

#include "cli/launch_options.h"

namespace quor::release {

// Exit statuses of Release.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFalha = 1;     // unguarded failure, or a maintenance action failed
inline constexpr int kExitRecusada = 2;  // the pre-check refused the database
// --check: 0 nothing missing, 1 findings (kExitFalha), 2 the database cannot be read.
inline constexpr int kExitIlegivel = 2;
inline constexpr int kExitUso = 64;  // usage error

// Parses argv into `options`. Returns an exit status when the program should end at once
// (--help: 0 after printing the help; a usage error: 64 after printing the reason).
std::optional<int> parseLaunchOptions(int argc, char** argv, LaunchOptions& options);

// Where a headless run writes: the run log on `out`, everything else on `err`.
struct ConsoleStreams {
    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal = false;  // the update shows one progress line and a summary there
    bool outIsTerminal = false;  // the run log shares that screen
    int columns = 0;             // the terminal's width; 0 when unknown
};

// The program's standard output and error, as the system describes them.
ConsoleStreams standardConsole();

// Runs what `options` ask for without a window: one update, or one maintenance action.
int runHeadless(const LaunchOptions& options, const ConsoleStreams& console);

}  // namespace quor::release
