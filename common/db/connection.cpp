#include "db/connection.h"

#include <ibase.h>

#include <cstring>
#include <utility>

#include "db/fb_api.h"
#include "db/named_params.h"
#include "text/encoding.h"

namespace quor::db {

using namespace Firebird;
using fb::Status;

namespace {

// Releases a Firebird interface on scope exit unless it was handed over.
template <class T>
class Owned {
public:
    explicit Owned(T* p = nullptr) : p_(p) {}
    ~Owned() { drop(p_); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned(Owned&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    // Hands the object to a call that releases it on success (commit, free, close, detach).
    T* disown() { return std::exchange(p_, nullptr); }
    void reset(T* p) {
        drop(p_);
        p_ = p;
    }

private:
    static void drop(T* p) {
        if (!p) return;
        if constexpr (requires { p->dispose(); })
            p->dispose();
        else
            p->release();
    }
    T* p_;
};

// "No SQLDA for output values provided": execute-immediate of a statement with results.
constexpr intptr_t kNoOutputMessage = isc_dsql_no_output_sqlda;

bool isUtf8(const std::string& charset) {
    return text::toUpperAscii(charset) == "UTF8";
}

struct Column {
    std::string name;
    unsigned type = 0;  // without the nullable bit
    unsigned offset = 0;
    unsigned nullOffset = 0;
    int subType = 0;
    bool fixedChar = false;
};

}  // namespace

struct Connection::Impl {
    IAttachment* attachment = nullptr;
    bool utf8 = false;

    std::string toWire(const std::string& s) const { return utf8 ? s : text::utf8ToCp1252(s); }
    std::string fromWire(std::string_view s) const {
        return utf8 ? text::lenientToUtf8(s) : text::cp1252ToUtf8(s);
    }

    ITransaction* startTransaction(Status& st) {
        Owned<IXpbBuilder> tpb(fb::util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0));
        tpb->insertTag(&st, isc_tpb_read_committed);
        tpb->insertTag(&st, isc_tpb_rec_version);
        tpb->insertTag(&st, isc_tpb_wait);
        tpb->insertTag(&st, isc_tpb_write);
        return attachment->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
    }

    // Runs body inside a transaction that commits on success and rolls back on any failure.
    template <class Body>
    void inTransaction(const std::string& sql, Body&& body) {
        if (!attachment) throw DbError("connection is closed", {isc_conn_lost}, {}, sql);
        Status st;
        Owned<ITransaction> tra(fb::guard(sql, [&] { return startTransaction(st); }));
        try {
            body(tra.get());
            tra->commit(&st);
            tra.disown();
        } catch (const FbException& e) {
            DbError error = fb::toDbError(e.getStatus(), sql);
            rollback(tra);
            throw error;
        } catch (...) {
            rollback(tra);
            throw;
        }
    }

    static void rollback(Owned<ITransaction>& tra) {
        Status st;
        try {
            tra->rollback(&st);
            tra.disown();
        } catch (const FbException&) {
            // the owner releases it
        }
    }

    // Input message: every parameter travels as VARCHAR and the server converts it.
    struct Input {
        Owned<IMessageMetadata> meta;
        std::vector<unsigned char> buffer;
    };

    Input bindInput(Status& st, IStatement* stmt, const std::vector<std::string>& names,
                    const Params& params, const std::string& sql) {
        Input in;
        Owned<IMessageMetadata> described(stmt->getInputMetadata(&st));
        const unsigned count = described->getCount(&st);
        if (count == 0) return in;
        if (count != names.size())
            throw DbError("statement has " + std::to_string(count) + " parameters but " +
                              std::to_string(names.size()) + " named placeholders",
                          {}, {}, sql);
        std::vector<std::optional<std::string>> values;
        for (const auto& name : names) {
            const Param* p = nullptr;
            for (const auto& [key, value] : params)
                if (text::toUpperAscii(key) == name) p = &value;
            if (!p) throw DbError("no value for parameter :" + name, {}, {}, sql);
            values.push_back(p->isNull() ? std::nullopt : std::optional(toWire(p->text())));
        }
        Owned<IMetadataBuilder> builder(described->getBuilder(&st));
        for (unsigned i = 0; i < count; ++i) {
            builder->setType(&st, i, SQL_VARYING + 1);
            builder->setLength(&st, i, values[i] ? std::max<unsigned>(values[i]->size(), 1) : 1);
        }
        in.meta.reset(builder->getMetadata(&st));
        in.buffer.assign(in.meta->getMessageLength(&st), 0);
        for (unsigned i = 0; i < count; ++i) {
            auto* nullFlag = reinterpret_cast<short*>(&in.buffer[in.meta->getNullOffset(&st, i)]);
            *nullFlag = values[i] ? 0 : -1;
            if (!values[i]) continue;
            unsigned char* at = &in.buffer[in.meta->getOffset(&st, i)];
            const auto len = static_cast<uint16_t>(values[i]->size());
            std::memcpy(at, &len, sizeof len);
            std::memcpy(at + sizeof len, values[i]->data(), len);
        }
        return in;
    }

    // Output message: every column but BLOBs is read as VARCHAR as the server formats it.
    struct Output {
        Owned<IMessageMetadata> meta;
        std::vector<unsigned char> buffer;
        std::vector<Column> columns;
    };

    Output describeOutput(Status& st, IStatement* stmt) {
        Output out;
        Owned<IMessageMetadata> described(stmt->getOutputMetadata(&st));
        const unsigned count = described->getCount(&st);
        if (count == 0) return out;
        Owned<IMetadataBuilder> builder(described->getBuilder(&st));
        for (unsigned i = 0; i < count; ++i) {
            Column c;
            c.name = described->getAlias(&st, i);
            c.type = described->getType(&st, i) & ~1u;
            c.subType = described->getSubType(&st, i);
            c.fixedChar = c.type == SQL_TEXT;
            if (c.type != SQL_BLOB) {
                const bool isText = c.type == SQL_TEXT || c.type == SQL_VARYING;
                builder->setType(&st, i, SQL_VARYING + 1);
                if (!isText) builder->setLength(&st, i, 64);
                c.type = SQL_VARYING;
            }
            out.columns.push_back(std::move(c));
        }
        out.meta.reset(builder->getMetadata(&st));
        out.buffer.assign(out.meta->getMessageLength(&st), 0);
        for (unsigned i = 0; i < count; ++i) {
            out.columns[i].offset = out.meta->getOffset(&st, i);
            out.columns[i].nullOffset = out.meta->getNullOffset(&st, i);
        }
        return out;
    }

    std::string readBlob(Status& st, ITransaction* tra, ISC_QUAD* id) {
        Owned<IBlob> blob(attachment->openBlob(&st, tra, id, 0, nullptr));
        std::string data;
        char segment[16384];
        for (;;) {
            unsigned len = 0;
            int r = blob->getSegment(&st, sizeof segment, segment, &len);
            if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT) break;
            data.append(segment, len);
        }
        blob->close(&st);
        blob.disown();
        return data;
    }

    Row toRow(Status& st, ITransaction* tra, Output& out) {
        std::vector<std::string> names;
        std::vector<Value> values;
        for (auto& c : out.columns) {
            names.push_back(c.name);
            if (*reinterpret_cast<short*>(&out.buffer[c.nullOffset]) == -1) {
                values.emplace_back();
                continue;
            }
            unsigned char* at = &out.buffer[c.offset];
            if (c.type == SQL_BLOB) {
                auto data = readBlob(st, tra, reinterpret_cast<ISC_QUAD*>(at));
                values.emplace_back(c.subType == 1 ? fromWire(data) : data);
                continue;
            }
            uint16_t len;
            std::memcpy(&len, at, sizeof len);
            std::string_view raw(reinterpret_cast<char*>(at + sizeof len), len);
            if (c.fixedChar)
                while (!raw.empty() && raw.back() == ' ') raw.remove_suffix(1);
            values.emplace_back(fromWire(raw));
        }
        return Row(std::move(names), std::move(values));
    }

    void run(const std::string& sql, const Params* params,
             const std::function<bool(const Row&)>* onRow) {
        try {
            runEncoded(sql, params, onRow);
        } catch (const text::EncodingError& e) {
            throw DbError(e.what(), {}, {}, sql);
        }
    }

    void runEncoded(const std::string& sql, const Params* params,
                    const std::function<bool(const Row&)>* onRow) {
        // Without parameters the text goes to the server exactly as written.
        PositionalSql positional{sql, {}};
        if (params) positional = toPositional(sql);
        const std::string wireSql = toWire(positional.sql);
        if (!params && !onRow) {
            // Nothing to bind or read: one execute-immediate round trip. A statement that
            // returns values (a query run for its effect) is refused before it runs and goes
            // the prepared way below.
            try {
                inTransaction(sql, [&](ITransaction* tra) {
                    Status st;
                    attachment->execute(&st, tra, 0, wireSql.c_str(), 3, nullptr, nullptr, nullptr,
                                        nullptr);
                });
                return;
            } catch (const DbError& e) {
                if (!e.hasCode(kNoOutputMessage)) throw;
            }
        }
        inTransaction(sql, [&](ITransaction* tra) {
            Status st;
            Owned<IStatement> stmt(attachment->prepare(&st, tra, 0, wireSql.c_str(), 3,
                                                       IStatement::PREPARE_PREFETCH_METADATA));
            Input in =
                bindInput(st, stmt.get(), positional.names, params ? *params : Params{}, sql);
            Output out = describeOutput(st, stmt.get());
            const unsigned type = stmt->getType(&st);
            const bool isSelect =
                type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
            void* inBuf = in.buffer.empty() ? nullptr : in.buffer.data();
            if (isSelect) {
                Owned<IResultSet> cursor(
                    stmt->openCursor(&st, tra, in.meta.get(), inBuf, out.meta.get(), 0));
                while (cursor->fetchNext(&st, out.buffer.data()) == IStatus::RESULT_OK) {
                    if (onRow && !(*onRow)(toRow(st, tra, out))) break;
                }
                cursor->close(&st);
                cursor.disown();
            } else {
                stmt->execute(&st, tra, in.meta.get(), inBuf, out.meta.get(),
                              out.buffer.empty() ? nullptr : out.buffer.data());
                if (onRow && !out.columns.empty()) (*onRow)(toRow(st, tra, out));
            }
            stmt->free(&st);
            stmt.disown();
        });
    }

    void detach() {
        if (!attachment) return;
        Status st;
        try {
            attachment->detach(&st);
        } catch (const FbException&) {
            attachment->release();
        }
        attachment = nullptr;
    }
};

Connection::Connection(ConnectionParams params)
    : params_(std::move(params)), impl_(std::make_unique<Impl>()) {
    impl_->utf8 = isUtf8(params_.charset);
}

Connection::~Connection() {
    impl_->detach();
}

namespace {

std::unique_ptr<Connection> attach(std::unique_ptr<Connection> conn, const ConnectionParams& p,
                                   const Connection::CreateOptions* create,
                                   Connection::Impl& impl) {
    Status st;
    impl.attachment = fb::guard(p.database, [&] {
        Owned<IXpbBuilder> dpb(fb::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
        dpb->insertString(&st, isc_dpb_user_name, p.user.c_str());
        dpb->insertString(&st, isc_dpb_password, p.password.c_str());
        dpb->insertString(&st, isc_dpb_lc_ctype, p.charset.c_str());
        dpb->insertInt(&st, isc_dpb_sql_dialect, p.dialect);
        Owned<IProvider> provider(fb::master()->getDispatcher());
        if (create) {
            dpb->insertInt(&st, isc_dpb_page_size, 8192);
            dpb->insertInt(&st, isc_dpb_force_write, create->forcedWrites ? 1 : 0);
            return provider->createDatabase(&st, p.database.c_str(), dpb->getBufferLength(&st),
                                            dpb->getBuffer(&st));
        }
        return provider->attachDatabase(&st, p.database.c_str(), dpb->getBufferLength(&st),
                                        dpb->getBuffer(&st));
    });
    return conn;
}

}  // namespace

std::unique_ptr<Connection> Connection::open(const ConnectionParams& params) {
    std::unique_ptr<Connection> conn(new Connection(params));
    auto& impl = *conn->impl_;
    return attach(std::move(conn), params, nullptr, impl);
}

std::unique_ptr<Connection> Connection::create(const ConnectionParams& params,
                                               CreateOptions options) {
    std::unique_ptr<Connection> conn(new Connection(params));
    auto& impl = *conn->impl_;
    return attach(std::move(conn), params, &options, impl);
}

void Connection::execute(const std::string& sql) {
    impl_->run(sql, nullptr, nullptr);
}

void Connection::execute(const std::string& sql, const Params& params) {
    impl_->run(sql, &params, nullptr);
}

std::vector<Row> Connection::query(const std::string& sql, const Params& params) {
    std::vector<Row> rows;
    std::function<bool(const Row&)> collect = [&](const Row& r) {
        rows.push_back(r);
        return true;
    };
    impl_->run(sql, params.empty() ? nullptr : &params, &collect);
    return rows;
}

void Connection::forEachRow(const std::string& sql, const Params& params,
                            const std::function<bool(const Row&)>& onRow) {
    impl_->run(sql, params.empty() ? nullptr : &params, &onRow);
}

std::optional<Value> Connection::scalar(const std::string& sql, const Params& params) {
    std::optional<Value> result;
    std::function<bool(const Row&)> first = [&](const Row& r) {
        if (r.size() > 0) result = r[0];
        return false;
    };
    impl_->run(sql, params.empty() ? nullptr : &params, &first);
    return result;
}

void Connection::dropDatabase() {
    if (!impl_->attachment) return;
    Status st;
    fb::guard("drop database", [&] { impl_->attachment->dropDatabase(&st); });
    impl_->attachment = nullptr;
}

}  // namespace quor::db
