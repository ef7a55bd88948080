#pragma once
// Handing the process over to another program.
#include <filesystem>
#include <string>
#include <vector>

namespace quor::platform {

// Replaces this process by `program` with `arguments` (argv[0] is the program's path). Returns
// only when it failed, with the system's reason.
std::string execProgram(const std::filesystem::path& program,
                        const std::vector<std::string>& arguments);

}  // namespace quor::platform
