/*
 * Parses a Value's text into numbers, finds a Row's value by column name, and turns a double Param
 * into text. Both numeric readers trim surrounding whitespace and then require std::from_chars to
 * consume all that remains. A NULL value reads as 0 without being parsed.
 */
#include "db/value.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace quor::db {

namespace {
std::string_view trimmed(const std::string& s) {
    std::string_view v(s);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
    return v;
}
}  // namespace

int64_t Value::asInt() const {
    if (null_) return 0;
    auto v = trimmed(text_);
    int64_t result = 0;
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), result);
    // Example: " 42 " trims to "42" and parses. "42x" stops at 'x', so the end-pointer check
    // throws. Empty or all-space text throws, and so does an out-of-range number.
    if (ec != std::errc() || ptr != v.data() + v.size() || v.empty())
        throw std::invalid_argument("'" + text_ + "' is not a valid integer value");
    return result;
}

double Value::asDouble() const {
    if (null_) return 0;
    auto v = trimmed(text_);
    double result = 0;
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), result);
    if (ec != std::errc() || ptr != v.data() + v.size() || v.empty())
        throw std::invalid_argument("'" + text_ + "' is not a valid floating point value");
    return result;
}

const Value& Row::operator[](const std::string& name) const {
    for (size_t i = 0; i < names_.size(); ++i) {
        const auto& n = names_[i];
        // The size test comes first, so std::equal never reads past the end of name. Bytes are
        // compared after toupper, so "total" matches "TOTAL". Among duplicate names, the first
        // wins.
        if (n.size() == name.size() &&
            std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
                return std::toupper(static_cast<unsigned char>(a)) ==
                       std::toupper(static_cast<unsigned char>(b));
            }))
            return values_[i];
    }
    throw std::out_of_range("no column " + name);
}

Param::Param(double v) {
    // NaN and infinities are refused before formatting, so text_ never holds their text.
    if (!std::isfinite(v)) throw std::invalid_argument("parameter is not a finite number");
    // fmt's "{}" gives the shortest text that reads back exactly, e.g. 0.1 becomes "0.1".
    text_ = fmt::format("{}", v);
}

}  // namespace quor::db
