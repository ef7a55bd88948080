#pragma once
// Splits an isql-style script into statements: ';' ends a statement, "SET TERM x ;" changes the
// terminator for procedure and trigger bodies; "--" and "/* */" comments outside quotes are kept
// inside statements but do not end them. Used for schema scripts that the project ships.
#include <string>
#include <string_view>
#include <vector>

namespace quor::db {

std::vector<std::string> splitSqlScript(std::string_view script);

}  // namespace quor::db
