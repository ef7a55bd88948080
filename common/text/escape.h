#pragma once
// Values from files and databases as a log line may hold them.
#include <string>
#include <string_view>

namespace quor::text {

// CR, LF and tab written as \r \n \t, other control characters (below 0x20, and 0x7F) as \xHH,
// so a value can never start a line of its own nor move the terminal's cursor.
std::string escapeControl(std::string_view value);

}  // namespace quor::text
