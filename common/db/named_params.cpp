#include "db/named_params.h"

#include <cctype>

namespace quor::db {

std::string replacePlaceholders(std::string_view s,
                                const std::function<std::string(const std::string&)>& replacement) {
    std::string out;
    out.reserve(s.size());
    auto isNameChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
    };
    for (size_t i = 0; i < s.size();) {
        char c = s[i];
        if (c == '\'' || c == '"') {  // quoted literal or identifier, '' doubles the quote
            size_t j = i + 1;
            while (j < s.size() && !(s[j] == c && (j + 1 >= s.size() || s[j + 1] != c))) {
                j += (s[j] == c) ? 2 : 1;
            }
            j = std::min(j + 1, s.size());
            out.append(s.substr(i, j - i));
            i = j;
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            size_t j = s.find('\n', i);
            j = j == std::string_view::npos ? s.size() : j;
            out.append(s.substr(i, j - i));
            i = j;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            size_t j = s.find("*/", i + 2);
            j = j == std::string_view::npos ? s.size() : j + 2;
            out.append(s.substr(i, j - i));
            i = j;
        } else if (c == ':' && i + 1 < s.size() && isNameChar(s[i + 1]) &&
                   !(i > 0 && isNameChar(s[i - 1]))) {
            size_t j = i + 1;
            while (j < s.size() && isNameChar(s[j])) ++j;
            std::string name(s.substr(i + 1, j - i - 1));
            for (auto& ch : name)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            out += replacement(name);
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

PositionalSql toPositional(std::string_view s) {
    PositionalSql out;
    out.sql = replacePlaceholders(s, [&](const std::string& name) {
        out.names.push_back(name);
        return std::string("?");
    });
    return out;
}

}  // namespace quor::db
