#pragma once
// The statement runner of the schema steps: each statement on a fresh statement, committed on
// its own, its fixed run-log line written only after the database accepted it, inside a guard
// that swallows the failure. Named variants cover the departures the steps make from it.
//
// One exception to "swallows every failure": a lost connection is rethrown as
// ConnectionLostError, so a run whose server went away stops and says so instead of reporting
// every later statement as skipped and the update as complete.
#include <functional>
#include <string>
#include <vector>

#include "db/connection.h"
#include "update_run/operator.h"

namespace quor::release {

struct ConnectionLostError : db::DbError {
    explicit ConnectionLostError(const db::DbError& e) : db::DbError(e) {}
};

// A statement and the run-log line written after it succeeds (empty: no line).
struct Logged {
    std::string sql;
    std::string line;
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
    // An unguarded statement.
    void execute(const std::string& sql, const db::Params& params = {});

    void log(const std::string& line) { op_.logLine(line); }
    void progress(const std::string& text) { op_.progress(text); }
    Operator& op() { return op_; }
    db::Connection& connection() { return connection_(); }

private:
    std::function<db::Connection&()> connection_;
    Operator& op_;
};

}  // namespace quor::release
