#pragma once
// Line scripts: text files of the release folder holding one complete SQL statement per line,
// run line by line as written (a blank line is a statement too, and fails like any malformed
// one). Text: a byte-order mark selects UTF-8 or UTF-16, otherwise Windows-1252.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "plumbing/statement_runner.h"

namespace quor::release {

// A script or table file that could not be read (missing, not a regular file, unreadable, bad
// UTF-16) or is not what it should be (an empty or binary script, a damaged table).
struct ScriptFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The file is not there at all.
struct MissingScriptError : ScriptFileError {
    using ScriptFileError::ScriptFileError;
};

// Inside a catch block for std::system_error of reading `path`: throws the ScriptFileError
// that names the file (MissingScriptError for a missing one).
[[noreturn]] void rethrowAsScriptFileError(const std::string& path);

// The whole file as UTF-8 text (BOM-selected encoding, else Windows-1252). Throws
// ScriptFileError naming the file (MissingScriptError when it does not exist).
std::string readReleaseTextFile(const std::string& path);

// The lines of a line script. Throws ScriptFileError as above, and for a script that is no
// script: no statement at all (empty or blank lines only) or a NUL byte (a binary file), naming
// the line. A loader calls it before it clears the table the script refills.
std::vector<std::string> loadLineScript(const std::string& path);
// The same, writing scriptNotRunLine to the run log before it rethrows.
std::vector<std::string> loadLineScriptLogged(StatementRunner& run, const std::string& path);

// The run-log line for a script that was not run: "Script não encontrado: <path>" or
// "Script recusado: <reason>".
std::string scriptNotRunLine(const ScriptFileError& error, const std::string& path);

enum class FailureMode {
    StopAtFirstFailure,  // a failing line raises; the lines after it do not run
    GuardEachLine,       // a failing line is swallowed and the next one runs
};

// Called after a line ran: its 0-based index and its text. With StopAtFirstFailure only for
// lines the database accepted; with GuardEachLine for every line.
using AfterLine = std::function<void(std::size_t index, const std::string& line)>;

// Runs the lines one statement each, in order. StopAtFirstFailure rethrows the failing line's
// db::DbError; GuardEachLine swallows failures except a lost connection (db::ConnectionLostError).
void runLineScript(StatementRunner& run, const std::vector<std::string>& lines, FailureMode mode,
                   const AfterLine& afterLine = {});

// Runs the script at `path` guarding each line and logs counter "-" line (its control
// characters escaped) after every line, counting from 1 whether the line succeeded or not.
// Returns the number of lines. Throws ScriptFileError when the file cannot be read, after its
// run-log line (scriptNotRunLine).
int runCountedLineScript(StatementRunner& run, const std::string& path);
// The same with lines already loaded (a loader that must know its script readable first).
int runCountedLineScript(StatementRunner& run, const std::vector<std::string>& lines);

}  // namespace quor::release
