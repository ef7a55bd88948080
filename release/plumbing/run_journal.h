#pragma once
// The run record as the statement runner sees it: what an update sent, read and loaded, in order,
// each entry named by its identity (a hash of its kind, text and parameters). The runner writes
// an entry in the same transaction as the work it describes and, on a resumed update, replays
// the entries of the interrupted one while their identities match what it is about to do.
#include <string>
#include <vector>

#include "db/connection.h"

namespace quor::release {

struct JournalEntry {
    // Generators: the values of every generator before a unit ran, so a unit cut off half way
    // (whose rows went, but not the numbers its triggers drew) runs again as it first did.
    enum class Kind : char { Statement = 'S', Read = 'R', Unit = 'U', Generators = 'G' };
    Kind kind = Kind::Statement;
    std::string identity;
    bool accepted = true;
    // A read's rows (encodeRows), a refused statement's message, a unit's run-log lines.
    std::string value;
};

// The record could not be written: the run stops (guards let it through, as a lost connection)
// and the next run resumes from what the record holds.
class RunRecordError : public db::ConnectionLostError {
public:
    explicit RunRecordError(const db::DbError& e) : db::ConnectionLostError(e) {}
};

class RunJournal {
public:
    virtual ~RunJournal() = default;
    // Writes entry number `seq` through `connection`, inside its current transaction when it
    // has one. Throws RunRecordError.
    virtual void write(db::Connection& connection, long seq, const JournalEntry& entry) = 0;
    // Sends `sql` (a statement without parameters that returns nothing) and writes `entry`, its
    // acceptance, as number `seq` in the same round trip, inside the connection's current
    // transaction. A refusal raises the db::DbError sending the statement alone would raise; a
    // failure to write raises RunRecordError. False, with nothing sent, when the statement
    // cannot travel that way (the caller sends it and writes its entry apart).
    virtual bool sendWithEntry(db::Connection&, long /*seq*/, const JournalEntry&,
                               const std::string& /*sql*/) {
        return false;
    }
    // Forgets the entries from `seq` on: the resumed run went another way. Throws
    // RunRecordError.
    virtual void discardFrom(db::Connection& connection, long seq) = 0;
};

// The identity of a statement, read or unit: 16 hex digits of a 64-bit FNV-1a hash over its
// kind, its text and its parameters by name.
std::string journalIdentity(JournalEntry::Kind kind, const std::string& text,
                            const db::Params& params = {});

// Rows as one text and back (column names, NULLs and values kept); decodeRows throws
// std::runtime_error on a text encodeRows did not write.
std::string encodeRows(const std::vector<db::Row>& rows);
std::vector<db::Row> decodeRows(const std::string& text);
// Lines as one text and back.
std::string encodeLines(const std::vector<std::string>& lines);
std::vector<std::string> decodeLines(const std::string& text);

}  // namespace quor::release
