/*
 * Implements the runner's guarded variants: each wraps database work in a try block that returns
 * true when the work completes and false when it throws, except that a lost connection always
 * propagates as ConnectionLostError. Lines are logged only after execute returns, so a failed
 * statement leaves no line. The read, readRows and execute calls catch nothing.
 */
#include "update_run/statement_runner.h"

namespace quor::release {

StatementRunner::StatementRunner(std::function<db::Connection&()> connection, Operator& op)
    : connection_(std::move(connection)), op_(op) {}

bool StatementRunner::guard(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const ConnectionLostError&) {
        throw;
    } catch (const db::DbError& e) {
        if (e.connectionLost()) throw ConnectionLostError(e);
        return false;
    } catch (...) {
        return false;
    }
}

bool StatementRunner::guarded(const std::string& sql, const std::string& line) {
    return guard([&] {
        connection().execute(sql);
        if (!line.empty()) log(line);
    });
}

bool StatementRunner::guardedWith(const std::string& sql, const db::Params& params,
                                  const std::string& line) {
    return guard([&] {
        connection().execute(sql, params);
        if (!line.empty()) log(line);
    });
}

bool StatementRunner::block(const std::vector<Logged>& statements) {
    return guard([&] {
        // Statements run in order; the first that throws ends the loop, so later ones neither run
        // nor log, while earlier ones stay applied.
        for (const auto& s : statements) {
            connection().execute(s.sql);
            if (!s.line.empty()) log(s.line);
        }
    });
}

bool StatementRunner::logBefore(const std::string& line, const std::string& sql) {
    log(line);
    return guarded(sql);
}

bool StatementRunner::guardedLoggingFailure(const std::string& sql, const std::string& line,
                                            const std::string& failurePrefix) {
    return guardLoggingFailure(
        [&] {
            connection().execute(sql);
            if (!line.empty()) log(line);
        },
        failurePrefix);
}

bool StatementRunner::guardLoggingFailure(const std::function<void()>& body,
                                          const std::string& failurePrefix) {
    try {
        body();
        return true;
    } catch (const ConnectionLostError&) {
        throw;
    } catch (const db::DbError& e) {
        if (e.connectionLost()) throw ConnectionLostError(e);
        log(failurePrefix + e.message());
        return false;
    } catch (const std::exception& e) {
        log(failurePrefix + e.what());
        return false;
    }
}

std::optional<db::Value> StatementRunner::read(const std::string& sql, const db::Params& params) {
    return connection().scalar(sql, params);
}

std::vector<db::Row> StatementRunner::readRows(const std::string& sql, const db::Params& params) {
    return connection().query(sql, params);
}

void StatementRunner::execute(const std::string& sql, const db::Params& params) {
    // Empty params select the execute overload without parameters.
    if (params.empty())
        connection().execute(sql);
    else
        connection().execute(sql, params);
}

}  // namespace quor::release
