/*
 * Scans statement text one character at a time, skipping quoted spans and comments, to find :NAME
 * placeholders and the header of an EXECUTE BLOCK. executeBlockParts() finds the block's parameter
 * list and the AS that starts its body. replacePlaceholders() copies the text, hands each
 * placeholder to a callback, and copies everything from the body onward unchanged. toPositional()
 * uses it to emit "?" and collect the names in order.
 */
#include "db/named_params.h"

#include <cctype>

#include "text/encoding.h"

namespace quor::db {

namespace {

bool isNameChar(char c) {
    // Letters, digits, underscore and dollar make up a name; isalnum receives the unsigned byte so
    // that bytes above 127 are not passed as negative values.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

}  // namespace

ExecuteBlockParts executeBlockParts(std::string_view s) {
    ExecuteBlockParts parts;
    // Leading whitespace is skipped so that the first word read must be EXECUTE.
    size_t i = s.find_first_not_of(" \t\r\n");
    int depth = 0;
    int word = 0;  // the words read so far, where they count
    while (i != std::string_view::npos && i < s.size()) {
        const char c = s[i];
        if (c == '\'' || c == '"') {
            const size_t close = s.find(c, i + 1);
            // An unclosed quote means the text is reported as no block, with every field left at
            // npos.
            if (close == std::string_view::npos) return {};
            i = close + 1;  // a doubled quote is two literals in a row: the same span
        } else if (s.substr(i, 2) == "--") {
            // A line comment with no newline after it leaves i at npos, which ends the loop.
            i = s.find('\n', i);
        } else if (s.substr(i, 2) == "/*") {
            const size_t close = s.find("*/", i + 2);
            i = close == std::string_view::npos ? close : close + 2;
        } else if (c == '(' || c == ')') {
            // In "EXECUTE BLOCK (X INT = :X) AS ..." word is 2 when the first top-level "(" is
            // met; the matching ")" at depth 0 sets parametersClose, and any later list leaves
            // both positions alone.
            if (c == '(' && depth == 0 && word == 2 && parts.parametersOpen == s.npos)
                parts.parametersOpen = i;
            depth += c == '(' ? 1 : -1;
            if (c == ')' && depth == 0 && parts.parametersOpen != s.npos &&
                parts.parametersClose == s.npos)
                parts.parametersClose = i;
            ++i;
        } else if (isNameChar(c)) {
            size_t j = i;
            while (j < s.size() && isNameChar(s[j])) ++j;
            const std::string w = text::toUpperAscii(s.substr(i, j - i));
            // The first two words must be EXECUTE and BLOCK, in any case, or nothing is reported.
            if ((word == 0 && w != "EXECUTE") || (word == 1 && w != "BLOCK")) return {};
            // Words inside parentheses still advance word, but only an AS at depth 0 ends the
            // header.
            if (word >= 2 && depth == 0 && w == "AS") {
                parts.body = i;
                return parts;
            }
            ++word;
            i = j;
        } else {
            ++i;
        }
    }
    return {};
}

std::string replacePlaceholders(std::string_view s,
                                const std::function<std::string(const std::string&)>& replacement) {
    std::string out;
    out.reserve(s.size());
    // In an EXECUTE BLOCK, past the header, :NAME is one of the block's variables.
    const size_t body = executeBlockParts(s).body;
    for (size_t i = 0; i < s.size();) {
        char c = s[i];
        if (i == body) {
            out.append(s.substr(i));
            break;
        }
        if (c == '\'' || c == '"') {  // quoted literal or identifier, '' doubles the quote
            size_t j = i + 1;
            // Steps over each doubled quote: in 'it''s' the pair is skipped and the scan stops at
            // the final quote, while an unclosed literal runs to the end of the text.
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
            // Names are upper-cased, so :id and :ID are the same parameter.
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
        // Each placeholder becomes one "?" and adds its name, so names[k] belongs to the k-th
        // marker; a name used twice appears twice.
        return std::string("?");
    });
    return out;
}

}  // namespace quor::db
