#pragma once
// The :NAME placeholders of a statement (outside quotes and comments): rewritten to "?" for
// binding, or to anything else a caller chooses. In an EXECUTE BLOCK only the header (up to the
// AS that begins its body) holds placeholders: a :NAME in the body is one of its variables.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quor::db {

struct PositionalSql {
    std::string sql;
    std::vector<std::string> names;  // upper-cased, one per "?", in order
};

// The parts of an EXECUTE BLOCK: its parameter list in parentheses (npos: none) and where its
// body begins (its AS; npos when the statement is no block).
struct ExecuteBlockParts {
    size_t parametersOpen = std::string_view::npos;
    size_t parametersClose = std::string_view::npos;
    size_t body = std::string_view::npos;
};
ExecuteBlockParts executeBlockParts(std::string_view sql);

// Rewrites ":NAME" placeholders to "?" and lists the names in order.
PositionalSql toPositional(std::string_view sql);

// The statement with each placeholder replaced by what `replacement` returns for its name
// (upper case); the rest of the text is kept as written.
std::string replacePlaceholders(std::string_view sql,
                                const std::function<std::string(const std::string&)>& replacement);

}  // namespace quor::db
