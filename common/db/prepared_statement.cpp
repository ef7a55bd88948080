#include "db/prepared_statement.h"

#include <ibase.h>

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

// An attachment of its own with one autocommit transaction.
struct AutocommitAttachment {
    Ref<IAttachment> attachment;
    Ref<ITransaction> transaction;
    fb::WireText wire;
    std::string password;  // for the statement trace, which never writes it

    explicit AutocommitAttachment(const ConnectionParams& params)
        : wire(params), password(params.password) {}
    AutocommitAttachment(const AutocommitAttachment&) = delete;
    AutocommitAttachment& operator=(const AutocommitAttachment&) = delete;
    ~AutocommitAttachment() {
        transaction.endQuietly([](ITransaction* t) {
            Status st;
            t->commit(&st);
        });
        fb::detach(attachment);
    }

    void open(const ConnectionParams& params) {
        fb::guard(params.database, [&] {
            attachment = fb::attach(params);
            transaction = fb::startTransaction(attachment.get(), true);
        });
    }
};

struct PreparedStatement::Impl : AutocommitAttachment {
    using AutocommitAttachment::AutocommitAttachment;
    Ref<IStatement> statement;
    std::optional<ParamBinder> binder;

    ~Impl() {
        statement.endQuietly([](IStatement* s) {
            Status st;
            s->free(&st);
        });
    }

    void prepare(const std::string& sql) {
        PositionalSql positional = toPositional(sql);
        Status st;
        statement = Ref<IStatement>(attachment->prepare(&st, transaction.get(), 0,
                                                        wire.to(positional.sql).c_str(), 3,
                                                        IStatement::PREPARE_PREFETCH_METADATA));
        binder.emplace(statement.get(), std::move(positional.names), wire, sql);
    }

    void execute(const Params& params) {
        binder->bind(params, attachment.get(), transaction.get());
        Status st;
        statement->execute(&st, transaction.get(), binder->metadata(), binder->buffer(), nullptr,
                           nullptr);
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

struct ImmediateSession::Impl : AutocommitAttachment {
    using AutocommitAttachment::AutocommitAttachment;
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

}  // namespace quor::db
