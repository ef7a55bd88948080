#pragma once
// The suite's base schema that the updater's steps start from (a database of build 9100).
#include <string>

namespace quor::sample {

// An isql-style script (statements end with ';'; SET TERM for bodies).
std::string baseSchemaScript();

}  // namespace quor::sample
