#pragma once
// The statement runner of the schema steps: each statement on a fresh statement, committed on
// its own, its fixed run-log line written only after the database accepted it, inside a guard
// that swallows the failure. Named variants cover the departures the steps make from it.
//
// One exception to "swallows every failure": a lost connection is rethrown as
// db::ConnectionLostError, so a run whose server went away stops and says so instead of
// reporting every later statement as skipped and the update as complete.
#include <functional>
#include <string>
#include <vector>

#include "db/connection.h"
#include "plumbing/operator.h"

namespace quor::release {

// How many statements the database accepted and refused in a run so far. A statement whose
// connection was lost on the way is in neither: whether it took effect is unknown.
struct StatementCount {
    long long accepted = 0;
    long long refused = 0;
};

// A statement and the run-log line written after it succeeds (empty: no line).
struct Logged {
    std::string sql;
    std::string line;
};

// Stands in for the database while the catalogue's statements are collected (nothing is sent):
// each statement is handed over and counts as accepted; reads answer with no row.
class StatementRecorder {
public:
    virtual ~StatementRecorder() = default;
    virtual void record(const std::string& sql, const db::Params& params) = 0;
};

class StatementRunner {
public:
    // `connection` yields the back-office connection; it throws db::DbError when not connected.
    StatementRunner(std::function<db::Connection&()> connection, Operator& op);

    // The standard runner: one guarded statement, its line on success. True when accepted.
    bool guarded(const std::string& sql, const std::string& line = {});
    // Several statements in one guard, each followed by its line; a failure skips the rest.
    bool block(const std::vector<Logged>& statements);
    // The line is written first, then the statement runs guarded (its failure leaves the line).
    bool logBefore(const std::string& line, const std::string& sql);
    // A guard whose handler logs failurePrefix + the error's message instead of staying silent.
    bool guardedLoggingFailure(const std::string& sql, const std::string& line,
                               const std::string& failurePrefix);
    // The same for any piece of work (a loader call): on failure failurePrefix + message.
    bool guardLoggingFailure(const std::function<void()>& body, const std::string& failurePrefix);
    // A statement with named parameters, guarded, with its line on success.
    bool guardedWith(const std::string& sql, const db::Params& params,
                     const std::string& line = {});
    // Any piece of work (a row helper, a loader, a whole step) in a silent guard.
    bool guard(const std::function<void()>& body);

    // Unguarded reads: errors reach the caller (and end the step that made them).
    std::optional<db::Value> read(const std::string& sql, const db::Params& params = {});
    std::vector<db::Row> readRows(const std::string& sql, const db::Params& params = {});
    // The first column of the first row as a whole number (a COUNT, a MAX); no row or NULL
    // reads as 0.
    long long readInteger(const std::string& sql, const db::Params& params = {});
    // An unguarded statement.
    void execute(const std::string& sql, const db::Params& params = {});
    // A statement a step sends on another session or prepared statement of the same database
    // (a line script's session, the rows of a table): runs `send`, counts its outcome like the
    // runner's own statements and lets its error through. Not journaled.
    void sendOutside(const std::function<void()>& send);
    // The same, naming the statement `send` sends (what a recorder is handed instead).
    void sendOutside(const std::string& sql, const std::function<void()>& send);

    // From now on every statement goes to `recorder` (not owned; nullptr: to the database again).
    void recordInto(StatementRecorder* recorder) { recorder_ = recorder; }
    bool recording() const { return recorder_ != nullptr; }

    // Every statement sent through the runner (its variants, execute(), sendOutside()) is
    // counted here, and only here; reads and statements the journal skips are not.
    const StatementCount& count() const { return count_; }

    // Resuming inside a gate. `replay`: the outcomes ('+' accepted, '-' refused) an interrupted
    // run recorded for the gate's first statements; an accepted one is not sent again (nor its
    // line written), a refused one changed nothing and is sent again. After each statement sent
    // through the runner, `recorded` gets the gate's outcomes so far. Reads are not counted.
    void startJournal(std::string replay, std::function<void(const std::string&)> recorded);
    void stopJournal();

    void log(const std::string& line) { op_.logLine(line); }
    void progress(const std::string& text) { op_.progress(text); }
    Operator& op() { return op_; }
    db::Connection& connection() { return connection_(); }

private:
    // Every statement of the variants and execute(): false when the journal says it was
    // accepted by the interrupted run and it is not sent again.
    bool send(const std::string& sql, const db::Params& params = {});
    void note(char outcome);

    std::function<db::Connection&()> connection_;
    Operator& op_;
    std::string replay_;
    std::string outcomes_;
    std::function<void(const std::string&)> recorded_;
    StatementCount count_;
    StatementRecorder* recorder_ = nullptr;
};

}  // namespace quor::release
