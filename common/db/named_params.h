#pragma once
// Rewrites ":NAME" placeholders (outside quotes and comments) to "?" and lists the names in order.
#include <string>
#include <string_view>
#include <vector>

namespace quor::db {

struct PositionalSql {
    std::string sql;
    std::vector<std::string> names;  // upper-cased, one per "?", in order
};

PositionalSql toPositional(std::string_view sql);

}  // namespace quor::db
