/*
 * Sends an update's statements and reads through one connection and counts each as accepted or
 * refused. Once startJournal has run, every statement, read and unit is also written to the run
 * record in the same transaction as its work, and on a resumed run entries from the interrupted
 * one are replayed while their identities match. seq_ is both the index into replay_ and the
 * number of the next entry written, and it is rewound whenever a transaction that held entries is
 * lost. The guard family turns ordinary failures into false but lets lost connections, the stop
 * request and record failures through.
 */
#include "plumbing/statement_runner.h"

#include <ibase.h>

#include <atomic>
#include <cctype>
#include <initializer_list>

#include "platform/test_kill.h"
#include "text/encoding.h"

namespace quor::release {

namespace {
// Atomic so another thread can ask for a stop; it is checked before each statement is sent, never
// in the middle of one.
std::atomic<bool> paradaPedida{false};
}  // namespace

// Built as a ConnectionLostError with a shutdown code, so every guard and unit lets the stop
// through instead of taking it as a refusal.
ParadaPedida::ParadaPedida()
    : db::ConnectionLostError(
          db::DbError("a atualização recebeu um pedido de parada", {isc_att_shutdown})) {}

void pedeParada() {
    paradaPedida.store(true);
}

StatementRunner::StatementRunner(std::function<db::Connection&()> connection, Operator& op)
    : connection_(std::move(connection)), op_(op) {}

// False for a refused statement or any other exception; a ConnectionLostError is rethrown, and a
// DbError passes rethrowIfConnectionLost before it counts as a refusal.
bool StatementRunner::guard(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const db::ConnectionLostError&) {
        throw;
    } catch (const db::DbError& e) {
        db::rethrowIfConnectionLost(e);
        return false;
    } catch (...) {
        return false;
    }
}

bool StatementRunner::guarded(const std::string& sql, const std::string& line) {
    return guard([&] {
        // The line is logged only once the statement went through; a throw skips it.
        if (send(sql) && !line.empty()) log(line);
    });
}

bool StatementRunner::guardedWith(const std::string& sql, const db::Params& params,
                                  const std::string& line) {
    return guard([&] {
        if (send(sql, params) && !line.empty()) log(line);
    });
}

// Stops at the first failing statement; the ones already sent are not undone here.
bool StatementRunner::block(const std::vector<Logged>& statements) {
    return guard([&] {
        for (const auto& s : statements) {
            if (send(s.sql) && !s.line.empty()) log(s.line);
        }
    });
}

// Logged before sending, so the line appears even when the statement is then refused.
bool StatementRunner::logBefore(const std::string& line, const std::string& sql) {
    log(line);
    return guarded(sql);
}

bool StatementRunner::guardedLoggingFailure(const std::string& sql, const std::string& line,
                                            const std::string& failurePrefix) {
    return guardLoggingFailure(
        [&] {
            if (send(sql) && !line.empty()) log(line);
        },
        failurePrefix);
}

// Unlike guard, only std::exception is caught: any other thrown type propagates.
bool StatementRunner::guardLoggingFailure(const std::function<void()>& body,
                                          const std::string& failurePrefix) {
    try {
        body();
        return true;
    } catch (const db::ConnectionLostError&) {
        throw;
    } catch (const db::DbError& e) {
        db::rethrowIfConnectionLost(e);
        log(failurePrefix + e.message());
        return false;
    } catch (const std::exception& e) {
        log(failurePrefix + e.what());
        return false;
    }
}

// A recording runner returns nothing, since it may have no connection; outside the journal or
// inside a unit the read goes straight to the server.
std::optional<db::Value> StatementRunner::read(const std::string& sql, const db::Params& params) {
    if (recorder_) return std::nullopt;
    if (!journal_ || inUnit()) return connection().scalar(sql, params);
    const auto rows = recordedRead(sql, params, true);
    if (rows.empty() || rows.front().size() == 0) return std::nullopt;
    return rows.front()[0];
}

std::vector<db::Row> StatementRunner::readRows(const std::string& sql, const db::Params& params) {
    if (recorder_) return {};
    if (!journal_ || inUnit()) return connection().query(sql, params);
    return recordedRead(sql, params, false);
}

// On replay the recorded rows are decoded and the server is not asked; otherwise the rows and
// their entry are committed together.
std::vector<db::Row> StatementRunner::recordedRead(const std::string& sql, const db::Params& params,
                                                   bool firstRowOnly) {
    const auto id = journalIdentity(JournalEntry::Kind::Read, sql, params);
    if (const JournalEntry* e = replayed(JournalEntry::Kind::Read, id)) return decodeRows(e->value);
    auto& conn = connection();
    std::vector<db::Row> rows;
    {
        // The read and its entry in one transaction: committed before the next statement.
        db::Transaction transaction(conn);
        conn.forEachRow(sql, params, [&](const db::Row& r) {
            rows.push_back(r);
            // The callback returns false after the first row when only that row is wanted.
            return !firstRowOnly;
        });
        // Kept so commitRecord can rewind seq_ if the commit fails.
        const long at = seq_;
        write(conn, {JournalEntry::Kind::Read, id, true, encodeRows(rows)});
        commitRecord(transaction, at);
    }
    platform::killPointReached(sql);
    return rows;
}

long long StatementRunner::readInteger(const std::string& sql, const db::Params& params) {
    const auto value = read(sql, params);
    // No row, or no read while recording, gives 0.
    return value ? value->asInt() : 0;
}

void StatementRunner::execute(const std::string& sql, const db::Params& params) {
    send(sql, params);
}

void StatementRunner::executeOn(db::Connection& connection, const std::string& sql) {
    send(connection, sql, {});
}

bool StatementRunner::send(const std::string& sql, const db::Params& params) {
    // A recording runner never reaches for the connection: it may have none.
    if (recorder_) return record(sql, params);
    return send(connection(), sql, params);
}

namespace {

// Example: "\n  drop table X" gives "DROP"; "select(1)" gives "SELECT", as '(' also ends the word.
std::string firstWord(const std::string& sql) {
    const auto start = sql.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return {};
    const auto end = sql.find_first_of(" \t\r\n(", start);
    return text::toUpperAscii(sql.substr(start, end == std::string::npos ? end : end - start));
}

bool oneOf(const std::string& word, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (word == w) return true;
    return false;
}

// DDL: the server applies it when its transaction commits, so later statements of the same
// transaction do not see it.
bool changesStructure(const std::string& sql) {
    return oneOf(firstWord(sql), {"ALTER", "CREATE", "RECREATE", "DROP", "SET", "COMMENT", "GRANT",
                                  "REVOKE", "DECLARE"});
}

// A statement that returns nothing and that a block may send (EXECUTE STATEMENT) just as the
// connection would: definitions and changes of rows without RETURNING.
bool sendableInBlock(const std::string& sql) {
    const std::string word = firstWord(sql);
    if (oneOf(word, {"ALTER", "CREATE", "RECREATE", "DROP", "COMMENT"})) return true;
    // The whole text is searched, so RETURNING anywhere excludes the statement.
    return oneOf(word, {"INSERT", "UPDATE", "DELETE"}) &&
           text::toUpperAscii(sql).find("RETURNING") == std::string::npos;
}

// A refused statement's entry: its message, then its codes.
std::string refusal(const db::DbError& e) {
    std::vector<std::string> fields{e.message()};
    for (auto code : e.codes()) fields.push_back(std::to_string(code));
    return encodeLines(fields);
}

db::DbError refusedAgain(const std::string& value, const std::string& sql) {
    const auto fields = decodeLines(value);
    std::vector<intptr_t> codes;
    for (std::size_t i = 1; i < fields.size(); ++i) codes.push_back(std::stoll(fields[i]));
    // The rebuilt error keeps the message, codes and statement but an empty SQL state.
    return db::DbError(fields.empty() ? std::string() : fields[0], std::move(codes), {}, sql);
}

}  // namespace

bool StatementRunner::send(db::Connection& conn, const std::string& sql, const db::Params& params) {
    // Checked before anything else, so a stop also interrupts a recording runner.
    if (paradaPedida.load()) throw ParadaPedida();
    if (recorder_) return record(sql, params);
    const ProgressTicker::Watch watch(ticker_,
                                      ticker_ ? ProgressTicker::resumo(sql) : std::string());
    const auto run = [&] {
        if (params.empty())
            conn.execute(sql);
        else
            conn.execute(sql, params);
    };
    // Inside a unit, DDL leaves the unit's transaction; Rejoin makes it current again on every
    // exit, throws included.
    if (unitTransaction_ && changesStructure(sql)) {
        // Committed on its own at once, so recorded as a statement of its own: a unit cut off
        // after it and run again then replays its outcome instead of sending it again.
        unitTransaction_->setAside();
        struct Rejoin {
            db::Transaction* transaction;
            ~Rejoin() { transaction->makeCurrent(); }
        } rejoin{unitTransaction_};
        return sendRecorded(conn, sql, params, run);
    }
    // Without a journal, or for ordinary statements inside a unit, the statement is only sent and
    // counted.
    if (!journal_ || inUnit()) {
        sendOutside(run);
        return true;
    }
    return sendRecorded(conn, sql, params, run);
}

bool StatementRunner::sendRecorded(db::Connection& conn, const std::string& sql,
                                   const db::Params& params, const std::function<void()>& run) {
    const auto id = journalIdentity(JournalEntry::Kind::Statement, sql, params);
    // A recorded refusal raises the same error again without sending; a recorded acceptance
    // returns at once.
    if (const JournalEntry* e = replayed(JournalEntry::Kind::Statement, id)) {
        if (!e->accepted) throw refusedAgain(e->value, sql);
        return true;
    }
    const long at = seq_;
    bool refusalRecorded = false;
    try {
        db::Transaction transaction(conn);
        const JournalEntry entry{JournalEntry::Kind::Statement, id, true, {}};
        try {
            // Only parameterless statements a block can send try the single round trip; when the
            // journal declines, the statement runs and its entry is written apart.
            if (!(params.empty() && sendableInBlock(sql) && sendWithEntry(conn, entry, sql))) {
                run();
                write(conn, entry);
            }
        } catch (const RunRecordError&) {
            throw;
        } catch (const db::DbError& e) {
            if (e.connectionLost()) throw;
            // Refused as it ran: the server undid its work alone, so the same transaction
            // records the refusal.
            seq_ = at;
            ++count_.refused;
            // Tries to commit the refusal in this same transaction; when it can't, the transaction
            // is rolled back and the outer handler writes it apart.
            refusalRecorded = recordRefusal(conn, transaction, id, e);
            if (refusalRecorded) platform::killPointReached(sql);
            throw;
        }
        transaction.commit();
    } catch (const RunRecordError&) {
        throw;
    } catch (const db::DbError& e) {
        // Whether a statement cut off by a lost connection took effect is unknown; the
        // transaction that would have recorded it is gone with the connection.
        if (e.connectionLost() || refusalRecorded) throw;
        // Refused at commit (its entry went with the transaction), or its refusal could not
        // join the statement's transaction: recorded in a transaction of its own.
        if (seq_ != at) {
            seq_ = at;
            ++count_.refused;
        }
        // The statement's transaction has ended, so this entry goes in on its own.
        write(conn, {JournalEntry::Kind::Statement, id, false, refusal(e)});
        platform::killPointReached(sql);
        // A refusal at commit names the statement, as one raised while it ran does.
        throw db::DbError(e.message(), e.codes(), e.sqlState(), sql);
    }
    ++count_.accepted;
    platform::killPointReached(sql);
    return true;
}

void StatementRunner::recordNotWritten(const db::DbError& e) {
    // A server gone away interrupts the run as it does anywhere else; the record is not at fault.
    if (e.connectionLost()) throw db::ConnectionLostError(e);
    // RunRecordError is itself a ConnectionLostError, so the guards let it through.
    throw RunRecordError(e);
}

bool StatementRunner::recordRefusal(db::Connection& conn, db::Transaction& transaction,
                                    const std::string& identity, const db::DbError& refused) {
    // On failure seq_ returns here so the outer handler writes the refusal under the same number.
    const long at = seq_;
    try {
        write(conn, {JournalEntry::Kind::Statement, identity, false, refusal(refused)});
        transaction.commit();
        return true;
    } catch (const db::DbError& e) {
        // A transaction the refusal left unusable: the caller records it in another.
        if (e.connectionLost()) throw;
        seq_ = at;
        transaction.rollback();
        return false;
    }
}

void StatementRunner::commitRecord(db::Transaction& transaction, long at) {
    try {
        transaction.commit();
    } catch (const db::DbError& e) {
        seq_ = at;  // the entries went with the transaction
        recordNotWritten(e);
    }
}

void StatementRunner::sendOutside(const std::function<void()>& send) {
    try {
        send();
    } catch (const db::DbError& e) {
        // A lost connection counts neither way; any other failure, database or not, counts as
        // refused.
        if (!e.connectionLost()) ++count_.refused;
        throw;
    } catch (...) {
        ++count_.refused;
        throw;
    }
    ++count_.accepted;
}

void StatementRunner::sendOutside(const std::string& sql, const std::function<void()>& send) {
    if (recorder_) {
        record(sql, {});
        return;
    }
    sendOutside(send);
}

bool StatementRunner::record(const std::string& sql, const db::Params& params) {
    // Every statement a recorder takes counts as accepted.
    recorder_->record(sql, params);
    ++count_.accepted;
    return true;
}

const JournalEntry* StatementRunner::replayed(JournalEntry::Kind kind,
                                              const std::string& identity) {
    // Past the end of replay_ there is nothing to replay and the statement runs fresh.
    if (static_cast<std::size_t>(seq_) >= replay_.size()) return nullptr;
    const JournalEntry& next = replay_[seq_];
    if (next.kind == kind && next.identity == identity) {
        ++seq_;
        return &next;
    }
    // First mismatch: replay_ is emptied, so later calls stop at the check above and this notice
    // is logged once. Example: with 5 recorded entries and a mismatch at seq_ 3, entries 3 onwards
    // are discarded and new ones are written from 3.
    replay_.clear();
    try {
        journal_->discardFrom(connection(), seq_);
    } catch (const RunRecordError&) {
        throw;
    } catch (const db::DbError& e) {
        recordNotWritten(e);
    }
    log("Retomada: daqui em diante a atualização difere do que a execução interrompida "
        "registrou; segue sem o registro.");
    return nullptr;
}

bool StatementRunner::sendWithEntry(db::Connection& conn, const JournalEntry& entry,
                                    const std::string& sql) {
    // seq_ moves only when the journal took the statement and its entry together.
    if (!journal_->sendWithEntry(conn, seq_, entry, sql)) return false;
    ++seq_;
    return true;
}

void StatementRunner::write(db::Connection& conn, const JournalEntry& entry) {
    try {
        journal_->write(conn, seq_, entry);
    } catch (const RunRecordError&) {
        throw;
    } catch (const db::DbError& e) {
        recordNotWritten(e);
    }
    ++seq_;
}

namespace {
// A unit's entry: how its body ended ("" done, "D" a database error, "E" another error), the
// failure's message, then its run-log lines.
constexpr const char* kDone = "";
constexpr const char* kDbFailure = "D";
constexpr const char* kOtherFailure = "E";
}  // namespace

// Fields: outcome, message, then the unit's run-log lines, which are shown again before the
// recorded failure is raised anew, rebuilt from its message alone.
void StatementRunner::replayUnit(const JournalEntry& entry) {
    const auto fields = decodeLines(entry.value);
    if (fields.size() < 2) throw std::runtime_error("run record of a unit malformed");
    for (std::size_t i = 2; i < fields.size(); ++i) op_.logLine(fields[i]);
    if (fields[0] == kDbFailure) throw db::DbError(fields[1]);
    if (fields[0] == kOtherFailure) throw std::runtime_error(fields[1]);
}

void StatementRunner::unit(const std::string& name, const std::function<void()>& body) {
    // A recorder, a nested unit, or a run without a journal just runs the body.
    if (recorder_) return body();
    const auto loader = watching(name);
    if (!journal_ || inUnit()) return body();
    const auto id = journalIdentity(JournalEntry::Kind::Unit, name);
    const auto numbers = journalIdentity(JournalEntry::Kind::Generators, name);
    auto& conn = connection();
    // A matching Generators entry means this unit started before. Example: replay [G, S, S, U] at
    // seq_ 0 skips the two structure changes to index 3; a matching U sets seq_ to 4 and replays
    // the outcome without running the body.
    if (const JournalEntry* g = replayed(JournalEntry::Kind::Generators, numbers)) {
        // A finished unit: its structure changes' own entries, then its entry.
        std::size_t next = static_cast<std::size_t>(seq_);
        while (next < replay_.size() && replay_[next].kind == JournalEntry::Kind::Statement) ++next;
        if (next < replay_.size() && replay_[next].kind == JournalEntry::Kind::Unit &&
            replay_[next].identity == id) {
            seq_ = static_cast<long>(next) + 1;
            return replayUnit(replay_[next]);
        }
        // Cut off inside the unit: its rows went, the numbers it drew did not.
        restoreGenerators(conn, g->value);
    } else {
        // A fresh unit: the generator values are committed before its body runs.
        db::Transaction transaction(conn);
        const long at = seq_;
        write(conn, {JournalEntry::Kind::Generators, numbers, true, generatorValues(conn)});
        commitRecord(transaction, at);
    }
    db::Transaction transaction(conn);
    unitTransaction_ = &transaction;
    std::vector<std::string> fields{kDone, ""};
    // Clears both pointers on every exit, throws included.
    struct Capture {
        StatementRunner& run;
        ~Capture() {
            run.unitLines_ = nullptr;
            run.unitTransaction_ = nullptr;
        }
    } capture{*this};
    unitLines_ = &fields;
    std::exception_ptr failure;
    try {
        // A lost connection propagates with no entry; other std errors are kept and raised only
        // after the unit's entry is committed.
        body();
    } catch (const db::ConnectionLostError&) {
        throw;
    } catch (const db::DbError& e) {
        db::rethrowIfConnectionLost(e);
        failure = std::current_exception();
        fields[0] = kDbFailure;
        fields[1] = e.message();
    } catch (const std::exception& e) {
        failure = std::current_exception();
        fields[0] = kOtherFailure;
        fields[1] = e.what();
    }
    unitLines_ = nullptr;
    unitTransaction_ = nullptr;
    const long at = seq_;
    // Even a failed body commits with its entry, so a resumed run replays the failure instead of
    // running the body again.
    write(conn, {JournalEntry::Kind::Unit, id, !failure, encodeLines(fields)});
    try {
        transaction.commit();
    } catch (const db::DbError&) {
        // A failed commit loses the unit's work and its entry together, so seq_ returns to the
        // entry's number.
        seq_ = at;  // the unit's work and its entry went together
        throw;
    }
    platform::killPointReached("unit " + name);
    if (failure) std::rethrow_exception(failure);
}

// Example: generators A and B give one query, SELECT GEN_ID("A", 0), GEN_ID("B", 0) FROM
// RDB$DATABASE, and fields A, 5, B, 9; system generators are left out.
std::string StatementRunner::generatorValues(db::Connection& conn) {
    std::vector<std::string> names;
    for (const auto& row : conn.query("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE "
                                      "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"))
        names.push_back(row[0].asString());
    // No user generators gives an empty text.
    if (names.empty()) return encodeLines({});
    std::string select = "SELECT ";
    for (std::size_t i = 0; i < names.size(); ++i)
        select += (i ? ", " : "") + std::string("GEN_ID(\"") + names[i] + "\", 0)";
    const auto values = conn.query(select + " FROM RDB$DATABASE");
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < names.size(); ++i) {
        fields.push_back(names[i]);
        fields.push_back(values.at(0)[i].asString());
    }
    return encodeLines(fields);
}

void StatementRunner::restoreGenerators(db::Connection& conn, const std::string& value) {
    const auto fields = decodeLines(value);
    // Pairs of name and value; an odd last field is ignored.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        const std::string gen = "\"" + fields[i] + "\"";
        const auto now = conn.scalar("SELECT GEN_ID(" + gen + ", 0) FROM RDB$DATABASE");
        // Only lowers a generator past its saved value: saved 9, now 12, sets it back to 9; one at
        // 9 or below is left alone.
        if (now && now->asInt() > std::stoll(fields[i + 1]))
            conn.execute("SET GENERATOR " + gen + " TO " + fields[i + 1]);
    }
}

// Replay starts from entry 0, and new entries are numbered from 0.
void StatementRunner::startJournal(RunJournal& journal, std::vector<JournalEntry> replay) {
    journal_ = &journal;
    replay_ = std::move(replay);
    seq_ = 0;
}

void StatementRunner::stopJournal() {
    journal_ = nullptr;
    replay_.clear();
    seq_ = 0;
}

}  // namespace quor::release
