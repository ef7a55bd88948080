#pragma once
// Text split into lines the way the suite's text files are read.
#include <string>
#include <string_view>
#include <vector>

namespace quor::text {

// Splits text at CR LF, LF or a lone CR. A line break at the very end ends the last line and
// starts no new one; "" gives no lines.
std::vector<std::string> splitLines(std::string_view text);

}  // namespace quor::text
