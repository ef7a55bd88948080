#pragma once
// A statement prepared once and executed many times on an attachment of its own, each execution
// committed as it returns (an autocommit transaction: the server commits after every statement,
// so one failing execution undoes only itself). For bulk loads, where preparing and committing
// every row through Connection costs more round trips than the row itself.
//
// Binding follows Connection: :NAME placeholders outside quotes and comments, values from a
// Params map by name (case-insensitive), text UTF-8 in the program and in the attachment's
// character set on the wire.
#include <memory>
#include <string>

#include "db/connection_params.h"
#include "db/db_error.h"
#include "db/value.h"

namespace quor::db {

class PreparedStatement {
public:
    // Attaches with `params` and prepares `sql`. Throws DbError.
    PreparedStatement(const ConnectionParams& params, const std::string& sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    // Executes with these values; committed when it returns. Throws DbError (the statement's
    // work is undone; the statement stays usable unless the connection was lost).
    void execute(const Params& values);

    const std::string& sql() const { return sql_; }

    struct Impl;

private:
    std::string sql_;
    std::unique_ptr<Impl> impl_;
};

// Statements sent as text on an attachment of its own, each committed as it returns (the same
// autocommit transaction as above). One round trip per statement: for scripts whose every line
// is a different statement, where preparing, committing and starting a transaction per line
// through Connection costs more than the line itself.
class ImmediateSession {
public:
    // Attaches with `params`. Throws DbError.
    explicit ImmediateSession(const ConnectionParams& params);
    ~ImmediateSession();
    ImmediateSession(const ImmediateSession&) = delete;
    ImmediateSession& operator=(const ImmediateSession&) = delete;

    // Runs one statement without parameters, exactly as written. Throws DbError (the
    // statement's work is undone; the session stays usable unless the connection was lost).
    void execute(const std::string& sql);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Statements on an attachment of its own inside ONE transaction, committed only by commit():
// a failure, an exception or a killed process before it leaves the database as it was. For a
// load that replaces a set of rows (delete, then insert), which must never stay half done.
class BulkTransaction {
public:
    // Attaches with `params` and starts the transaction. Throws DbError.
    explicit BulkTransaction(const ConnectionParams& params);
    ~BulkTransaction();  // rolls back unless committed
    BulkTransaction(const BulkTransaction&) = delete;
    BulkTransaction& operator=(const BulkTransaction&) = delete;

    // Executes sql with these values in the transaction; each text is prepared once and kept.
    // Throws DbError (the caller then abandons the transaction).
    void execute(const std::string& sql, const Params& values = {});
    // Commits everything. Throws DbError (nothing was committed).
    void commit();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace quor::db
