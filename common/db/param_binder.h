#pragma once
// The input message of a prepared statement, filled by name from a Params map; the one binder of
// Connection and PreparedStatement. Every value is sent as text in the attachment's character
// set and converted by the server, except BLOB parameters, which are written as blobs of any
// length. A text longer than its CHAR or VARCHAR column is refused here, on every path alike,
// before the server sees it.
#include <firebird/Interface.h>

#include <optional>
#include <string>
#include <vector>

#include "db/fb_api.h"
#include "db/value.h"

namespace quor::db {

class ParamBinder {
public:
    // `names`: the statement's :NAME placeholders in order (upper case). Throws FbException, and
    // DbError when the statement's parameters do not match the placeholders.
    ParamBinder(Firebird::IStatement* statement, std::vector<std::string> names, fb::WireText wire,
                const std::string& sql);

    // Fills the message with `params`; blobs are written in `transaction`. The message stays
    // valid until the next bind. Throws DbError (a missing value, a text too long),
    // text::EncodingError (a text outside the attachment's character set), FbException.
    void bind(const Params& params, Firebird::IAttachment* attachment,
              Firebird::ITransaction* transaction);

    // Null for a statement without parameters.
    Firebird::IMessageMetadata* metadata() const { return message_.get(); }
    void* buffer() { return buffer_.empty() ? nullptr : buffer_.data(); }

private:
    enum class Kind { Text, Blob, Converted };
    struct Slot {
        Kind kind = Kind::Converted;
        unsigned columnLength = 0;  // bytes, for Text
        int subType = 0;            // for Blob
        unsigned charSet = 0;       // for Blob
        unsigned capacity = 0;      // bytes of the VARCHAR slot in the message
    };

    std::vector<std::optional<std::string>> wireValues(const Params& params) const;
    void reserve(const std::vector<std::optional<std::string>>& values);
    ISC_QUAD writeBlob(const Slot& slot, const std::string& data, Firebird::IAttachment* attachment,
                       Firebird::ITransaction* transaction);

    fb::Ref<Firebird::IMessageMetadata> described_;
    fb::Ref<Firebird::IMessageMetadata> message_;
    std::vector<std::string> names_;
    std::vector<Slot> slots_;
    std::vector<unsigned char> buffer_;
    fb::WireText wire_;
    std::string sql_;
};

// A statement prepared once on an attachment and executed many times with named values, each time
// in the transaction handed in; freed when destroyed. The prepared path Connection and
// PreparedStatement share.
struct BoundStatement {
    fb::Ref<Firebird::IStatement> statement;
    std::optional<ParamBinder> binder;

    BoundStatement() = default;
    BoundStatement(const BoundStatement&) = delete;
    BoundStatement& operator=(const BoundStatement&) = delete;
    ~BoundStatement();

    // Throws FbException, and DbError as ParamBinder does.
    void prepare(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
                 const fb::WireText& wire, const std::string& sql);
    void execute(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
                 const Params& params);
};

}  // namespace quor::db
