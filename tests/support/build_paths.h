#pragma once

#include <filesystem>

namespace quor::test {

// The source tree (test data, scripts) and the build tree (the built programs) of this build. Kept
// out of every other object's compile line, so a clone in another folder still hits the compiler
// cache for them.
const std::filesystem::path& sourceDir();
const std::filesystem::path& binaryDir();

}  // namespace quor::test
