/*
 * Joins a configured folder with a file name into a local path, refusing any folder that begins
 * with two backslashes.
 */
#include "config/agent_files.h"

#include "config/extra_controller.h"

namespace quor::agent {

bool isSharePath(std::string_view path) {
    return path.starts_with("\\\\");
}

std::filesystem::path combinePath(const std::string& folder, const std::string& name) {
    if (isSharePath(folder)) throw AgentError("Pasta de rede inacessível neste sistema: " + folder);
    return std::filesystem::path(folder) / name;
}

}  // namespace quor::agent
