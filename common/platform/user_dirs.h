#pragma once
// Per-user folders: the XDG desktop and autostart folders on Linux.
#include <filesystem>

namespace quor::platform {

// XDG_DESKTOP_DIR from user-dirs.dirs, else $HOME/Desktop.
std::filesystem::path desktopDir();
// $XDG_CONFIG_HOME/autostart, else $HOME/.config/autostart.
std::filesystem::path autostartDir();

}  // namespace quor::platform
