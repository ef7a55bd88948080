#pragma once
// Conversions between the program's internal UTF-8 text and the Windows-1252 bytes that the
// suite's files and NONE-character-set columns hold.
#include <stdexcept>
#include <string>
#include <string_view>

namespace quor::text {

struct EncodingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// UTF-8 -> Windows-1252. Throws EncodingError for a character Windows-1252 cannot hold.
std::string utf8ToCp1252(std::string_view utf8);
// Windows-1252 -> UTF-8. Never fails (the five undefined bytes map to U+0081 etc. as C1 controls).
std::string cp1252ToUtf8(std::string_view cp1252);
bool isValidUtf8(std::string_view bytes);
// Valid UTF-8 stays as it is; anything else is read as Windows-1252.
std::string lenientToUtf8(std::string_view bytes);

enum class Bom { None, Utf8, Utf16Le, Utf16Be };
Bom detectBom(std::string_view bytes);
// File contents -> UTF-8: a byte-order mark selects the encoding, otherwise Windows-1252.
// Throws EncodingError on malformed UTF-16.
std::string decodeFileText(std::string_view bytes);

std::string toUpperAscii(std::string_view s);
// Upper-cases ASCII and the Latin-1 letters (ç -> Ç, ã -> Ã) of a UTF-8 string.
std::string toUpperLatin(std::string_view utf8);

}  // namespace quor::text
