/*
 * Returns the source and build tree paths that QUOR_SOURCE_DIR and QUOR_BINARY_DIR give this file,
 * each built on first call.
 */
#include "support/build_paths.h"

namespace quor::test {

const std::filesystem::path& sourceDir() {
    static const std::filesystem::path dir = QUOR_SOURCE_DIR;
    return dir;
}

const std::filesystem::path& binaryDir() {
    static const std::filesystem::path dir = QUOR_BINARY_DIR;
    return dir;
}

}  // namespace quor::test
