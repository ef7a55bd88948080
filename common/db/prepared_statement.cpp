/*
 * Gives each of the three session kinds an attachment of its own through OwnAttachment, which
 * opens one attachment and one transaction and, when destroyed, ends that transaction (commit when
 * autocommit, rollback otherwise) before detaching. PreparedStatement and BulkTransaction bind and
 * run through BoundStatement, while ImmediateSession sends plain text and follows whatever
 * transaction the engine leaves open. Every call is wrapped in traced(), which is handed the
 * password only so the trace can keep it out, and in fb::guard, named after the statement text. A
 * session must finish open() before any execute.
 */
#include "db/prepared_statement.h"

#include <ibase.h>

#include <map>
#include <optional>
#include <utility>

#include "db/fb_api.h"
#include "db/named_params.h"
#include "db/param_binder.h"
#include "db/statement_trace.h"
#include "text/encoding.h"

namespace quor::db {

using namespace Firebird;
using fb::Ref;
using fb::Status;

// An attachment of its own with one transaction: an autocommit one, committed at the end, or
// one that commits only when asked and is rolled back otherwise.
struct OwnAttachment {
    Ref<IAttachment> attachment;
    Ref<ITransaction> transaction;
    fb::WireText wire;
    std::string password;  // for the statement trace, which never writes it
    bool autocommit = true;

    explicit OwnAttachment(const ConnectionParams& params, bool autocommit_ = true)
        : wire(params), password(params.password), autocommit(autocommit_) {}
    OwnAttachment(const OwnAttachment&) = delete;
    OwnAttachment& operator=(const OwnAttachment&) = delete;
    // The transaction is ended before the attachment it belongs to is detached; an uncommitted
    // BulkTransaction is rolled back here.
    ~OwnAttachment() {
        transaction.endQuietly([this](ITransaction* t) {
            Status st;
            if (autocommit)
                t->commit(&st);
            else
                t->rollback(&st);
        });
        fb::detach(attachment);
    }

    // Kept apart from the constructor: if attaching or starting the transaction throws inside a
    // session's constructor, impl_ is already fully built, so its destructor still runs.
    void open(const ConnectionParams& params) {
        fb::guard(params.database, [&] {
            attachment = fb::attach(params);
            transaction = fb::startTransaction(attachment.get(), autocommit);
        });
    }
};

struct PreparedStatement::Impl : OwnAttachment {
    using OwnAttachment::OwnAttachment;
    BoundStatement prepared;

    void prepare(const std::string& sql) {
        prepared.prepare(attachment.get(), transaction.get(), wire, sql);
    }
    void execute(const Params& params) {
        prepared.execute(attachment.get(), transaction.get(), params);
    }
};

PreparedStatement::PreparedStatement(const ConnectionParams& params, const std::string& sql)
    : sql_(sql), impl_(std::make_unique<Impl>(params)) {
    impl_->open(params);
    traced({StatementTrace::Path::Prepare, sql_, nullptr, impl_->password},
           [&] { fb::guard(sql, [&] { impl_->prepare(sql); }); });
}

PreparedStatement::~PreparedStatement() = default;

void PreparedStatement::execute(const Params& values) {
    traced({StatementTrace::Path::Prepared, sql_, &values, impl_->password},
           [&] { fb::guard(sql_, [&] { impl_->execute(values); }); });
}

struct ImmediateSession::Impl : OwnAttachment {
    using OwnAttachment::OwnAttachment;
    void execute(const std::string& sql) {
        const std::string text = wire.to(sql);
        Status st;
        ITransaction* after =
            attachment->execute(&st, transaction.get(), static_cast<unsigned>(text.size()),
                                text.c_str(), 3, nullptr, nullptr, nullptr, nullptr);
        // A COMMIT or ROLLBACK line ends the transaction (the engine releases it), a SET
        // TRANSACTION line starts another: keep working in whatever is open, or a new one.
        if (after != transaction.get()) {
            transaction.forget();
            transaction =
                after ? Ref<ITransaction>(after) : fb::startTransaction(attachment.get(), true);
        }
    }
};

ImmediateSession::ImmediateSession(const ConnectionParams& params)
    : impl_(std::make_unique<Impl>(params)) {
    impl_->open(params);
}

ImmediateSession::~ImmediateSession() = default;

void ImmediateSession::execute(const std::string& sql) {
    traced({StatementTrace::Path::Session, sql, nullptr, impl_->password},
           [&] { fb::guard(sql, [&] { impl_->execute(sql); }); });
}

struct BulkTransaction::Impl : OwnAttachment {
    using OwnAttachment::OwnAttachment;
    std::map<std::string, std::unique_ptr<BoundStatement>> statements;
};

BulkTransaction::BulkTransaction(const ConnectionParams& params)
    : impl_(std::make_unique<Impl>(params, /*autocommit=*/false)) {
    impl_->open(params);
}

BulkTransaction::~BulkTransaction() = default;

void BulkTransaction::execute(const std::string& sql, const Params& values) {
    // Keyed by the exact text, so texts that differ only in spacing or case are prepared
    // separately. The entry is created empty here, and fresh is moved in only after a successful
    // prepare, so a failed prepare leaves it empty and the next call with the same text tries
    // again.
    auto& prepared = impl_->statements[sql];
    if (!prepared) {
        auto fresh = std::make_unique<BoundStatement>();
        traced({StatementTrace::Path::Prepare, sql, nullptr, impl_->password}, [&] {
            fb::guard(sql, [&] {
                fresh->prepare(impl_->attachment.get(), impl_->transaction.get(), impl_->wire, sql);
            });
        });
        prepared = std::move(fresh);
    }
    traced({StatementTrace::Path::Prepared, sql, &values, impl_->password}, [&] {
        fb::guard(sql, [&] {
            prepared->execute(impl_->attachment.get(), impl_->transaction.get(), values);
        });
    });
}

void BulkTransaction::commit() {
    fb::guard("COMMIT", [&] {
        // The kept statements are freed before the transaction ends, so the map is empty
        // afterwards whether or not the commit succeeds.
        impl_->statements.clear();
        impl_->transaction.end([](ITransaction* t) {
            Status st;
            t->commit(&st);
        });
    });
}

}  // namespace quor::db
