/*
 * Builds the text of an XDG desktop entry that starts an executable with the session, and writes
 * it into an autostart folder. The Exec value goes through three layers in a fixed order.
 * quoteArgument wraps the path in double quotes, doublePercent protects field codes, and
 * escapeString adds the string escapes that a reader undoes first. A reader that unescapes and
 * then unquotes therefore gets the path back.
 */
#include "ui/autostart.h"

#include <exception>
#include <system_error>

#include "platform/files.h"

namespace quor::agent::ui {
namespace {

// Inside a quoted argument these four are escaped with a backslash.
std::string quoteArgument(const std::string& argument) {
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// The escapes of a string value of a desktop entry.
std::string escapeString(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\r':
                escaped += "\\r";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// In Exec a '%' would start a field code.
std::string doublePercent(const std::string& text) {
    std::string doubled;
    for (char c : text) {
        doubled += c;
        // Example: "50%" becomes "50%%".
        if (c == '%') doubled += '%';
    }
    return doubled;
}

}  // namespace

std::string desktopExecValue(const std::filesystem::path& executable) {
    // Example: the path /a\b becomes "/a\\b" after quoting and "/a\\\\b" after the string escapes.
    // A reader removes the string escapes first and the quoting second, getting /a\b back.
    return escapeString(doublePercent(quoteArgument(executable.string())));
}

std::string autostartEntry(const std::filesystem::path& executable) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           escapeString(executable.stem().string()) +
           "\n"
           "Exec=" +
           desktopExecValue(executable) +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool registerAutostart(const std::filesystem::path& executable,
                       const std::filesystem::path& folder) {
    try {
        // Any failure thrown as a std::exception, whether from creating the folder or from
        // writing, ends in false instead of reaching the caller.
        std::filesystem::create_directories(folder);
        platform::writeFileAtomic(folder / (executable.stem().string() + ".desktop"),
                                  autostartEntry(executable));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace quor::agent::ui
