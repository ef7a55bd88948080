#pragma once
// Internal helpers shared by the connection, the autocommit sessions and the service code: the
// master interface, the status wrapper, the one owner of Firebird interfaces and the conversion
// of a Firebird error into DbError.
#include <firebird/Interface.h>

#include <string>
#include <utility>

#include "db/connection_params.h"
#include "db/db_error.h"
#include "text/encoding.h"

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

// Text between the program (UTF-8) and the wire: UTF-8 on a UTF8 attachment, Windows-1252 on
// any other. to() throws text::EncodingError for a character Windows-1252 cannot hold; from()
// never fails (bytes that are not UTF-8 read as Windows-1252).
struct WireText {
    explicit WireText(const ConnectionParams& params)
        : utf8(text::toUpperAscii(params.charset) == "UTF8") {}
    std::string to(const std::string& s) const { return utf8 ? s : text::utf8ToCp1252(s); }
    std::string from(std::string_view s) const {
        return utf8 ? text::lenientToUtf8(s) : text::cp1252ToUtf8(s);
    }
    bool utf8;
};

// How many Firebird objects the owners below hold right now, over all threads. A call that
// fails midway must leave it where it was.
long liveObjects();
void countObjects(long delta);

// Owns one Firebird object: the destructor disposes of a builder and releases anything else,
// and never throws. A call that releases the object itself when it succeeds (commit, rollback,
// detach, free, close, dropDatabase) goes through end(); after a failure the object is still
// owned here and released with it.
template <class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* p) : p_(p) {
        if (p_) countObjects(1);
    }
    ~Ref() { reset(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            reset();
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // Releases the object now.
    void reset() noexcept {
        if (!p_) return;
        if constexpr (requires { p_->dispose(); })
            p_->dispose();
        else
            p_->release();
        forget();
    }
    // Runs call(object), a call that releases the object when it succeeds.
    template <class Call>
    void end(Call&& call) {
        if (!p_) return;
        call(p_);
        forget();
    }
    // As end(), where a failure only matters for the object itself (cleanup after another
    // failure, destructors): a failed call releases the object here and is otherwise ignored.
    template <class Call>
    void endQuietly(Call&& call) noexcept {
        try {
            end(call);
        } catch (...) {
            reset();
        }
    }
    // The engine released the object on its own (a COMMIT statement ends its transaction).
    void forget() noexcept {
        if (p_) countObjects(-1);
        p_ = nullptr;
    }

private:
    T* p_ = nullptr;
};

// The attachment of `params`, or a new database created with `create` when given. The calls
// below throw FbException; callers turn it into DbError with guard().
struct CreateSettings {
    unsigned pageSize = 8192;
    bool forcedWrites = true;
};
Ref<Firebird::IAttachment> attach(const ConnectionParams& params,
                                  const CreateSettings* create = nullptr);
// A read-committed, record-version write transaction, waiting on locks unless `wait` is false;
// `autocommit`: the server commits after every statement.
Ref<Firebird::ITransaction> startTransaction(Firebird::IAttachment* attachment, bool autocommit,
                                             bool wait = true);
// Detaches an attachment or a service; when that fails the object is only released.
template <class T>
void detach(Ref<T>& object) noexcept {
    object.endQuietly([](T* p) {
        Status st;
        p->detach(&st);
    });
}

// Runs fn, turning FbException, and text the attachment's character set cannot carry, into
// DbError carrying the statement text.
template <class Fn>
auto guard(const std::string& statement, Fn&& fn) -> decltype(fn()) {
    try {
        return fn();
    } catch (const Firebird::FbException& e) {
        throw toDbError(e.getStatus(), statement);
    } catch (const text::EncodingError& e) {
        throw DbError(e.what(), {}, {}, statement);
    }
}

}  // namespace quor::db::fb
