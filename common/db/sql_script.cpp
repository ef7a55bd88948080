/*
 * Walks the script one character at a time, copying quoted strings and comments whole, so a
 * terminator inside them never ends a statement. When the current terminator is found, flush()
 * trims the gathered text and drops it if only comments and spaces remain. It then keeps the
 * statement with its leading comments or, for a SET TERM line, switches the terminator for the
 * text that follows.
 */
#include "db/sql_script.h"

#include <cctype>

namespace quor::db {
namespace {

std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

// Compares the upper-cased text against prefix as written, so prefix must already be upper case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// The statement without the comments and blank lines in front of it.
std::string_view withoutLeadingComments(std::string_view s) {
    for (;;) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
            s.remove_prefix(1);
        // A comment with no end takes the rest of the text, so the statement counts as empty.
        if (s.substr(0, 2) == "--") {
            auto nl = s.find('\n');
            s = nl == std::string_view::npos ? std::string_view{} : s.substr(nl + 1);
        } else if (s.substr(0, 2) == "/*") {
            auto end = s.find("*/");
            s = end == std::string_view::npos ? std::string_view{} : s.substr(end + 2);
        } else {
            return s;
        }
    }
}

}  // namespace

std::vector<std::string> splitSqlScript(std::string_view s) {
    std::vector<std::string> out;
    std::string term = ";";
    std::string current;
    auto flush = [&] {
        auto t = trim(current);
        current.clear();
        const auto body = withoutLeadingComments(t);
        if (body.empty()) return;
        if (startsWithNoCase(body, "SET TERM")) {
            // Example: "set term ^ ;" reaches here as "set term ^" once the ';' has ended it; the
            // rest after the first eight characters trims to "^", the new terminator.
            auto rest = trim(body.substr(8));
            // "SET TERM ^ ;" written under the old terminator: the new one is the first word.
            auto sp = rest.find_first_of(" \t\r\n");
            term = rest.substr(0, sp);
            return;
        }
        out.push_back(std::move(t));
    };
    for (size_t i = 0; i < s.size();) {
        char c = s[i];
        if (c == '\'' || c == '"') {
            size_t j = i + 1;
            while (j < s.size() && s[j] != c) ++j;
            // A quote with no closing partner runs to the end of the script.
            j = std::min(j + 1, s.size());
            current.append(s.substr(i, j - i));
            i = j;
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            size_t j = s.find('\n', i);
            j = j == std::string_view::npos ? s.size() : j;
            current.append(s.substr(i, j - i));
            i = j;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            size_t j = s.find("*/", i + 2);
            j = j == std::string_view::npos ? s.size() : j + 2;
            current.append(s.substr(i, j - i));
            i = j;
        } else if (s.substr(i, term.size()) == term) {
            flush();
            i += term.size();
        } else {
            current += c;
            ++i;
        }
    }
    // Keeps a last statement that has no terminator after it.
    flush();
    return out;
}

}  // namespace quor::db
