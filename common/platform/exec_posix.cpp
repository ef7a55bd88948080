/*
 * Builds a null-terminated argv whose first entry is the program's path, then replaces the process
 * with execv. Returning at all means execv failed.
 */
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/exec.h"

namespace quor::platform {

std::string execProgram(const std::filesystem::path& program,
                        const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    // errno still holds execv's reason here.
    return std::strerror(errno);
}

}  // namespace quor::platform
