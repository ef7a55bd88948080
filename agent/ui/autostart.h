#pragma once
// Starting the agent with the user's session: an XDG autostart entry named after the executable
// (Cofrex.desktop) whose command is the executable's full path. Written at every start, so an
// executable that moved updates its entry.
#include <filesystem>
#include <string>

namespace quor::agent::ui {

// The Exec= value that runs `executable` without arguments: the path quoted as the desktop entry
// format requires (reserved characters escaped inside double quotes, '%' doubled, then the
// string escapes of the value itself).
std::string desktopExecValue(const std::filesystem::path& executable);
// The whole entry.
std::string autostartEntry(const std::filesystem::path& executable);
// Writes <folder>/<executable's name without extension>.desktop, creating the folder when missing.
// Returns false when it cannot be written; the agent goes on without it.
bool registerAutostart(const std::filesystem::path& executable,
                       const std::filesystem::path& folder);

}  // namespace quor::agent::ui
