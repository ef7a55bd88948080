/*
 * Makes one value fit on a single log line by writing each control byte as a visible escape and
 * copying every other byte unchanged.
 */
#include "text/escape.h"

#include <fmt/format.h>

namespace quor::text {

std::string escapeControl(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        // The unsigned byte lets UTF-8 bytes of 0x80 and above pass through, because only bytes
        // below 0x20 and 0x7F are escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (byte < 0x20 || byte == 0x7f)
            out += fmt::format("\\x{:02X}", byte);
        else
            out += c;
    }
    return out;
}

}  // namespace quor::text
