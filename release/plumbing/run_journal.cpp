/*
 * Turns run-record entries into text and back: journalIdentity hashes an entry's kind, text and
 * parameters with 64-bit FNV-1a, and the encoders write each field as its decimal length, ':' and
 * its bytes. Reader walks such a text field by field for the decoders, which throw
 * std::runtime_error when a length runs past the end or a value is malformed. encodeRows and
 * decodeRows carry the column names once, then every value tagged as null or present; encodeLines
 * and decodeLines carry a plain list of fields.
 */
#include "plumbing/run_journal.h"

#include <fmt/format.h>

#include <cstdint>
#include <stdexcept>

namespace quor::release {

namespace {

// FNV-1a: each byte is XORed into the hash, which is then multiplied by the 64-bit FNV prime.
class Fnv1a {
public:
    void add(std::string_view bytes) {
        for (unsigned char c : bytes) {
            hash_ ^= c;
            hash_ *= 1099511628211ULL;
        }
        // A separator no text holds, so "ab"+"c" and "a"+"bc" differ.
        hash_ ^= 0x100;
        hash_ *= 1099511628211ULL;
    }
    uint64_t value() const { return hash_; }

private:
    // The standard 64-bit FNV offset basis, so an empty input still gives a fixed hash.
    uint64_t hash_ = 14695981039346656037ULL;
};

// Each field as its length, ':' and its bytes.
void put(std::string& out, std::string_view field) {
    out += std::to_string(field.size());
    out += ':';
    out += field;
}

// Holds a reference, so the decoded text must outlive the Reader; at_ always sits at the start of
// the next field.
class Reader {
public:
    explicit Reader(const std::string& text) : text_(text) {}
    bool done() const { return at_ == text_.size(); }
    std::string next() {
        const auto colon = text_.find(':', at_);
        if (colon == std::string::npos) throw std::runtime_error("run record value cut short");
        const auto size = std::stoul(text_.substr(at_, colon - at_));
        // Rejects a stated length that reaches past the text's end instead of returning a short
        // field.
        if (colon + 1 + size > text_.size()) throw std::runtime_error("run record value cut short");
        std::string field = text_.substr(colon + 1, size);
        at_ = colon + 1 + size;
        return field;
    }

private:
    const std::string& text_;
    std::size_t at_ = 0;
};

}  // namespace

std::string journalIdentity(JournalEntry::Kind kind, const std::string& text,
                            const db::Params& params) {
    Fnv1a h;
    h.add(std::string(1, static_cast<char>(kind)));
    h.add(text);
    for (const auto& [name, value] : params) {
        h.add(name);
        // A null value hashes as a fixed marker instead of its text, so a null and a value differ
        // in the identity.
        h.add(value.isNull() ? std::string_view("\x01N") : std::string_view(value.text()));
    }
    return fmt::format("{:016x}", h.value());
}

// Example: one row with a column A holding "x" encodes as "1:1" (row count), "1:1" (column count),
// "1:A" and "2:Vx", giving "1:11:11:A2:Vx".
std::string encodeRows(const std::vector<db::Row>& rows) {
    std::string out;
    put(out, std::to_string(rows.size()));
    if (rows.empty()) return out;
    // Column names come from the first row only; an empty vector encodes as just "1:0".
    const auto& names = rows.front().names();
    put(out, std::to_string(names.size()));
    for (const auto& n : names) put(out, n);
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.size(); ++i)
            put(out, row[i].isNull() ? "N" : "V" + row[i].asString());
    return out;
}

std::vector<db::Row> decodeRows(const std::string& text) {
    Reader in(text);
    const auto count = std::stoul(in.next());
    std::vector<db::Row> rows;
    if (count == 0) return rows;
    std::vector<std::string> names(std::stoul(in.next()));
    for (auto& n : names) n = in.next();
    for (std::size_t r = 0; r < count; ++r) {
        std::vector<db::Value> values;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string v = in.next();
            if (v.empty()) throw std::runtime_error("run record value malformed");
            // The first byte is the tag: 'N' gives a null, any other keeps the bytes after it as
            // the value.
            values.push_back(v[0] == 'N' ? db::Value() : db::Value(v.substr(1)));
        }
        rows.emplace_back(names, std::move(values));
    }
    return rows;
}

std::string encodeLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) put(out, l);
    return out;
}

std::vector<std::string> decodeLines(const std::string& text) {
    Reader in(text);
    std::vector<std::string> lines;
    while (!in.done()) lines.push_back(in.next());
    return lines;
}

}  // namespace quor::release
