/*
 * Scans the lines once. It returns at the first line holding a NUL byte, and otherwise notes
 * whether any line has a character other than space or tab.
 */
#include "reference_data/script_text.h"

namespace quor::release {

std::optional<std::string> problemaDoScript(const std::vector<std::string>& lines) {
    bool statement = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find('\0') != std::string::npos)
            return "linha " + std::to_string(i + 1) + ": byte nulo, o arquivo não é texto";
        if (lines[i].find_first_not_of(" \t") != std::string::npos) statement = true;
    }
    // Checked only after the scan, so a NUL on any line takes precedence over an empty script.
    if (!statement) return "nenhum comando (arquivo vazio)";
    return std::nullopt;
}

}  // namespace quor::release
