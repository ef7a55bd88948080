#pragma once
// The statement trace: while a StatementTrace lives, every statement this process sends through
// Connection, ImmediateSession and PreparedStatement is written to its file with its outcome
// (accepted, or refused with the error's message) and the time it took. The file is an isql
// script that replays the run: each statement as the server received it (parameters inlined as
// SQL literals), followed by COMMIT; outcomes and marks are comments. Text is UTF-8. A
// connection's password is never written: a record that would hold it is withheld.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.h"
#include "db/value.h"

namespace quor::db {

class StatementTrace {
public:
    // The script's statement terminator (SET TERM), as procedure bodies hold ';'.
    static constexpr std::string_view kTerminator = "^^";
    // A mark's line: kMarkPrefix, the seconds since the trace began, a space, the text.
    static constexpr std::string_view kMarkPrefix = "--@ ";

    // Creates or empties `file` (readable by its owner only) and makes this the trace of the
    // process until it is destroyed. Throws std::runtime_error when the file cannot be written
    // or another trace is active.
    explicit StatementTrace(const std::filesystem::path& file);
    // Closes as close() does, if not closed yet, ignoring a failure. Destroy it when no
    // statement is under way.
    ~StatementTrace();
    // Writes the mark "end", closes the file and ends the trace of the process. Throws
    // std::runtime_error naming the file and the first reason when any part of the trace could
    // not be written (a full disk, an I/O error): the file is then incomplete.
    void close();
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    // A mark (a gate boundary, say). The file is flushed: a run that dies loses at most the
    // records after its last mark.
    void mark(std::string_view text);

    // Which call of the database layer sent the statement.
    enum class Path { Connection, Session, Prepared, Prepare };
    struct Statement {
        Path path;
        const std::string& sql;
        const Params* params;       // nullptr: sent as written
        std::string_view password;  // the connection's
    };
    enum class Outcome {
        Accepted,
        Refused,  // by the server
        NotSent,  // refused by the program before the server saw it (written as a comment)
        Failed,   // the server answered, then the program failed (a row it could not read)
    };
    using Clock = std::chrono::steady_clock;
    // One record; `message` is the error's for any outcome but Accepted.
    void record(const Statement& s, Clock::time_point started, Outcome outcome,
                std::string_view message = {});

private:
    void write(const std::string& text);
    void noteFailure();  // under mutex_

    std::filesystem::path file_;
    std::string failure_;  // the first reason a write failed
    bool closed_ = false;
    std::vector<char> buffer_;
    std::ofstream out_;
    std::mutex mutex_;
    Clock::time_point began_ = Clock::now();
    long long records_ = 0;
};

// The trace of the process; nullptr when none is active.
StatementTrace* activeStatementTrace() noexcept;
// A mark in the active trace; nothing when there is none.
void traceMark(std::string_view text);

// Runs `send`, which sends `s` to the database, and records its outcome in the active trace.
// A DbError without codes was raised by the program before the server saw the statement.
template <class Send>
void traced(const StatementTrace::Statement& s, Send&& send) {
    StatementTrace* trace = activeStatementTrace();
    if (!trace) return send();
    const auto started = StatementTrace::Clock::now();
    using Outcome = StatementTrace::Outcome;
    try {
        send();
    } catch (const DbError& e) {
        trace->record(s, started, e.codes().empty() ? Outcome::NotSent : Outcome::Refused,
                      e.message());
        throw;
    } catch (const std::exception& e) {
        trace->record(s, started, Outcome::Failed, e.what());
        throw;
    }
    trace->record(s, started, Outcome::Accepted);
}

}  // namespace quor::db
