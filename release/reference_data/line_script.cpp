/*
 * Reads release-folder script files into UTF-8 lines and runs those lines one statement each
 * through StatementRunner. Unreadable files and files that are not scripts are rejected with
 * ScriptFileError. Loading is separate from running so a caller can check a script before clearing
 * the table it refills. runCountedLineScript joins the two steps and logs each line with its
 * running count.
 */
#include "reference_data/line_script.h"

#include <optional>
#include <system_error>

#include "db/prepared_statement.h"
#include "platform/files.h"
#include "platform/test_kill.h"
#include "reference_data/script_text.h"
#include "text/encoding.h"
#include "text/escape.h"
#include "text/lines.h"

namespace quor::release {

namespace {

std::string readBytes(const std::string& path) {
    try {
        return platform::readFile(path);
    } catch (const std::system_error&) {
        rethrowAsScriptFileError(path);
    }
}

}  // namespace

// The bare throw rethrows the exception being handled. NotRegularFileError is matched before the
// general system_error, so its kind appears in the message.
void rethrowAsScriptFileError(const std::string& path) {
    try {
        throw;
    } catch (const platform::NotRegularFileError& e) {
        throw ScriptFileError("Cannot open file \"" + path + "\". Not a regular file (" + e.kind +
                              ")");
    } catch (const std::system_error& e) {
        const std::string text = "Cannot open file \"" + path + "\". " + e.code().message();
        // Only a missing file becomes MissingScriptError, which scriptNotRunLine reports as "não
        // encontrado"; every other cause is a plain ScriptFileError.
        if (e.code() == std::errc::no_such_file_or_directory) throw MissingScriptError(text);
        throw ScriptFileError(text);
    }
}

std::string readReleaseTextFile(const std::string& path) {
    const std::string bytes = readBytes(path);
    try {
        return text::decodeFileText(bytes);
    } catch (const text::EncodingError& e) {
        throw ScriptFileError("Cannot read file \"" + path + "\". " + e.what());
    }
}

std::vector<std::string> loadLineScript(const std::string& path) {
    std::vector<std::string> lines = text::splitLines(readReleaseTextFile(path));
    if (const auto problema = problemaDoScript(lines))
        throw ScriptFileError("Script recusado \"" + path + "\": " + *problema);
    return lines;
}

std::vector<std::string> loadLineScriptLogged(StatementRunner& run, const std::string& path) {
    try {
        return loadLineScript(path);
    } catch (const ScriptFileError& e) {
        run.log(scriptNotRunLine(e, path));
        throw;
    }
}

std::string scriptNotRunLine(const ScriptFileError& error, const std::string& path) {
    if (dynamic_cast<const MissingScriptError*>(&error))
        return "Script não encontrado: " + text::escapeControl(path);
    return "Script recusado: " + text::escapeControl(error.what());
}

void runLineScript(StatementRunner& run, const std::vector<std::string>& lines, FailureMode mode,
                   const AfterLine& afterLine) {
    // Inside a unit the lines join its transaction on the runner's connection; otherwise they go
    // through a session of their own: one round trip per line, each committed.
    std::optional<db::ImmediateSession> session;
    // With no unit open and no recording, every line runs in one ImmediateSession built from the
    // connection's parameters; otherwise the lines go to the runner's own connection.
    if (!run.inUnit() && !run.recording()) session.emplace(run.connection().params());
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto envia = [&] {
            run.sendOutside(lines[i], [&] {
                if (session)
                    session->execute(lines[i]);
                else
                    run.connection().execute(lines[i]);
            });
        };
        // Under StopAtFirstFailure the error escapes, skipping afterLine and all remaining lines;
        // under guard a failure is swallowed and the loop continues.
        if (mode == FailureMode::StopAtFirstFailure)
            envia();
        else
            run.guard(envia);
        // The kill point is reached after each line was sent and before afterLine logs it.
        platform::killPointReached(lines[i]);
        if (afterLine) afterLine(i, lines[i]);
    }
}

int runCountedLineScript(StatementRunner& run, const std::string& path) {
    return runCountedLineScript(run, loadLineScriptLogged(run, path));
}

int runCountedLineScript(StatementRunner& run, const std::vector<std::string>& lines) {
    // In GuardEachLine afterLine runs for every line, so failed lines are counted too: three lines
    // with one failure log "1-", "2-" and "3-" and return 3.
    int counter = 0;
    runLineScript(run, lines, FailureMode::GuardEachLine,
                  [&](std::size_t, const std::string& line) {
                      ++counter;
                      run.log(std::to_string(counter) + "-" + text::escapeControl(line));
                  });
    return counter;
}

}  // namespace quor::release
