#pragma once
// Whether a folder is an unpacked release at all, before an update stops or writes anything.
#include <string>

namespace quor::release {

// True when `origem` (ending with a separator) holds one of the suite's programs (under its
// Windows or its Linux name) or one of the release's line scripts.
bool pastaTemRelease(const std::string& origem);

}  // namespace quor::release
