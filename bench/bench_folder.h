#pragma once
// Where a benchmark on the tests' server works: a folder given on its command line (created open
// to the server's user and kept), or a temporary one removed at the end.
#include <fmt/format.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <optional>

#include "support/temp_dir.h"

namespace quor::bench {

// Runs `run` in the folder and returns its result; an error is printed with how to start the
// tests' server, and gives 1.
inline int inFolder(const char* name, const std::optional<std::filesystem::path>& dir,
                    const std::function<int(const std::filesystem::path&)>& run) {
    namespace fs = std::filesystem;
    try {
        if (dir) {
            fs::create_directories(*dir);
            fs::permissions(*dir, fs::perms::all, fs::perm_options::replace);
            return run(*dir);
        }
        test::TempDir root;
        return run(root.path());
    } catch (const std::exception& e) {
        fmt::print(stderr,
                   "{}: {}\n(it needs the tests' server: scripts/firebird-server.sh start DIR && "
                   ". DIR/env.sh)\n",
                   name, e.what());
        return 1;
    }
}

}  // namespace quor::bench
