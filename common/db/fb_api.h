#pragma once
// Internal helpers shared by the connection and the service code: the master interface, the
// status wrapper and the conversion of a Firebird error into DbError.
#include <firebird/Interface.h>

#include <string>

#include "db/db_error.h"

namespace quor::db::fb {

Firebird::IMaster* master();
Firebird::IUtil* util();

// Builds DbError from a failed call's status (message lines, ISC codes, SQLSTATE).
DbError toDbError(const Firebird::IStatus* status, const std::string& statement = {});

// A status wrapper that owns its IStatus.
class Status {
public:
    Status() : status_(master()->getStatus()), wrapper_(status_) {}
    ~Status() { status_->dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &wrapper_; }

private:
    Firebird::IStatus* status_;
    Firebird::ThrowStatusWrapper wrapper_;
};

// Runs fn, turning FbException into DbError carrying the statement text.
template <class Fn>
auto guard(const std::string& statement, Fn&& fn) -> decltype(fn()) {
    try {
        return fn();
    } catch (const Firebird::FbException& e) {
        throw toDbError(e.getStatus(), statement);
    }
}

}  // namespace quor::db::fb
