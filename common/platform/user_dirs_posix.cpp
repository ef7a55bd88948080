#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/user_dirs.h"

namespace fs = std::filesystem;

namespace quor::platform {
namespace {

fs::path homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // A service may run without HOME; the password database still knows.
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        return found->pw_dir;
    }
    return "/";
}

fs::path configHome() {
    // Relative values are to be ignored, as the XDG base directory rules say.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return config;
    return homeDir() / ".config";
}

std::string_view skipBlanks(std::string_view s) {
    while (!s.empty() && (s[0] == ' ' || s[0] == '\t')) s.remove_prefix(1);
    return s;
}

// One line of user-dirs.dirs, read as xdg-user-dirs reads it: NAME="$HOME/rel" or
// NAME="/abs", with backslash escapes inside the quotes.
std::optional<fs::path> parseUserDir(std::string_view line, std::string_view name,
                                     const fs::path& home) {
    line = skipBlanks(line);
    if (!line.starts_with(name)) return {};
    line = skipBlanks(line.substr(name.size()));
    if (!line.starts_with('=')) return {};
    line = skipBlanks(line.substr(1));
    if (!line.starts_with('"')) return {};
    line.remove_prefix(1);
    const bool relative = line.starts_with("$HOME/");
    if (relative)
        line.remove_prefix(6);
    else if (!line.starts_with('/'))
        return {};
    std::string value;
    for (size_t i = 0; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        value += line[i];
    }
    if (!relative) return fs::path(value);
    return value.empty() ? home : home / value;
}

}  // namespace

fs::path desktopDir() {
    const fs::path home = homeDir();
    std::optional<fs::path> desktop;
    std::ifstream in(configHome() / "user-dirs.dirs");
    for (std::string line; std::getline(in, line);) {
        // The last definition wins, as in xdg-user-dirs.
        if (auto dir = parseUserDir(line, "XDG_DESKTOP_DIR", home)) desktop = std::move(dir);
    }
    return desktop.value_or(home / "Desktop");
}

fs::path autostartDir() {
    return configHome() / "autostart";
}

}  // namespace quor::platform
