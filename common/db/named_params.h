#pragma once
// The :NAME placeholders of a statement (outside quotes and comments): rewritten to "?" for
// binding, or to anything else a caller chooses.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quor::db {

struct PositionalSql {
    std::string sql;
    std::vector<std::string> names;  // upper-cased, one per "?", in order
};

// Rewrites ":NAME" placeholders to "?" and lists the names in order.
PositionalSql toPositional(std::string_view sql);

// The statement with each placeholder replaced by what `replacement` returns for its name
// (upper case); the rest of the text is kept as written.
std::string replacePlaceholders(std::string_view sql,
                                const std::function<std::string(const std::string&)>& replacement);

}  // namespace quor::db
