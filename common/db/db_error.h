#pragma once
// The one exception type of the database layer: the server's full message, its ISC codes and
// SQLSTATE, and the statement that failed.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace quor::db {

enum class ErrorCategory {
    Other,
    ObjectExists,
    ConnectionLost,
    LoginFailed,
    NotFound,
    LockConflict
};

class DbError : public std::runtime_error {
public:
    DbError(std::string message, std::vector<intptr_t> codes = {}, std::string sqlState = {},
            std::string statement = {});

    // The server's lines joined by line breaks, as the runtime shows them; what() says the same.
    const std::string& message() const { return message_; }
    const std::vector<intptr_t>& codes() const { return codes_; }
    const std::string& sqlState() const { return sqlState_; }
    const std::string& statement() const { return statement_; }

    bool hasCode(intptr_t code) const;
    ErrorCategory category() const;
    // True when the connection to the server is gone (server stopped, network broken).
    bool connectionLost() const { return category() == ErrorCategory::ConnectionLost; }
    bool objectExists() const { return category() == ErrorCategory::ObjectExists; }
    // A row another transaction holds, met by a transaction that does not wait.
    bool lockConflict() const { return category() == ErrorCategory::LockConflict; }

private:
    std::string message_;
    std::vector<intptr_t> codes_;
    std::string sqlState_;
    std::string statement_;
};

// Where inside an EXECUTE BLOCK an error was raised: the line of the block that raised it (the
// server's "At block line: N, col: M", always the last of its message), or 0 when it names none.
int blockLine(const DbError& e);
// The error as the statement that raised it inside a block would have raised it when sent alone:
// its message and codes without the block's position, `statement` as the statement.
DbError withoutBlockPosition(const DbError& e, std::string statement);

// A DbError raised because the connection to the server is gone. Guards that swallow refused
// statements let it through, so a run whose server went away stops instead of going on.
class ConnectionLostError : public DbError {
public:
    explicit ConnectionLostError(const DbError& e) : DbError(e) {}
};

// Throws `e` as a ConnectionLostError when it says the connection is gone; returns otherwise.
inline void rethrowIfConnectionLost(const DbError& e) {
    if (e.connectionLost()) throw ConnectionLostError(e);
}

}  // namespace quor::db
