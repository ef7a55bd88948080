#pragma once
// A value read from the database: NULL or its text as the server formats it (integers "42",
// numerics "10.50", dates "2026-12-13", timestamps "2026-12-13 10:11:12.0000"), already UTF-8.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quor::db {

class Value {
public:
    Value() = default;  // NULL
    explicit Value(std::string text) : null_(false), text_(std::move(text)) {}

    bool isNull() const { return null_; }
    // The text; NULL reads as "".
    const std::string& asString() const { return text_; }
    // Throws std::invalid_argument when the text is not a whole number; NULL reads as 0.
    int64_t asInt() const;
    // Throws std::invalid_argument when the text is not a number; NULL reads as 0.
    double asDouble() const;
    std::optional<std::string> optional() const {
        return null_ ? std::nullopt : std::optional(text_);
    }

private:
    bool null_ = true;
    std::string text_;
};

// One row: values by position, and by column alias (upper case as the server reports it).
class Row {
public:
    Row(std::vector<std::string> names, std::vector<Value> values)
        : names_(std::move(names)), values_(std::move(values)) {}
    size_t size() const { return values_.size(); }
    const Value& operator[](size_t i) const { return values_.at(i); }
    // Throws std::out_of_range for an unknown column; the name is compared case-insensitively.
    const Value& operator[](const std::string& name) const;
    const std::vector<std::string>& names() const { return names_; }

private:
    std::vector<std::string> names_;
    std::vector<Value> values_;
};

// A parameter value for a named parameter: NULL, a number or a text (dates go as text,
// "2026-12-13"). Numbers are sent as their decimal text and converted by the server.
class Param {
public:
    Param() = default;  // NULL
    Param(std::nullptr_t) {}
    Param(const char* s) : text_(s) {}
    Param(std::string s) : text_(std::move(s)) {}
    Param(std::string_view s) : text_(std::string(s)) {}
    Param(int v) : text_(std::to_string(v)) {}
    Param(long v) : text_(std::to_string(v)) {}
    Param(long long v) : text_(std::to_string(v)) {}
    Param(double v);
    template <class T>
    Param(const std::optional<T>& v) {
        if (v) *this = Param(*v);
    }
    bool isNull() const { return !text_.has_value(); }
    const std::string& text() const { return *text_; }

private:
    std::optional<std::string> text_;
};

// Named parameters: the key is the name written after the colon, compared case-insensitively.
using Params = std::map<std::string, Param>;

}  // namespace quor::db
