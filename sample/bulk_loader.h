#pragma once
// Rows inserted in bulk for generated data: one attachment of its own, one EXECUTE BLOCK of many
// INSERTs prepared once and executed with a full batch of rows each time, inside transactions of
// many batches. Values travel as text and the server converts them to the column's type.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection_params.h"

namespace quor::sample {

struct BulkColumn {
    std::string name;
    unsigned width = 24;  // the longest text a value of it takes, in bytes on the wire
};

class BulkLoader {
public:
    // Throws DbError when the attachment or the statement fails.
    BulkLoader(const db::ConnectionParams& params, const std::string& table,
               std::vector<BulkColumn> columns);
    ~BulkLoader();  // commits what is left (errors swallowed: call finish() to see them)
    BulkLoader(const BulkLoader&) = delete;
    BulkLoader& operator=(const BulkLoader&) = delete;

    // The next value of the current row, in column order; nullopt-like: null().
    void text(std::string_view value);  // UTF-8
    void number(long long value);
    // A decimal value given scaled by 10^places (1234, 2 -> "12.34").
    void decimal(long long scaled, int places);
    void cents(long long hundredths) { decimal(hundredths, 2); }
    void null();
    // Ends the current row; every column must have had its value.
    void endRow();
    // Sends the rows still held and commits. Throws DbError.
    void finish();

    long long rows() const { return rows_; }
    const std::string& table() const;
    // Where the time went: in the server's calls (executes and commits), and waiting for them
    // with the next batch ready.
    struct Timing {
        double serverSeconds = 0, waitSeconds = 0;
    };
    Timing timing() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    long long rows_ = 0;
};

}  // namespace quor::sample
