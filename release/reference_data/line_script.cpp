#include "reference_data/line_script.h"

#include <system_error>

#include "db/prepared_statement.h"
#include "platform/files.h"
#include "text/encoding.h"
#include "text/lines.h"

namespace quor::release {

namespace {

std::string readBytes(const std::string& path) {
    try {
        return platform::readFile(path);
    } catch (const std::system_error& e) {
        throw ScriptFileError("Cannot open file \"" + path + "\". " + e.code().message());
    }
}

}  // namespace

std::string readReleaseTextFile(const std::string& path) {
    const std::string bytes = readBytes(path);
    try {
        return text::decodeFileText(bytes);
    } catch (const text::EncodingError& e) {
        throw ScriptFileError("Cannot read file \"" + path + "\". " + e.what());
    }
}

std::vector<std::string> loadLineScript(const std::string& path) {
    return text::splitLines(readReleaseTextFile(path));
}

void runLineScript(StatementRunner& run, const std::vector<std::string>& lines, FailureMode mode,
                   const AfterLine& afterLine) {
    // The lines go through a session of their own: one round trip per line, each committed.
    db::ImmediateSession session(run.connection().params());
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto envia = [&] { run.sendOutside(lines[i], [&] { session.execute(lines[i]); }); };
        if (mode == FailureMode::StopAtFirstFailure)
            envia();
        else
            run.guard(envia);
        if (afterLine) afterLine(i, lines[i]);
    }
}

int runCountedLineScript(StatementRunner& run, const std::string& path) {
    return runCountedLineScript(run, loadLineScript(path));
}

int runCountedLineScript(StatementRunner& run, const std::vector<std::string>& lines) {
    int counter = 0;
    runLineScript(run, lines, FailureMode::GuardEachLine,
                  [&](std::size_t, const std::string& line) {
                      ++counter;
                      run.log(std::to_string(counter) + "-" + line);
                  });
    return counter;
}

}  // namespace quor::release
