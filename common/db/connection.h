#pragma once
// One attachment to a Firebird database through the fbclient OO API. Every statement runs in
// its own transaction (read committed, record versions, wait on locks) and is committed before
// the call returns; a failure rolls that transaction back and throws DbError.
//
// Statement text: a statement run without parameters reaches the server exactly as written
// (procedure and trigger bodies keep their :variables). With parameters, each :NAME outside
// quotes and comments is bound by name from the Params map.
//
// Text is UTF-8 in and out; on the wire it is in the connection's character set. Columns of
// character set NONE come back as stored and are decoded leniently (UTF-8, else Windows-1252).
//
// A Transaction of the caller's changes the first rule: while it is the connection's current
// transaction, statements run in it and are committed (or not) with it.
//
// Every statement, reads included, is reported to the statement trace when one is active
// (db/statement_trace.h); so are those of ImmediateSession and PreparedStatement.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/connection_params.h"
#include "db/db_error.h"
#include "db/value.h"

namespace quor::db {

class Connection {
public:
    // Throws DbError when the attachment fails.
    static std::unique_ptr<Connection> open(const ConnectionParams& params);
    struct CreateOptions {
        // Off only for scratch databases (tests, samples): every commit then skips the fsync.
        bool forcedWrites = true;
    };
    // Creates a new database (default character set NONE, page size 8192) and attaches to it.
    static std::unique_ptr<Connection> create(const ConnectionParams& params,
                                              CreateOptions options);
    static std::unique_ptr<Connection> create(const ConnectionParams& params) {
        return create(params, CreateOptions{});
    }
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const ConnectionParams& params() const { return params_; }

    // Runs a statement that returns no rows (or ignores them).
    void execute(const std::string& sql);
    void execute(const std::string& sql, const Params& params);
    // As execute(sql, params), for a statement sent many times: prepared on its first use and
    // kept for the connection's life (a prepared statement outlives transactions), each later
    // call one round trip without the server's parse. A failure to prepare it, or a lost
    // connection, forgets it; a refusal to run it does not.
    void executeKept(const std::string& sql, const Params& params);

    // All rows of a query.
    std::vector<Row> query(const std::string& sql, const Params& params = {});
    // Rows one at a time; the callback returns false to stop early.
    void forEachRow(const std::string& sql, const Params& params,
                    const std::function<bool(const Row&)>& onRow);
    // The first column of the first row; nullopt when there is no row.
    std::optional<Value> scalar(const std::string& sql, const Params& params = {});

    // Drops the database this connection is attached to; the connection is closed after.
    void dropDatabase();

    struct Impl;

private:
    friend class Transaction;
    explicit Connection(ConnectionParams params);
    ConnectionParams params_;
    std::shared_ptr<Impl> impl_;
};

// A transaction the caller ends: started on construction and made the connection's current
// one (statements join it instead of committing on their own), ended by commit() or rollback();
// one destroyed while open is rolled back. A connection closed first rolls back its open
// transactions, and the handle then does nothing.
class Transaction {
public:
    struct Options {
        // A statement that meets a row another transaction has locked fails at once (a lock
        // conflict) instead of waiting for it.
        bool noWait = false;
    };
    // Throws DbError.
    explicit Transaction(Connection& connection, Options options);
    explicit Transaction(Connection& connection) : Transaction(connection, Options{}) {}
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Throws DbError (some DDL fails only here); the transaction is then rolled back.
    void commit();
    void rollback() noexcept;
    // Statements stop joining it; it stays open (a lock held for as long as it lives).
    void setAside() noexcept;
    // Statements join it again.
    void makeCurrent() noexcept;
    bool open() const;

private:
    std::weak_ptr<Connection::Impl> impl_;
    int id_ = 0;
};

}  // namespace quor::db
