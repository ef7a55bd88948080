#pragma once
// File-system helpers of the agent. The configuration gives a remote server's database folder as
// a Windows share path ("\\SERVIDOR\TAVIK\QUOR\"); this system cannot reach such a path, so it is
// turned into an error here instead of becoming an oddly named local folder.
#include <filesystem>
#include <string>
#include <string_view>

namespace quor::agent {

bool isSharePath(std::string_view path);
// `folder` joined with `name`, as a local path. Throws AgentError for a share path.
std::filesystem::path combinePath(const std::string& folder, const std::string& name);

}  // namespace quor::agent
