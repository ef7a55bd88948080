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
#include "plumbing/progress_ticker.h"
#include "plumbing/run_journal.h"

namespace quor::release {

// How many statements the database accepted and refused in a run so far. A statement whose
// connection was lost on the way is in neither: whether it took effect is unknown.
struct StatementCount {
    long long accepted = 0;
    long long refused = 0;
};

// The run was asked to stop (a termination signal) before its next statement. It passes every
// guard as a lost connection does, so the run stops where it stands and the next one resumes.
class ParadaPedida : public db::ConnectionLostError {
public:
    ParadaPedida();
};

// Asks every statement runner of the program to stop before its next statement: the statement
// under way ends, the next throws ParadaPedida. Safe to call from any thread.
void pedeParada();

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
    // runner's own statements and lets its error through. Not recorded.
    void sendOutside(const std::function<void()>& send);
    // An unguarded statement on another connection to the same database, recorded like the
    // runner's own (its record goes in through that connection).
    void executeOn(db::Connection& connection, const std::string& sql);
    // The same, naming the statement `send` sends (what a recorder is handed instead).
    void sendOutside(const std::string& sql, const std::function<void()>& send);

    // From now on every statement goes to `recorder` (not owned; nullptr: to the database
    // again): nothing touches the database and nothing is journaled; reads answer with no row
    // and units run their body without a transaction.
    void recordInto(StatementRecorder* recorder) { recorder_ = recorder; }
    bool recording() const { return recorder_ != nullptr; }

    // Every statement sent through the runner (its variants, execute(), sendOutside()) is
    // counted here, and only here; reads and statements replayed from the record are not.
    const StatementCount& count() const { return count_; }

    // The run record. From startJournal to stopJournal every statement the runner sends goes in
    // a transaction together with its entry (a refused one's entry in a transaction of its own
    // after the rollback), and every read's rows are written before it returns. `replay`: what
    // an interrupted run recorded. While the identity of each statement or read matches the
    // next entry, the entry stands for it and the database is not touched: a read returns the
    // recorded rows, a statement its recorded outcome (a refused one raises again with its
    // message), and run-log lines are written as the first run wrote them. At the first
    // mismatch the rest of the record is forgotten, the run log says so and the run goes on
    // normally. A failure to write raises RunRecordError, which guards let through.
    void startJournal(RunJournal& journal, std::vector<JournalEntry> replay);
    void stopJournal();
    // Loading work recorded as one entry: `body` runs in one transaction of the runner's
    // connection (its statements join it unrecorded, a failing one undone alone; a structure
    // change, which the server applies only when its transaction commits, is committed on its
    // own at once so the loading can use it, and recorded as a statement of its own), committed
    // together with the entry that names it, its run-log lines and its failure, if any (the
    // work done up to a failure is kept, the failure raised again). A replayed unit writes its
    // lines and raises its failure again without running. Without a record, `body` runs alone.
    void unit(const std::string& name, const std::function<void()>& body);
    // True while a unit's transaction is open: a loader sends its statements on the runner's
    // connection so they join it.
    bool inUnit() const { return unitLines_ != nullptr; }

    void log(const std::string& line) {
        if (unitLines_) unitLines_->push_back(line);
        op_.logLine(line);
    }
    // Each statement the runner sends is watched by `ticker` (nullptr: none), which keeps the
    // progress text moving while one runs long.
    void watchWith(ProgressTicker* ticker) { ticker_ = ticker; }
    // Keeps the progress text moving while a loader or a loop of statements runs long, naming
    // it; its statements are watched inside it. Units are watched by their name.
    ProgressTicker::Watch watching(const std::string& what) {
        return ProgressTicker::Watch(ticker_, what);
    }
    void progress(const std::string& text) { op_.progress(text); }
    Operator& op() { return op_; }
    db::Connection& connection() { return connection_(); }

private:
    // Every statement of the variants and execute(): true when accepted (sent now or replayed).
    bool send(const std::string& sql, const db::Params& params = {});
    bool send(db::Connection& connection, const std::string& sql, const db::Params& params);
    // Hands a statement to the recorder and counts it accepted.
    bool record(const std::string& sql, const db::Params& params);
    // Records a statement refused as it ran in the transaction it ran in, and commits it; false
    // (the transaction rolled back, nothing recorded) when that transaction cannot take it.
    bool recordRefusal(db::Connection& connection, db::Transaction& transaction,
                       const std::string& identity, const db::DbError& refused);
    // Raises the failure to write the record: RunRecordError, or ConnectionLostError when the
    // connection went.
    [[noreturn]] static void recordNotWritten(const db::DbError& e);
    // Commits the transaction holding the entries written since number `at`: a failure is the
    // record's (RunRecordError), or the lost connection's.
    void commitRecord(db::Transaction& transaction, long at);
    // A read through the record: replayed, or read and recorded in one transaction.
    std::vector<db::Row> recordedRead(const std::string& sql, const db::Params& params,
                                      bool firstRowOnly);
    // `run` sends the statement; it goes in a transaction with its entry, or is replayed.
    bool sendRecorded(db::Connection& connection, const std::string& sql, const db::Params& params,
                      const std::function<void()>& run);
    // The next recorded entry when it matches; nullptr when there is none or it does not (the
    // replay then ends).
    const JournalEntry* replayed(JournalEntry::Kind kind, const std::string& identity);
    void write(db::Connection& connection, const JournalEntry& entry);
    // Sends the statement and writes its entry in one round trip when the record can; false
    // when it cannot (nothing sent).
    bool sendWithEntry(db::Connection& connection, const JournalEntry& entry,
                       const std::string& sql);
    void replayUnit(const JournalEntry& entry);
    // Every generator's value, and back to those values (only where they moved on).
    static std::string generatorValues(db::Connection& connection);
    static void restoreGenerators(db::Connection& connection, const std::string& value);

    std::function<db::Connection&()> connection_;
    Operator& op_;
    RunJournal* journal_ = nullptr;
    std::vector<JournalEntry> replay_;
    long seq_ = 0;  // entries replayed or written so far
    std::vector<std::string>* unitLines_ = nullptr;
    db::Transaction* unitTransaction_ = nullptr;
    StatementCount count_;
    ProgressTicker* ticker_ = nullptr;
    StatementRecorder* recorder_ = nullptr;
};

}  // namespace quor::release
