/*
 * Wraps a Firebird attachment through its object API. Connection forwards every call to a shared
 * Impl, which runs each statement inside a transaction: the caller's current Transaction when one
 * is set, otherwise a fresh one that commits on success and rolls back on failure. Text is
 * converted to and from the wire encoding on the way, and each run is traced. A statement with
 * nothing to bind and no rows to read goes by execute-immediate; any other is prepared, bound, and
 * its output read as text into Rows. Transaction objects register their ITransaction in Impl by
 * id, become current, and reach Impl only through lock(), so they do nothing once the Impl is
 * gone.
 */
#include "db/connection.h"

#include <ibase.h>

#include <cstring>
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

namespace {

// "No SQLDA for output values provided": execute-immediate of a statement with results.
constexpr intptr_t kNoOutputMessage = isc_dsql_no_output_sqlda;

// One output column's place in the output message; fixedChar remembers a CHAR column so its
// trailing padding is trimmed after it has been read as VARCHAR.
struct Column {
    std::string name;
    unsigned type = 0;  // without the nullable bit
    unsigned offset = 0;
    unsigned nullOffset = 0;
    int subType = 0;
    bool fixedChar = false;
};

}  // namespace

// Shared, so that Transaction objects can reach it through a weak reference.
struct Connection::Impl {
    explicit Impl(const ConnectionParams& params) : settings(params), wire(params) {}
    const ConnectionParams& settings;
    Ref<IAttachment> attachment;
    fb::WireText wire;
    // The callers' open transactions by id, and the one statements join (0: none).
    std::map<int, Ref<ITransaction>> open;
    // Ids count up from 1 and are never reused, so 0 can mean that no transaction is current.
    int lastId = 0;
    int current = 0;
    // executeKept's statements by their text.
    std::map<std::string, std::unique_ptr<BoundStatement>> kept;

    // Anything still open when the Impl goes is rolled back, and errors are ignored.
    ~Impl() { rollbackAll(); }

    // Before the attachment ends: a statement is freed on the attachment that prepared it.
    void close() noexcept {
        rollbackAll();
        kept.clear();
    }

    // Resetting current to 0 makes later statements start their own transactions again.
    void rollbackAll() noexcept {
        for (auto& [id, tra] : open) rollback(tra);
        open.clear();
        current = 0;
    }

    // Runs body inside a transaction that commits on success and rolls back on any failure;
    // inside the caller's current transaction when there is one (a failure then undoes only
    // the statement).
    template <class Body>
    void inTransaction(const std::string& sql, Body&& body) {
        if (!attachment) throw DbError("connection is closed", {isc_conn_lost}, {}, sql);
        // In the caller's transaction a failure is converted and rethrown, but nothing is rolled
        // back here; the transaction stays open and the caller decides what to do with it.
        if (current) {
            try {
                body(open.at(current).get());
            } catch (const FbException& e) {
                throw fb::toDbError(e.getStatus(), sql);
            }
            return;
        }
        // Only reached when no caller transaction is current; the error is converted before the
        // rollback and rethrown after it.
        Ref<ITransaction> tra =
            fb::guard(sql, [&] { return fb::startTransaction(attachment.get(), false); });
        try {
            body(tra.get());
            Status st;
            tra.end([&](ITransaction* t) { t->commit(&st); });
        } catch (const FbException& e) {
            DbError error = fb::toDbError(e.getStatus(), sql);
            rollback(tra);
            throw error;
        } catch (...) {
            rollback(tra);
            throw;
        }
    }

    // Static and noexcept, so Transaction's commit, rollback and destructor can use it too.
    static void rollback(Ref<ITransaction>& tra) noexcept {
        tra.endQuietly([](ITransaction* t) {
            Status st;
            t->rollback(&st);
        });
    }

    // Output message: every column but BLOBs is read as VARCHAR as the server formats it.
    struct Output {
        Ref<IMessageMetadata> meta;
        std::vector<unsigned char> buffer;
        std::vector<Column> columns;
    };

    // Builds a new output message in which every non-BLOB column is a nullable VARYING
    // (SQL_VARYING + 1). Text columns keep their declared length; other types get 64 bytes for
    // their text form. Offsets are read only after the new metadata exists. With no columns it
    // returns an empty Output, whose empty buffer makes the execute path pass nullptr.
    Output describeOutput(Status& st, IStatement* stmt) {
        Output out;
        Ref<IMessageMetadata> described(stmt->getOutputMetadata(&st));
        const unsigned count = described->getCount(&st);
        if (count == 0) return out;
        Ref<IMetadataBuilder> builder(described->getBuilder(&st));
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
        out.meta = Ref<IMessageMetadata>(builder->getMetadata(&st));
        out.buffer.assign(out.meta->getMessageLength(&st), 0);
        for (unsigned i = 0; i < count; ++i) {
            out.columns[i].offset = out.meta->getOffset(&st, i);
            out.columns[i].nullOffset = out.meta->getNullOffset(&st, i);
        }
        return out;
    }

    // Reads the blob in segments of up to 16384 bytes; RESULT_SEGMENT means a partial segment and
    // the loop goes on, and any other result ends the reading.
    std::string readBlob(Status& st, ITransaction* tra, ISC_QUAD* id) {
        Ref<IBlob> blob(attachment->openBlob(&st, tra, id, 0, nullptr));
        std::string data;
        char segment[16384];
        for (;;) {
            unsigned len = 0;
            int r = blob->getSegment(&st, sizeof segment, segment, &len);
            if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT) break;
            data.append(segment, len);
        }
        blob.end([&](IBlob* b) { b->close(&st); });
        return data;
    }

    // A null indicator of -1 gives an empty Value. Text blobs (subtype 1) are converted from the
    // wire encoding, and other blobs are kept as raw bytes. A VARYING value is a 2-byte length
    // followed by the bytes; for example, CHAR(5) 'ab' arrives as length 5, "ab   ", and becomes
    // "ab".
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
                values.emplace_back(c.subType == 1 ? wire.from(data) : data);
                continue;
            }
            uint16_t len;
            std::memcpy(&len, at, sizeof len);
            std::string_view raw(reinterpret_cast<char*>(at + sizeof len), len);
            if (c.fixedChar)
                while (!raw.empty() && raw.back() == ' ') raw.remove_suffix(1);
            values.emplace_back(wire.from(raw));
        }
        return Row(std::move(names), std::move(values));
    }

    void run(const std::string& sql, const Params* params,
             const std::function<bool(const Row&)>* onRow) {
        traced({StatementTrace::Path::Connection, sql, params, settings.password},
               [&] { fb::guard(sql, [&] { runEncoded(sql, params, onRow); }); });
    }

    // prepared tells a failure while preparing apart from one while executing, and this decides
    // whether the cached statement survives.
    void runKept(const std::string& sql, const Params& params) {
        traced({StatementTrace::Path::Connection, sql, &params, settings.password}, [&] {
            bool prepared = false;
            try {
                fb::guard(sql, [&] {
                    inTransaction(sql, [&](ITransaction* tra) {
                        // operator[] creates an empty slot; if prepare throws, the slot stays null
                        // and the catch below erases it.
                        std::unique_ptr<BoundStatement>& k = kept[sql];
                        if (!k) {
                            auto fresh = std::make_unique<BoundStatement>();
                            fresh->prepare(attachment.get(), tra, wire, sql);
                            k = std::move(fresh);
                        }
                        prepared = true;
                        k->execute(attachment.get(), tra, params);
                    });
                });
            } catch (const DbError& e) {
                // A statement the server refused to run stays prepared; one that could not be
                // prepared, or whose connection went, is forgotten.
                if (!prepared || e.connectionLost()) kept.erase(sql);
                throw;
            } catch (...) {
                kept.erase(sql);
                throw;
            }
        });
    }

    // Named parameters are rewritten to positional form only when params are given; the statement
    // is sent in SQL dialect 3.
    void runEncoded(const std::string& sql, const Params* params,
                    const std::function<bool(const Row&)>* onRow) {
        // Without parameters the text goes to the server exactly as written.
        PositionalSql positional{sql, {}};
        if (params) positional = toPositional(sql);
        const std::string wireSql = wire.to(positional.sql);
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
                // Only the missing-output-message refusal falls through to the prepared path; any
                // other error propagates.
                if (!e.hasCode(kNoOutputMessage)) throw;
            }
        }
        inTransaction(sql, [&](ITransaction* tra) {
            Status st;
            Ref<IStatement> stmt(attachment->prepare(&st, tra, 0, wireSql.c_str(), 3,
                                                     IStatement::PREPARE_PREFETCH_METADATA));
            // With no params an empty set is bound, so a statement that expects parameters fails
            // here.
            ParamBinder in(stmt.get(), positional.names, wire, sql);
            in.bind(params ? *params : Params{}, attachment.get(), tra);
            Output out = describeOutput(st, stmt.get());
            const unsigned type = stmt->getType(&st);
            const bool isSelect =
                type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
            // A false return from onRow stops fetching early; scalar relies on this to read only
            // the first row.
            if (isSelect) {
                Ref<IResultSet> cursor(
                    stmt->openCursor(&st, tra, in.metadata(), in.buffer(), out.meta.get(), 0));
                while (cursor->fetchNext(&st, out.buffer.data()) == IStatus::RESULT_OK) {
                    if (onRow && !(*onRow)(toRow(st, tra, out))) break;
                }
                cursor.end([&](IResultSet* c) { c->close(&st); });
            } else {
                // A non-select statement with output columns (for example EXECUTE PROCEDURE)
                // yields one output row, which is passed to onRow once.
                stmt->execute(&st, tra, in.metadata(), in.buffer(), out.meta.get(),
                              out.buffer.empty() ? nullptr : out.buffer.data());
                if (onRow && !out.columns.empty()) (*onRow)(toRow(st, tra, out));
            }
            stmt.end([&](IStatement* s) { s->free(&st); });
        });
    }
};

// Impl keeps a reference to the params_ member, not to the caller's argument.
Connection::Connection(ConnectionParams params)
    : params_(std::move(params)), impl_(std::make_shared<Impl>(params_)) {}

Connection::~Connection() {
    impl_->close();
    fb::detach(impl_->attachment);
}

// The database name is the context given to guard when the attach fails.
std::unique_ptr<Connection> Connection::open(const ConnectionParams& params) {
    std::unique_ptr<Connection> conn(new Connection(params));
    conn->impl_->attachment = fb::guard(params.database, [&] { return fb::attach(params); });
    return conn;
}

std::unique_ptr<Connection> Connection::create(const ConnectionParams& params,
                                               CreateOptions options) {
    std::unique_ptr<Connection> conn(new Connection(params));
    // forcedWrites is passed on through the settings given to fb::attach.
    const fb::CreateSettings settings{.forcedWrites = options.forcedWrites};
    conn->impl_->attachment =
        fb::guard(params.database, [&] { return fb::attach(params, &settings); });
    return conn;
}

// No params and no row callback: this takes the execute-immediate path.
void Connection::execute(const std::string& sql) {
    impl_->run(sql, nullptr, nullptr);
}

// The params pointer is passed even when the set is empty, so this always takes the prepared path,
// unlike query with empty params.
void Connection::execute(const std::string& sql, const Params& params) {
    impl_->run(sql, &params, nullptr);
}

void Connection::executeKept(const std::string& sql, const Params& params) {
    impl_->runKept(sql, params);
}

// Empty params become nullptr, so the text is sent without the named-to-positional rewrite.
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

// nullopt means no row came back (or a row with no columns); a NULL first column gives an empty
// Value instead.
std::optional<Value> Connection::scalar(const std::string& sql, const Params& params) {
    std::optional<Value> result;
    std::function<bool(const Row&)> first = [&](const Row& r) {
        if (r.size() > 0) result = r[0];
        return false;
    };
    impl_->run(sql, params.empty() ? nullptr : &params, &first);
    return result;
}

// Does nothing on a closed connection; otherwise transactions and kept statements go first, as
// they belong to the attachment being dropped.
void Connection::dropDatabase() {
    if (!impl_->attachment) return;
    impl_->close();
    Status st;
    fb::guard("drop database",
              [&] { impl_->attachment.end([&](IAttachment* a) { a->dropDatabase(&st); }); });
}

// The new transaction becomes current, so every statement on the connection joins it until it is
// set aside, committed or rolled back; an older one stays open but no longer current.
Transaction::Transaction(Connection& connection, Options options) : impl_(connection.impl_) {
    auto& impl = *connection.impl_;
    if (!impl.attachment) throw DbError("connection is closed", {isc_conn_lost});
    Ref<ITransaction> tra = fb::guard("start transaction", [&] {
        return fb::startTransaction(impl.attachment.get(), false, !options.noWait);
    });
    id_ = ++impl.lastId;
    impl.open.emplace(id_, std::move(tra));
    impl.current = id_;
}

Transaction::~Transaction() {
    rollback();
}

// False after commit or rollback, or once the connection's Impl is gone.
bool Transaction::open() const {
    const auto impl = impl_.lock();
    return impl && impl->open.contains(id_);
}

// Clears current only when this transaction holds it, leaving another current transaction in
// place.
void Transaction::setAside() noexcept {
    if (const auto impl = impl_.lock(); impl && impl->current == id_) impl->current = 0;
}

void Transaction::makeCurrent() noexcept {
    if (const auto impl = impl_.lock(); impl && impl->open.contains(id_)) impl->current = id_;
}

// The transaction is taken out of the open set before committing, so even a failed commit leaves
// it closed: it is rolled back and the error rethrown.
void Transaction::commit() {
    const auto impl = impl_.lock();
    if (!impl || !impl->open.contains(id_))
        throw DbError("transaction is not open", {isc_conn_lost}, {}, "commit");
    setAside();
    auto node = impl->open.extract(id_);
    try {
        fb::guard("commit", [&] {
            node.mapped().end([](ITransaction* t) {
                Status st;
                t->commit(&st);
            });
        });
    } catch (...) {
        Connection::Impl::rollback(node.mapped());
        throw;
    }
}

// Safe to call again: extracting a missing id gives an empty node and nothing happens; the
// destructor relies on this after a commit.
void Transaction::rollback() noexcept {
    const auto impl = impl_.lock();
    if (!impl) return;
    setAside();
    auto node = impl->open.extract(id_);
    if (!node.empty()) Connection::Impl::rollback(node.mapped());
}

}  // namespace quor::db
