/*
 * Fills rows of text values into a byte buffer laid out by the input metadata of one prepared
 * EXECUTE BLOCK that inserts `batch` rows, and hands each full buffer to a sender thread that
 * executes it while the caller fills the other buffer. Impl owns the attachment, transaction and
 * statement; its mutex and condition variable guard pending, stopping, failure and the sender's
 * share of timing. Callers give each column's value with put or putNull, then endRow; a full batch
 * goes through flush, which waits for the previous send before swapping buffers. finish sends the
 * shorter tail one row at a time, waits for the sender and commits, while the sender commits on
 * its own every kRowsPerTransaction rows.
 */
#include "bulk_loader.h"

#include <fmt/format.h>
#include <ibase.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "db/fb_api.h"

namespace quor::sample {

using namespace Firebird;
using db::fb::Ref;
using db::fb::Status;

namespace {

// A batch stays under the engine's limits on a message and on a compiled block.
constexpr unsigned kMaxBatchBytes = 30000;
constexpr unsigned kMaxBatchRows = 64;
// The sender commits and opens a new transaction at the first batch that brings inTransaction to
// this count. With batch 64 that is exactly after the 3125th batch.
constexpr long long kRowsPerTransaction = 200000;

// Declares one VARCHAR parameter per column per row, named P<row>_<column>, in row-major order.
// Example: table T, columns A and B, batch 2 gives P0_0, P0_1, P1_0, P1_1 and two "INSERT INTO T
// (A, B) VALUES (:P0_0, :P0_1)"-style lines. slot() and the tail copy in flush rely on parameter
// index = row * columns + column.
std::string blockText(const std::string& table, const std::vector<BulkColumn>& columns,
                      unsigned batch) {
    std::string header, body, names;
    for (const auto& c : columns) names += (names.empty() ? "" : ", ") + c.name;
    for (unsigned r = 0; r < batch; ++r) {
        std::string values;
        for (size_t c = 0; c < columns.size(); ++c) {
            const std::string p = fmt::format("P{}_{}", r, c);
            header += fmt::format("{}{} VARCHAR({}) = ?", header.empty() ? "" : ", ", p,
                                  columns[c].width);
            values += (c ? ", :" : ":") + p;
        }
        body += fmt::format("INSERT INTO {} ({}) VALUES ({});\n", table, names, values);
    }
    return "EXECUTE BLOCK (" + header + ") AS BEGIN\n" + body + "END";
}

}  // namespace

struct BulkLoader::Impl {
    db::ConnectionParams params;
    std::string table;
    std::vector<BulkColumn> columns;
    db::fb::WireText wire;
    Ref<IAttachment> attachment;
    Ref<ITransaction> transaction;
    Ref<IStatement> full;  // the statement of a whole batch
    Ref<IMessageMetadata> fullMeta;
    // Rows per block, fixed by open; 1 until then.
    unsigned batch = 1;
    std::vector<unsigned> offsets, nullOffsets;  // per parameter
    std::vector<unsigned char> buffer;
    unsigned held = 0;            // rows in the buffer
    size_t column = 0;            // next column of the current row
    // Rows executed since the last commit; the sender updates it while pending is set, flush and
    // commit otherwise.
    long long inTransaction = 0;  // the sender's while it sends

    // Full batches go to the server from a thread of their own while the next one is filled, so
    // that making rows and storing them overlap.
    std::thread sender;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<unsigned char> sending;  // the batch the sender works on
    // pending: `sending` holds a batch the sender has not finished; stopping: the destructor asks
    // the sender to return.
    bool pending = false, stopping = false;
    std::exception_ptr failure;
    Timing timing;  // serverSeconds: the sender's while it sends

    using Clock = std::chrono::steady_clock;
    static double since(Clock::time_point start) {
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    Impl(const db::ConnectionParams& p, std::string t, std::vector<BulkColumn> c)
        : params(p), table(std::move(t)), columns(std::move(c)), wire(p) {}

    // The sender is stopped and joined before the statement is freed and the transaction rolled
    // back. A batch still pending is executed first, because send returns only once pending is
    // false.
    ~Impl() {
        if (sender.joinable()) {
            {
                std::lock_guard lock(mutex);
                stopping = true;
            }
            changed.notify_all();
            sender.join();
        }
        full.endQuietly([](IStatement* s) {
            Status st;
            s->free(&st);
        });
        transaction.endQuietly([](ITransaction* t) {
            Status st;
            t->rollback(&st);
        });
        db::fb::detach(attachment);
    }

    void open() {
        unsigned rowBytes = 0;
        // Each value is estimated at its width plus 4 bytes, covering the VARCHAR length prefix
        // and the null indicator. Example: five columns of 24 give 140 bytes, 30000 / 140 = 214,
        // clamped to 64 rows; one column of width 30000 gives 0, clamped up to 1.
        for (const auto& c : columns) rowBytes += c.width + 4;
        batch = std::clamp(kMaxBatchBytes / rowBytes, 1u, kMaxBatchRows);
        attachment = db::fb::attach(params);
        transaction = db::fb::startTransaction(attachment.get(), false);
        Status st;
        const std::string sql = blockText(table, columns, batch);
        full = Ref<IStatement>(attachment->prepare(&st, transaction.get(), 0, sql.c_str(), 3,
                                                   IStatement::PREPARE_PREFETCH_METADATA));
        fullMeta = Ref<IMessageMetadata>(full->getInputMetadata(&st));
        const unsigned n = fullMeta->getCount(&st);
        for (unsigned i = 0; i < n; ++i) {
            offsets.push_back(fullMeta->getOffset(&st, i));
            nullOffsets.push_back(fullMeta->getNullOffset(&st, i));
        }
        // `sending` starts as a copy of the same size, so the swap in flush always leaves both
        // buffers a whole message long.
        buffer.assign(fullMeta->getMessageLength(&st), 0);
        sending = buffer;
        // The thread starts last, once the statement, metadata and both buffers exist.
        sender = std::thread([this] { send(); });
    }

    void send() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return pending || stopping; });
            if (!pending) return;
            // The execute runs without the mutex so the caller can fill the other buffer
            // meanwhile.
            lock.unlock();
            std::exception_ptr failed;
            const auto start = Clock::now();
            try {
                Status st;
                full->execute(&st, transaction.get(), fullMeta.get(), sending.data(), nullptr,
                              nullptr);
                inTransaction += batch;
                if (inTransaction >= kRowsPerTransaction) commit(true);
            } catch (...) {
                failed = std::current_exception();
            }
            lock.lock();
            timing.serverSeconds += since(start);
            // Stores this batch's exception, or clears the slot on success; pending is cleared
            // under the same lock, and the notify wakes waitForSender.
            failure = failed;
            pending = false;
            changed.notify_all();
        }
    }

    // Waits until the sender is done with its batch; rethrows what it failed with.
    void waitForSender() {
        const auto start = Clock::now();
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return !pending; });
        timing.waitSeconds += since(start);
        // exchange empties the slot, so each failure is rethrown once.
        if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
    }

    // Example: three columns, held 2, column 1 gives parameter 7.
    unsigned slot() const { return held * static_cast<unsigned>(columns.size()) + column; }

    // The width check compares the byte length of the text already converted for the wire.
    void put(std::string_view wireText) {
        if (column >= columns.size()) throw std::logic_error("a row of too many values");
        if (wireText.size() > columns[column].width)
            throw std::length_error(
                fmt::format("{}.{}: \"{}\" is too long", table, columns[column].name, wireText));
        const unsigned i = slot();
        const auto length = static_cast<uint16_t>(wireText.size());
        std::memcpy(&buffer[offsets[i]], &length, 2);
        std::memcpy(&buffer[offsets[i] + 2], wireText.data(), wireText.size());
        const int16_t notNull = 0;
        // The indicator is written on every value because after a swap the slot may still carry -1
        // from an older batch.
        std::memcpy(&buffer[nullOffsets[i]], &notNull, 2);
        ++column;
    }

    // Only the indicator is set; the slot's data bytes keep whatever they held.
    void putNull() {
        if (column >= columns.size()) throw std::logic_error("a row of too many values");
        const int16_t isNull = -1;
        std::memcpy(&buffer[nullOffsets[slot()]], &isNull, 2);
        ++column;
    }

    // True when the batch is full and must be sent.
    bool endRow() {
        if (column != columns.size()) throw std::logic_error("a row of too few values");
        column = 0;
        return ++held == batch;
    }

    // Waiting first surfaces the previous batch's failure and guarantees `sending` is free before
    // it is swapped.
    void flush() {
        waitForSender();
        if (held == 0) return;
        Status st;
        if (held == batch) {
            // Every slot of the next batch is written again, so the old one serves as its buffer.
            std::swap(buffer, sending);
            {
                std::lock_guard lock(mutex);
                pending = true;
            }
            changed.notify_all();
        } else {
            // The last, shorter batch: a block of its own size over the same buffer layout
            // would differ, so its rows go through a block of one row each.
            const auto start = Clock::now();
            const std::string sql = blockText(table, columns, 1);
            Ref<IStatement> one(attachment->prepare(&st, transaction.get(), 0, sql.c_str(), 3,
                                                    IStatement::PREPARE_PREFETCH_METADATA));
            Ref<IMessageMetadata> meta(one->getInputMetadata(&st));
            std::vector<unsigned char> row(meta->getMessageLength(&st), 0);
            const unsigned n = static_cast<unsigned>(columns.size());
            for (unsigned r = 0; r < held; ++r) {
                for (unsigned c = 0; c < n; ++c) {
                    // The same row-major index that slot() used when the value was written.
                    const unsigned from = r * n + c;
                    uint16_t length = 0;
                    std::memcpy(&length, &buffer[offsets[from]], 2);
                    // Copies the 2-byte length and then that many text bytes.
                    std::memcpy(&row[meta->getOffset(&st, c)], &buffer[offsets[from]], 2u + length);
                    std::memcpy(&row[meta->getNullOffset(&st, c)], &buffer[nullOffsets[from]], 2);
                }
                one->execute(&st, transaction.get(), meta.get(), row.data(), nullptr, nullptr);
            }
            one.end([](IStatement* s) {
                Status st2;
                s->free(&st2);
            });
            // The tail's rows count toward inTransaction but are not checked against
            // kRowsPerTransaction here.
            inTransaction += held;
            timing.serverSeconds += since(start);
        }
        held = 0;
    }

    // The sender passes true to keep loading in a fresh transaction; finish passes false and opens
    // none.
    void commit(bool again) {
        transaction.end([](ITransaction* t) {
            Status st;
            t->commit(&st);
        });
        inTransaction = 0;
        if (again) transaction = db::fb::startTransaction(attachment.get(), false);
    }
};

BulkLoader::BulkLoader(const db::ConnectionParams& params, const std::string& table,
                       std::vector<BulkColumn> columns)
    : impl_(std::make_unique<Impl>(params, table, std::move(columns))) {
    // open's failures surface through db::fb::guard, labelled "bulk load of <table>".
    db::fb::guard("bulk load of " + table, [&] { impl_->open(); });
}

// Any exception from finish is dropped; Impl's destructor then stops the sender and rolls back
// what is left uncommitted.
BulkLoader::~BulkLoader() {
    try {
        finish();
    } catch (...) {
    }
}

void BulkLoader::text(std::string_view value) {
    // Text made only of bytes below 0x80 goes in unchanged; anything else is converted by wire
    // first.
    bool ascii = true;
    for (unsigned char ch : value) ascii = ascii && ch < 0x80;
    if (ascii)
        impl_->put(value);
    else
        impl_->put(impl_->wire.to(std::string(value)));
}

void BulkLoader::number(long long value) {
    // 24 characters hold any long long, sign included.
    char digits[24];
    const auto end = fmt::format_to(digits, "{}", value);
    impl_->put(std::string_view(digits, end - digits));
}

// places indexes kPowers, so it must be 0 to 4. The sign is written apart so values between -1 and
// 0 keep it: -5 with 2 places gives a = 5, unit 100, "-0.05"; 1234 with 2 gives "12.34".
void BulkLoader::decimal(long long scaled, int places) {
    static constexpr long long kPowers[] = {1, 10, 100, 1000, 10000};
    const long long unit = kPowers[places];
    const long long a = scaled < 0 ? -scaled : scaled;
    char digits[32];
    const auto end = places == 0 ? fmt::format_to(digits, "{}", scaled)
                                 : fmt::format_to(digits, "{}{}.{:0{}}", scaled < 0 ? "-" : "",
                                                  a / unit, a % unit, places);
    impl_->put(std::string_view(digits, end - digits));
}

void BulkLoader::null() {
    impl_->putNull();
}

void BulkLoader::endRow() {
    // flush runs only when the row filled the batch; rows_ is counted only once it returns.
    if (impl_->endRow()) db::fb::guard("bulk load of " + impl_->table, [&] { impl_->flush(); });
    ++rows_;
}

const std::string& BulkLoader::table() const {
    return impl_->table;
}

BulkLoader::Timing BulkLoader::timing() const {
    return impl_->timing;
}

void BulkLoader::finish() {
    // A transaction left ended by an earlier finish makes this return at once.
    if (!impl_->transaction) return;
    db::fb::guard("bulk load of " + impl_->table, [&] {
        impl_->flush();  // a full batch goes to the sender: wait for it too
        // Waits for the batch the sender may still be executing, so its failure is thrown here.
        impl_->waitForSender();
        const auto start = Impl::Clock::now();
        // The commit's time counts as server time.
        impl_->commit(false);
        impl_->timing.serverSeconds += Impl::since(start);
    });
}

}  // namespace quor::sample
