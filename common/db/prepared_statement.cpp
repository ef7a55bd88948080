#include "db/prepared_statement.h"

#include <ibase.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "db/fb_api.h"
#include "db/named_params.h"
#include "text/encoding.h"

namespace quor::db {

using namespace Firebird;
using fb::Status;

// The longest text a VARCHAR parameter carries.
constexpr size_t kMaxVarchar = 32765;

namespace {

// Runs a closing call; false when it failed (the caller then releases the object itself).
template <class Close>
bool quietly(Close&& close) {
    try {
        close();
        return true;
    } catch (const FbException&) {
        return false;
    }
}

}  // namespace

// An attachment of its own with one autocommit transaction.
struct AutocommitAttachment {
    IAttachment* attachment = nullptr;
    ITransaction* transaction = nullptr;
    bool utf8 = false;

    AutocommitAttachment() = default;
    AutocommitAttachment(const AutocommitAttachment&) = delete;
    AutocommitAttachment& operator=(const AutocommitAttachment&) = delete;
    ~AutocommitAttachment() {
        // Each object is released whether or not its closing call succeeds; nothing throws.
        Status st;
        if (transaction && !quietly([&] { transaction->commit(&st); })) transaction->release();
        if (attachment && !quietly([&] { attachment->detach(&st); })) attachment->release();
    }

    std::string toWire(const std::string& s) const { return utf8 ? s : text::utf8ToCp1252(s); }

    void attach(const ConnectionParams& p) {
        Status st;
        IXpbBuilder* dpb = fb::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        IProvider* provider = fb::master()->getDispatcher();
        try {
            dpb->insertString(&st, isc_dpb_user_name, p.user.c_str());
            dpb->insertString(&st, isc_dpb_password, p.password.c_str());
            dpb->insertString(&st, isc_dpb_lc_ctype, p.charset.c_str());
            dpb->insertInt(&st, isc_dpb_sql_dialect, p.dialect);
            attachment = provider->attachDatabase(&st, p.database.c_str(),
                                                  dpb->getBufferLength(&st), dpb->getBuffer(&st));
        } catch (...) {
            dpb->dispose();
            provider->release();
            throw;
        }
        dpb->dispose();
        provider->release();
    }

    void startAutocommit() {
        Status st;
        IXpbBuilder* tpb = fb::util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
        try {
            for (int tag : {isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait,
                            isc_tpb_write, isc_tpb_autocommit})
                tpb->insertTag(&st, tag);
            transaction =
                attachment->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
        } catch (...) {
            tpb->dispose();
            throw;
        }
        tpb->dispose();
    }

    void open(const ConnectionParams& params) {
        utf8 = text::toUpperAscii(params.charset) == "UTF8";
        fb::guard(params.database, [&] {
            attach(params);
            startAutocommit();
        });
    }
};

struct PreparedStatement::Impl : AutocommitAttachment {
    IStatement* statement = nullptr;
    IMessageMetadata* input = nullptr;  // every parameter as VARCHAR of `capacity` bytes
    std::vector<unsigned> capacity;
    std::vector<unsigned char> buffer;
    std::vector<std::string> names;

    ~Impl() {
        Status st;
        if (input) input->release();
        if (statement && !quietly([&] { statement->free(&st); })) statement->release();
    }

    void prepare(const std::string& sql) {
        PositionalSql positional = toPositional(sql);
        names = std::move(positional.names);
        Status st;
        statement = attachment->prepare(&st, transaction, 0, toWire(positional.sql).c_str(), 3,
                                        IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* described = statement->getInputMetadata(&st);
        const unsigned count = described->getCount(&st);
        described->release();
        if (count != names.size())
            throw DbError("statement has " + std::to_string(count) + " parameters but " +
                              std::to_string(names.size()) + " named placeholders",
                          {}, {}, sql);
        capacity.assign(count, 0);
    }

    // Rebuilds the input message when a value is longer than its slot.
    void reserve(const std::vector<std::optional<std::string>>& values) {
        bool grow = input == nullptr;
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] && values[i]->size() > capacity[i]) grow = true;
        if (!grow) return;
        Status st;
        IMessageMetadata* described = statement->getInputMetadata(&st);
        IMetadataBuilder* builder = described->getBuilder(&st);
        described->release();
        try {
            for (unsigned i = 0; i < capacity.size(); ++i) {
                const unsigned need = values[i] ? static_cast<unsigned>(values[i]->size()) : 0;
                capacity[i] = std::max({capacity[i], need, 64u});
                builder->setType(&st, i, SQL_VARYING + 1);
                builder->setLength(&st, i, capacity[i]);
            }
            IMessageMetadata* fresh = builder->getMetadata(&st);
            if (input) input->release();
            input = fresh;
        } catch (...) {
            builder->release();
            throw;
        }
        builder->release();
        buffer.assign(input->getMessageLength(&st), 0);
    }

    void execute(const Params& params, const std::string& sql) {
        std::vector<std::optional<std::string>> values;
        values.reserve(names.size());
        for (const auto& name : names) {
            const Param* found = nullptr;
            for (const auto& [key, value] : params)
                if (text::toUpperAscii(key) == name) found = &value;
            if (!found) throw DbError("no value for parameter :" + name, {}, {}, sql);
            values.push_back(found->isNull() ? std::nullopt : std::optional(toWire(found->text())));
            if (values.back() && values.back()->size() > kMaxVarchar)
                throw DbError("value of :" + name + " is longer than a VARCHAR can hold", {}, {},
                              sql);
        }
        reserve(values);
        Status st;
        for (unsigned i = 0; i < values.size(); ++i) {
            auto* nullFlag = reinterpret_cast<short*>(&buffer[input->getNullOffset(&st, i)]);
            *nullFlag = values[i] ? 0 : -1;
            if (!values[i]) continue;
            unsigned char* at = &buffer[input->getOffset(&st, i)];
            const auto len = static_cast<uint16_t>(values[i]->size());
            std::memcpy(at, &len, sizeof len);
            std::memcpy(at + sizeof len, values[i]->data(), len);
        }
        statement->execute(&st, transaction, input, buffer.empty() ? nullptr : buffer.data(),
                           nullptr, nullptr);
    }
};

PreparedStatement::PreparedStatement(const ConnectionParams& params, const std::string& sql)
    : sql_(sql), impl_(std::make_unique<Impl>()) {
    try {
        impl_->open(params);
        fb::guard(sql, [&] { impl_->prepare(sql); });
    } catch (const text::EncodingError& e) {
        throw DbError(e.what(), {}, {}, sql);
    }
}

PreparedStatement::~PreparedStatement() = default;

void PreparedStatement::execute(const Params& values) {
    try {
        fb::guard(sql_, [&] { impl_->execute(values, sql_); });
    } catch (const text::EncodingError& e) {
        throw DbError(e.what(), {}, {}, sql_);
    }
}

struct ImmediateSession::Impl : AutocommitAttachment {
    void execute(const std::string& sql) {
        const std::string wire = toWire(sql);
        Status st;
        ITransaction* after =
            attachment->execute(&st, transaction, static_cast<unsigned>(wire.size()), wire.c_str(),
                                3, nullptr, nullptr, nullptr, nullptr);
        // A COMMIT or ROLLBACK line ends the transaction (the engine releases it), a SET
        // TRANSACTION line starts another: keep working in whatever is open, or a new one.
        if (after != transaction) {
            transaction = after;
            if (!transaction) startAutocommit();
        }
    }
};

ImmediateSession::ImmediateSession(const ConnectionParams& params)
    : impl_(std::make_unique<Impl>()) {
    impl_->open(params);
}

ImmediateSession::~ImmediateSession() = default;

void ImmediateSession::execute(const std::string& sql) {
    try {
        fb::guard(sql, [&] { impl_->execute(sql); });
    } catch (const text::EncodingError& e) {
        throw DbError(e.what(), {}, {}, sql);
    }
}

}  // namespace quor::db
