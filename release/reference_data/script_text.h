#pragma once
// Whether the lines of a line script are a script at all, before anything is cleared or run.
#include <optional>
#include <string>
#include <vector>

namespace quor::release {

// Why these lines are not a script: a NUL byte (a binary file, or UTF-16 without its byte-order
// mark) names its 1-based line; no statement at all (no line, or blank lines only) is an empty
// script. nullopt for a script. Other control bytes are text here (escaped where logged).
std::optional<std::string> problemaDoScript(const std::vector<std::string>& lines);

}  // namespace quor::release
