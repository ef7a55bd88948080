/*
 * Makes a unique folder from a mkdtemp pattern under the system temporary folder and removes it
 * with its contents on destruction, ignoring errors.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <stdexcept>

namespace quor::test {

TempDir::TempDir() {
    auto pattern = (std::filesystem::temp_directory_path() / "quor-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    // mkdtemp creates the folder owner-only; replacing with all permissions opens it to every
    // user.
    std::filesystem::permissions(path_, std::filesystem::perms::all,
                                 std::filesystem::perm_options::replace);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace quor::test
