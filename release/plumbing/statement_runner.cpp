#include "plumbing/statement_runner.h"

namespace quor::release {

StatementRunner::StatementRunner(std::function<db::Connection&()> connection, Operator& op)
    : connection_(std::move(connection)), op_(op) {}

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
        if (send(sql) && !line.empty()) log(line);
    });
}

bool StatementRunner::guardedWith(const std::string& sql, const db::Params& params,
                                  const std::string& line) {
    return guard([&] {
        if (send(sql, params) && !line.empty()) log(line);
    });
}

bool StatementRunner::block(const std::vector<Logged>& statements) {
    return guard([&] {
        for (const auto& s : statements) {
            if (send(s.sql) && !s.line.empty()) log(s.line);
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
            if (send(sql) && !line.empty()) log(line);
        },
        failurePrefix);
}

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

std::optional<db::Value> StatementRunner::read(const std::string& sql, const db::Params& params) {
    if (recorder_) return std::nullopt;
    return connection().scalar(sql, params);
}

std::vector<db::Row> StatementRunner::readRows(const std::string& sql, const db::Params& params) {
    if (recorder_) return {};
    return connection().query(sql, params);
}

long long StatementRunner::readInteger(const std::string& sql, const db::Params& params) {
    const auto value = read(sql, params);
    return value ? value->asInt() : 0;
}

void StatementRunner::execute(const std::string& sql, const db::Params& params) {
    send(sql, params);
}

bool StatementRunner::send(const std::string& sql, const db::Params& params) {
    if (recorded_ && outcomes_.size() < replay_.size() && replay_[outcomes_.size()] == '+') {
        note('+');
        return false;
    }
    if (recorder_) {
        recorder_->record(sql, params);
        ++count_.accepted;
        return true;
    }
    try {
        sendOutside([&] {
            if (params.empty())
                connection().execute(sql);
            else
                connection().execute(sql, params);
        });
    } catch (const db::DbError& e) {
        // Whether a statement cut off by a lost connection took effect is unknown: it is sent
        // again on resuming.
        if (!e.connectionLost()) note('-');
        throw;
    } catch (...) {
        note('-');
        throw;
    }
    note('+');
    return true;
}

void StatementRunner::sendOutside(const std::function<void()>& send) {
    try {
        send();
    } catch (const db::DbError& e) {
        if (!e.connectionLost()) ++count_.refused;
        throw;
    } catch (...) {
        ++count_.refused;
        throw;
    }
    ++count_.accepted;
}

void StatementRunner::sendOutside(const std::string& sql, const std::function<void()>& send) {
    if (!recorder_) return sendOutside(send);
    recorder_->record(sql, {});
    ++count_.accepted;
}

void StatementRunner::note(char outcome) {
    if (!recorded_) return;
    outcomes_ += outcome;
    recorded_(outcomes_);
}

void StatementRunner::startJournal(std::string replay,
                                   std::function<void(const std::string&)> recorded) {
    replay_ = std::move(replay);
    outcomes_.clear();
    recorded_ = std::move(recorded);
}

void StatementRunner::stopJournal() {
    replay_.clear();
    outcomes_.clear();
    recorded_ = nullptr;
}

}  // namespace quor::release
