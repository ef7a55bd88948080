/*
 * Binds named values to a prepared statement's input message. BoundStatement::prepare() rewrites
 * :NAME to "?", prepares the text and builds a ParamBinder from the statement's input metadata,
 * noting for each slot whether it is text with a column length, a blob, or another type. On each
 * execute, bind() converts the values to wire text and lets reserve() rebuild the message when a
 * value outgrows its slot. It writes blob contents first, then fills the buffer that execute()
 * sends. The message and buffer persist across executions of the same statement.
 */
#include "db/param_binder.h"

#include <ibase.h>

#include <algorithm>
#include <cstring>

#include "db/named_params.h"
#include "text/encoding.h"

namespace quor::db {

using namespace Firebird;
using fb::Ref;
using fb::Status;

namespace {

// The longest value a VARCHAR slot carries.
constexpr size_t kMaxVarchar = 32765;
// Slots start this wide, so a prepared statement rarely rebuilds its message.
constexpr unsigned kMinSlot = 64;
constexpr unsigned kBlobSegment = 32768;

// The error carries the string-truncation ISC codes and SQLSTATE 22001, so code that tests for
// those codes treats it as a truncation.
DbError tooLong(const std::string& name, unsigned column, size_t actual, const std::string& sql) {
    return DbError("value of :" + name + " is longer than its column: expected length " +
                       std::to_string(column) + ", actual " + std::to_string(actual),
                   {isc_arith_except, isc_string_truncation}, "22001", sql);
}

}  // namespace

ParamBinder::ParamBinder(IStatement* statement, std::vector<std::string> names, fb::WireText wire,
                         const std::string& sql)
    : names_(std::move(names)), wire_(wire), sql_(sql) {
    Status st;
    described_ = Ref<IMessageMetadata>(statement->getInputMetadata(&st));
    const unsigned count = described_->getCount(&st);
    // Each "?" needs exactly one name; a "?" written literally outside quotes would add a
    // parameter that no name covers.
    if (count != names_.size())
        throw DbError("statement has " + std::to_string(count) + " parameters but " +
                          std::to_string(names_.size()) + " named placeholders",
                      {}, {}, sql);
    slots_.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        Slot& slot = slots_[i];
        // The low bit of a type marks it nullable; clearing it makes SQL_TEXT and SQL_TEXT + 1
        // compare alike.
        const unsigned type = described_->getType(&st, i) & ~1u;
        if (type == SQL_TEXT || type == SQL_VARYING) {
            slot.kind = Kind::Text;
            // This is the column's length in wire bytes, checked against each value in
            // wireValues().
            slot.columnLength = described_->getLength(&st, i);
        } else if (type == SQL_BLOB) {
            slot.kind = Kind::Blob;
            // The sub-type and character set are kept so that writeBlob() can mark the blob for
            // this parameter with them.
            slot.subType = described_->getSubType(&st, i);
            slot.charSet = described_->getCharSet(&st, i);
        }
    }
}

std::vector<std::optional<std::string>> ParamBinder::wireValues(const Params& params) const {
    std::vector<std::optional<std::string>> values;
    values.reserve(names_.size());
    for (size_t i = 0; i < names_.size(); ++i) {
        const std::string& name = names_[i];
        const Param* found = nullptr;
        // Keys match regardless of case, and when two keys differ only in case the last one
        // iterated wins.
        for (const auto& [key, value] : params)
            if (text::toUpperAscii(key) == name) found = &value;
        if (!found) throw DbError("no value for parameter :" + name, {}, {}, sql_);
        if (found->isNull()) {
            // An empty optional stands for NULL; its slot remains, and bind() sets its null flag.
            values.emplace_back();
            continue;
        }
        // Values are converted before the length checks, so limits count wire bytes: "é" is one
        // byte under WIN1252 and two under UTF8.
        std::string wire = wire_.to(found->text());
        const Slot& slot = slots_[i];
        // Only text slots have a column length; blobs have no limit here, and other types are
        // capped at kMaxVarchar because reserve() declares them VARCHAR.
        if (slot.kind == Kind::Text && wire.size() > slot.columnLength)
            throw tooLong(name, slot.columnLength, wire.size(), sql_);
        if (slot.kind == Kind::Converted && wire.size() > kMaxVarchar)
            throw DbError("value of :" + name + " is longer than a VARCHAR can hold", {}, {}, sql_);
        values.emplace_back(std::move(wire));
    }
    return values;
}

// Rebuilds the message when a value is longer than its slot.
void ParamBinder::reserve(const std::vector<std::optional<std::string>>& values) {
    // The first bind always builds the message; later binds rebuild it only when a non-null,
    // non-blob value exceeds its slot's capacity.
    bool grow = !message_;
    for (size_t i = 0; i < values.size(); ++i)
        if (slots_[i].kind != Kind::Blob && values[i] && values[i]->size() > slots_[i].capacity)
            grow = true;
    if (!grow) return;
    Status st;
    Ref<IMetadataBuilder> builder(described_->getBuilder(&st));
    for (unsigned i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (slot.kind == Kind::Blob) {
            // The added 1 declares each slot nullable, which lets a NULL be sent through its flag.
            builder->setType(&st, i, SQL_BLOB + 1);
            continue;
        }
        const unsigned need = values[i] ? static_cast<unsigned>(values[i]->size()) : 0;
        // Every non-blob slot is re-declared as a VARCHAR of its capacity, which only grows and
        // never falls below kMinSlot: a 10-byte first value gives 64, and a later 100-byte value
        // gives 100.
        slot.capacity = std::max({slot.capacity, need, kMinSlot});
        builder->setType(&st, i, SQL_VARYING + 1);
        builder->setLength(&st, i, slot.capacity);
    }
    message_ = Ref<IMessageMetadata>(builder->getMetadata(&st));
    // The buffer is rebuilt zeroed at the new length; bind() then writes each slot's null flag and
    // every non-null value.
    buffer_.assign(message_->getMessageLength(&st), 0);
}

ISC_QUAD ParamBinder::writeBlob(const Slot& slot, const std::string& data, IAttachment* attachment,
                                ITransaction* transaction) {
    Status st;
    // Marked with the parameter's own sub-type and character set, as the server would mark a
    // text it converts, so that storing it transliterates (or not) the same way.
    // (Clumplets: tag, length, little-endian value.)
    const auto type = static_cast<uint16_t>(slot.subType);
    const auto charSet = static_cast<uint16_t>(slot.charSet);
    const unsigned char bpb[] = {isc_bpb_version1,
                                 isc_bpb_target_type,
                                 2,
                                 static_cast<unsigned char>(type & 0xFF),
                                 static_cast<unsigned char>(type >> 8),
                                 isc_bpb_target_interp,
                                 2,
                                 static_cast<unsigned char>(charSet & 0xFF),
                                 static_cast<unsigned char>(charSet >> 8)};
    ISC_QUAD id{};
    // The blob is created in the transaction the statement runs in, and id receives the identifier
    // that goes into the message.
    Ref<IBlob> blob(attachment->createBlob(&st, transaction, &id, sizeof bpb, bpb));
    // Data is written in segments of at most kBlobSegment bytes, so 70000 bytes go as 32768, 32768
    // and 4432, and an empty value writes no segment.
    for (size_t at = 0; at < data.size(); at += kBlobSegment) {
        const auto size = static_cast<unsigned>(std::min<size_t>(kBlobSegment, data.size() - at));
        blob->putSegment(&st, size, data.data() + at);
    }
    // A successful close() releases the blob; if close() throws, Ref still owns the blob and
    // releases it when destroyed.
    blob.end([&](IBlob* b) { b->close(&st); });
    return id;
}

void ParamBinder::bind(const Params& params, IAttachment* attachment, ITransaction* transaction) {
    // With no parameters, nothing is looked up, converted or built.
    if (slots_.empty()) return;
    const auto values = wireValues(params);
    reserve(values);
    Status st;
    for (unsigned i = 0; i < values.size(); ++i) {
        // Every slot's null flag is set on each call, -1 for NULL and 0 otherwise, because the
        // buffer keeps the previous execution's contents.
        auto* nullFlag = reinterpret_cast<short*>(&buffer_[message_->getNullOffset(&st, i)]);
        *nullFlag = values[i] ? 0 : -1;
        if (!values[i]) continue;
        unsigned char* at = &buffer_[message_->getOffset(&st, i)];
        // The blob's contents go to the server before the statement runs, and only its id is
        // placed in the message.
        if (slots_[i].kind == Kind::Blob) {
            const ISC_QUAD id = writeBlob(slots_[i], *values[i], attachment, transaction);
            std::memcpy(at, &id, sizeof id);
            continue;
        }
        // The value fits its slot: reserve() made it at least as long, and a slot holds at most
        // kMaxVarchar bytes, so the length fits the VARCHAR's 16-bit prefix.
        const auto len = static_cast<uint16_t>(values[i]->size());
        std::memcpy(at, &len, sizeof len);
        std::memcpy(at + sizeof len, values[i]->data(), values[i]->size());
    }
}

BoundStatement::~BoundStatement() {
    // A failed free() is ignored and the handle released, so the destructor never throws.
    statement.endQuietly([](Firebird::IStatement* s) {
        fb::Status st;
        s->free(&st);
    });
}

void BoundStatement::prepare(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
                             const fb::WireText& wire, const std::string& sql) {
    // The rewritten text is sent in the wire character set, and the names go to the binder, which
    // checks their count against the prepared statement.
    PositionalSql positional = toPositional(sql);
    fb::Status st;
    statement = fb::Ref<Firebird::IStatement>(
        attachment->prepare(&st, transaction, 0, wire.to(positional.sql).c_str(), 3,
                            Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    binder.emplace(statement.get(), std::move(positional.names), wire, sql);
}

void BoundStatement::execute(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
                             const Params& params) {
    binder->bind(params, attachment, transaction);
    fb::Status st;
    // No output metadata or buffer is passed, so any rows the statement yields are not read here.
    statement->execute(&st, transaction, binder->metadata(), binder->buffer(), nullptr, nullptr);
}

}  // namespace quor::db
