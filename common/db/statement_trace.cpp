/*
 * Writes the statements the program sends into one file as a replayable isql script, one trace at
 * a time: the constructor claims the shared active pointer, close() releases it, and
 * activeStatementTrace() lets the rest of the program find it. record() turns a statement, its
 * outcome and the server's message into a numbered comment. That comment is followed either by the
 * statement with its parameters inlined as literals and a COMMIT, or by the statement as comment
 * lines when it cannot be replayed. mark() writes timed marker lines and flushes. Writes go
 * through write() under the mutex, which keeps the first failure for close() to report.
 */
#include "db/statement_trace.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "db/named_params.h"
#include "platform/files.h"
#include "text/encoding.h"

namespace quor::db {

namespace {

// At most one trace at a time: set by the constructor with a compare-and-exchange from null, and
// cleared by close() or by a failed open.
std::atomic<StatementTrace*> active{nullptr};

constexpr size_t kBufferBytes = 1 << 20;

const char* const kHeader =
    "-- Statement trace: the statements sent to the database, in the order sent, as an isql\n"
    "-- script. Each record is a comment \"-- #N OUTCOME TIME ms\" (accepted; refused, with the\n"
    "-- error; not sent: refused by the program before the server saw it; failed: the program\n"
    "-- failed after the server answered), then the statement as the server received it, with\n"
    "-- its parameters written as literals, then COMMIT. A statement that cannot be replayed is\n"
    "-- kept as a comment. \"--@ SECONDS TEXT\" marks a point of the run, SECONDS after the trace\n"
    "-- began. The text is UTF-8: replay it on a copy of the database with\n"
    "--   iconv -f UTF-8 -t WINDOWS-1252 TRACE > replay.sql\n"
    "--   ISC_USER=SYSDBA ISC_PASSWORD=... isql-fb -q -ch WIN1252 -i replay.sql DATABASE\n";

// Commands isql runs itself instead of sending them to the server, by their leading words: a
// statement that starts so cannot be replayed through isql.
const char* const kIsqlCommands[] = {
    "SET TERM",        "SET NAMES",    "SET SQL",      "SET AUTODDL", "SET BAIL", "SET BLOB",
    "SET COUNT",       "SET ECHO",     "SET HEADING",  "SET LIST",    "SET PLAN", "SET STATS",
    "SET TIME",        "SET WIDTH",    "SET WARNINGS", "SHOW",        "INPUT",    "OUTPUT",
    "SHELL",           "EDIT",         "EXIT",         "QUIT",        "HELP",     "CONNECT",
    "CREATE DATABASE", "DROP DATABASE"};

bool isIsqlCommand(std::string_view sql) {
    std::string words;
    for (char c : sql) {
        // Only the leading words matter, and 21 characters hold the longest command, "CREATE
        // DATABASE", with room to spare.
        if (words.size() > 20) break;
        const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        // Leading blanks are dropped and runs of blanks collapse to one space, so "set\t term ^"
        // reads as "SET TERM ^".
        if (space && (words.empty() || words.back() == ' ')) continue;
        words += space ? ' ' : text::toUpperAscii(std::string(1, c))[0];
    }
    words += ' ';
    for (std::string_view command : kIsqlCommands) {
        // The space required after the command keeps "SHOWS" from matching "SHOW"; the space
        // appended above lets a bare "EXIT" match.
        if (words.compare(0, command.size(), command) == 0 && words[command.size()] == ' ')
            return true;
    }
    return false;
}

// Every value is quoted as text with its quotes doubled, so O'Brien becomes 'O''Brien'; only a
// null value becomes NULL.
std::string literal(const Param& p) {
    if (p.isNull()) return "NULL";
    std::string out = "'";
    for (char c : p.text()) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + '\'';
}

// A block cannot take values in its header: its parameters, with their values, become variables
// declared first in its body. Anything else is returned as it is.
std::string blockWithValues(const std::string& sql) {
    const ExecuteBlockParts block = executeBlockParts(sql);
    if (block.body == std::string::npos || block.parametersClose == std::string::npos) return sql;
    // Example: EXECUTE BLOCK (A INT = 1, B VARCHAR(3) = 'x') becomes EXECUTE BLOCK AS, then
    // DECLARE A INT = 1; and DECLARE B VARCHAR(3) = 'x'; on lines of their own, then the statement
    // from two characters past block.body.
    std::string out = sql.substr(0, block.parametersOpen) + "AS\n";
    size_t start = block.parametersOpen + 1;
    int depth = 0;  // inside a type's parentheses: VARCHAR(30)
    for (size_t i = start; i <= block.parametersClose; ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            i = sql.find(c, i + 1);  // within the header: the scan above found it closed
        } else if (c == '(' || (c == ')' && i != block.parametersClose)) {
            depth += c == '(' ? 1 : -1;
        } else if ((c == ',' && depth == 0) || i == block.parametersClose) {
            const std::string declaration = sql.substr(start, i - start);
            const size_t first = declaration.find_first_not_of(" \t\r\n");
            if (first != std::string::npos) out += "DECLARE " + declaration.substr(first) + ";\n";
            start = i + 1;
        }
    }
    return out + sql.substr(block.body + 2);
}

// The statement with its parameters as literals (each value as text, as the program sends it,
// for the server to convert); false when a value is missing.
bool inlineParameters(const std::string& sql, const Params& params, std::string& out) {
    bool complete = true;
    // Each key is upper-cased and compared with the name; a name with no value stays as :NAME and
    // marks the result incomplete, so the statement is kept only as a comment.
    out = blockWithValues(replacePlaceholders(sql, [&](const std::string& name) {
        for (const auto& [key, value] : params)
            if (text::toUpperAscii(key) == name) return literal(value);
        complete = false;
        return ":" + name;
    }));
    return complete;
}

bool holds(std::string_view text, std::string_view secret) {
    return text.find(secret) != std::string_view::npos;
}

bool holdsPassword(const StatementTrace::Statement& s, std::string_view message) {
    // Without this check an empty password would be found in every text, since searching for an
    // empty string always succeeds, and every statement would be withheld.
    if (s.password.empty()) return false;
    if (holds(s.sql, s.password) || holds(message, s.password)) return true;
    if (s.params)
        for (const auto& [key, value] : *s.params)
            if (!value.isNull() && holds(value.text(), s.password)) return true;
    return false;
}

// Each line of `text` after `lead`.
void appendLines(std::string& out, std::string_view lead, std::string_view text) {
    size_t start = 0;
    // The <= makes an empty text, or one ending in a newline, still give a final empty line: "a\n"
    // gives "a" and "".
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.append(lead).append(line) += '\n';
        start = end + 1;
    }
}

const char* outcomeWord(StatementTrace::Outcome outcome) {
    switch (outcome) {
        case StatementTrace::Outcome::Accepted:
            return "accepted";
        case StatementTrace::Outcome::Refused:
            return "refused";
        case StatementTrace::Outcome::NotSent:
            return "not sent";
        case StatementTrace::Outcome::Failed:
            return "failed";
    }
    return "";
}

const char* pathWord(StatementTrace::Path path) {
    switch (path) {
        case StatementTrace::Path::Connection:
            return "";
        case StatementTrace::Path::Session:
            return "session";
        case StatementTrace::Path::Prepared:
            return "prepared";
        case StatementTrace::Path::Prepare:
            return "prepare";
    }
    return "";
}

}  // namespace

StatementTrace* activeStatementTrace() noexcept {
    return active.load(std::memory_order_acquire);
}

void traceMark(std::string_view text) {
    if (StatementTrace* trace = activeStatementTrace()) trace->mark(text);
}

StatementTrace::StatementTrace(const std::filesystem::path& file) : file_(file) {
    StatementTrace* none = nullptr;
    if (!active.compare_exchange_strong(none, this))
        throw std::runtime_error("another statement trace is already being written");
    // Records are gathered in this buffer and written in large pieces.
    buffer_.resize(kBufferBytes);
    out_.rdbuf()->pubsetbuf(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    // The statements carry the shop's data (users' rows among them): for the owner's eyes only,
    // from the first byte, and never written through a symbolic link.
    try {
        const platform::PrivateFile privateFile(file);
        out_.open(privateFile.openName(), std::ios::binary | std::ios::trunc);
    } catch (const std::system_error& e) {
        // Released before throwing, so a later trace can still start.
        active.store(nullptr);
        throw std::runtime_error("cannot write the statement trace " + file.string() + ": " +
                                 e.code().message());
    }
    if (!out_) {
        const int error = errno;
        active.store(nullptr);
        throw std::runtime_error("cannot write the statement trace " + file.string() + ": " +
                                 std::strerror(error));
    }
    // The header ends by switching isql's terminator to kTerminator, the one each replayable
    // record ends with.
    write(fmt::format("{}-- Started {:%Y-%m-%d %H:%M:%S}.\nSET TERM {} ;\n", kHeader,
                      fmt::localtime(std::time(nullptr)), kTerminator));
}

StatementTrace::~StatementTrace() {
    try {
        close();
    } catch (const std::exception&) {
        // Reported by close() to whoever called it; a destructor only closes.
    }
}

void StatementTrace::close() {
    if (closed_) return;
    closed_ = true;
    // Cleared first so activeStatementTrace() stops handing this trace out; the final mark still
    // reaches the file, which stays open until the lines below.
    active.store(nullptr, std::memory_order_release);
    mark("end");
    std::lock_guard lock(mutex_);
    out_.close();
    if (out_.fail()) noteFailure();
    if (!failure_.empty())
        throw std::runtime_error("the statement trace " + file_.string() +
                                 " is incomplete: " + failure_);
}

void StatementTrace::noteFailure() {
    // Only the first failure is kept; write() and mark() zero errno before their calls, so a stale
    // value from earlier work is not reported.
    if (failure_.empty()) failure_ = errno != 0 ? std::strerror(errno) : "write error";
}

void StatementTrace::write(const std::string& text) {
    errno = 0;
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (out_.fail()) {
        noteFailure();
        out_.clear();  // later records are still tried: the reason stays the first one
    }
}

void StatementTrace::mark(std::string_view text) {
    // Seconds since the trace began, with six decimals; newlines in the text become spaces so the
    // mark stays one comment line, and each mark is flushed so it reaches the file at once.
    const double seconds = std::chrono::duration<double>(Clock::now() - began_).count();
    std::string line = fmt::format("{}{:.6f} ", kMarkPrefix, seconds);
    for (char c : text) line += c == '\n' || c == '\r' ? ' ' : c;
    line += '\n';
    std::lock_guard lock(mutex_);
    write(line);
    errno = 0;
    out_.flush();
    if (out_.fail()) {
        noteFailure();
        out_.clear();
    }
}

void StatementTrace::record(const Statement& s, Clock::time_point started, Outcome outcome,
                            std::string_view message) {
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    std::string replay;
    // A statement is replayed only when it holds no password, reached the server, was an execution
    // rather than a prepare and is not an isql command; a missing parameter value also turns it
    // into a comment.
    const bool withheld = holdsPassword(s, message);
    bool replayable = !withheld && outcome != Outcome::NotSent && s.path != Path::Prepare &&
                      !isIsqlCommand(s.sql);
    if (replayable && s.params && !s.params->empty())
        replayable = inlineParameters(s.sql, *s.params, replay);
    else
        replay = s.sql;

    // Example: a prepared execution with two parameters that took 1.25 ms, written as the third
    // record, starts "-- #3 accepted 1.250 ms (prepared, 2 parameters)".
    std::string out = fmt::format(" {} {:.3f} ms", outcomeWord(outcome), ms);
    std::string detail = pathWord(s.path);
    if (s.params && !s.params->empty())
        detail += fmt::format("{}{} parameters", detail.empty() ? "" : ", ", s.params->size());
    if (!detail.empty()) out += " (" + detail + ")";
    if (withheld) {
        out += ": statement withheld, it holds the connection's password\n";
    } else {
        if (!message.empty()) {
            std::string lines;
            appendLines(lines, "--   ", message);
            out += ":\n" + lines;
        } else {
            out += '\n';
        }
        if (replayable) {
            out += replay;
            if (replay.empty() || replay.back() != '\n') out += '\n';
            out += fmt::format("{0}\nCOMMIT{0}\n", kTerminator);
        } else {
            // Each line of a statement that cannot be replayed goes after "-- | ", so the script
            // still runs past it.
            appendLines(out, "-- | ", s.sql);
        }
    }
    // The number is taken under the lock, so record numbers follow their order in the file; the
    // time was measured before waiting for the lock.
    std::lock_guard lock(mutex_);
    write("-- #" + std::to_string(++records_) + out);
}

}  // namespace quor::db
