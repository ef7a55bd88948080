/*
 * Converts text between UTF-8 and Windows-1252, and decodes file bytes by their byte-order mark.
 * decodeOne checks and reads one UTF-8 sequence, and appendUtf8 writes one code point. The
 * converters, the validity check and the Latin upper-casing all walk their input with these two.
 * kHigh supplies the 0x80..0x9F range, where Windows-1252 differs from Latin-1. Bytes 0xA0..0xFF
 * map to the code point of the same value in both directions.
 */
#include "text/encoding.h"

#include <array>
#include <cstdint>

namespace quor::text {
namespace {

// Code points of bytes 0x80..0x9F in Windows-1252; 0 marks the five undefined bytes.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Callers pass only code points up to 0x10FFFF. For example, é (U+00E9) becomes 0xC3 (0xC0 | 0xE9
// >> 6) followed by 0xA9 (0x80 | 0x29).
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at s[i]; returns its length or 0 when malformed.
size_t decodeOne(std::string_view s, size_t i, char32_t& cp) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    size_t len;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // The whole sequence must fit in the view before any continuation byte is read, so a lead byte
    // at the end is reported as malformed.
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // kMin is indexed by length and rejects overlong forms. For example, C0 80 decodes to 0 with
    // length 2, which is below 0x80, so it is refused. Values past U+10FFFF and UTF-16 surrogates
    // are also refused.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

std::string cp1252ToUtf8(std::string_view in) {
    std::string out;
    // The extra eighth is a guess at how much multi-byte growth to expect; bytes from 0x80 up take
    // two or three bytes each.
    out.reserve(in.size() + in.size() / 8);
    for (unsigned char c : in) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0xA0) {
            char32_t cp = kHigh[c - 0x80];
            // An undefined byte falls back to its own value, so 0x81 becomes U+0081, and
            // utf8ToCp1252 can turn it back.
            appendUtf8(out, cp ? cp : c);
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

std::string utf8ToCp1252(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size();) {
        char32_t cp;
        size_t len = decodeOne(in, i, cp);
        // Malformed input throws instead of being copied, so the output is made only from decoded
        // characters.
        if (len == 0) throw EncodingError("invalid UTF-8 text");
        i += len;
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        bool found = false;
        for (size_t k = 0; k < kHigh.size(); ++k) {
            // A zero slot matches the C1 control of the same value, which makes undefined bytes
            // round-trip through cp1252ToUtf8.
            if ((kHigh[k] && kHigh[k] == cp) || (!kHigh[k] && cp == 0x80 + k)) {
                out += static_cast<char>(0x80 + k);
                found = true;
                break;
            }
        }
        if (!found) {
            std::string ch;
            appendUtf8(ch, cp);
            throw EncodingError("character '" + ch + "' cannot be written in Windows-1252");
        }
    }
    return out;
}

bool isValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        size_t len = decodeOne(s, i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string lenientToUtf8(std::string_view bytes) {
    // A lone Windows-1252 é (0xE9) looks like the lead of a three-byte sequence that runs past the
    // end. The text is then invalid UTF-8 and gets recoded.
    return isValidUtf8(bytes) ? std::string(bytes) : cp1252ToUtf8(bytes);
}

Bom detectBom(std::string_view b) {
    if (b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF") return Bom::Utf8;
    if (b.size() >= 2 && b.substr(0, 2) == "\xFF\xFE") return Bom::Utf16Le;
    if (b.size() >= 2 && b.substr(0, 2) == "\xFE\xFF") return Bom::Utf16Be;
    return Bom::None;
}

std::string decodeFileText(std::string_view b) {
    switch (detectBom(b)) {
        case Bom::Utf8: {
            auto body = b.substr(3);
            if (!isValidUtf8(body)) throw EncodingError("file marked UTF-8 holds invalid UTF-8");
            return std::string(body);
        }
        case Bom::Utf16Le:
        case Bom::Utf16Be: {
            // The two UTF-16 cases share one body, so the mark is checked again to choose the byte
            // order.
            const bool le = detectBom(b) == Bom::Utf16Le;
            auto body = b.substr(2);
            if (body.size() % 2) throw EncodingError("UTF-16 file with an odd number of bytes");
            std::string out;
            auto unit = [&](size_t k) -> char32_t {
                auto lo = static_cast<unsigned char>(body[k + (le ? 0 : 1)]);
                auto hi = static_cast<unsigned char>(body[k + (le ? 1 : 0)]);
                // The unit is built from two bytes. For example, the little-endian bytes 41 00
                // give 0x0041.
                return static_cast<char32_t>(hi << 8 | lo);
            };
            for (size_t k = 0; k < body.size(); k += 2) {
                char32_t u = unit(k);
                if (u >= 0xD800 && u <= 0xDBFF) {
                    // A high surrogate needs a following unit. A two-byte body holding only D83D
                    // has k + 2 == 2, so it throws.
                    if (k + 2 >= body.size())
                        throw EncodingError("truncated UTF-16 surrogate pair");
                    char32_t v = unit(k + 2);
                    if (v < 0xDC00 || v > 0xDFFF) throw EncodingError("malformed UTF-16 text");
                    // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
                    u = 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00);
                    k += 2;
                } else if (u >= 0xDC00 && u <= 0xDFFF) {
                    throw EncodingError("malformed UTF-16 text");
                }
                appendUtf8(out, u);
            }
            return out;
        }
        case Bom::None:
            break;
    }
    // Without a mark, the bytes are always read as Windows-1252, even when they happen to be valid
    // UTF-8; this differs from lenientToUtf8.
    return cp1252ToUtf8(b);
}

std::string toUpperAscii(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string toUpperLatin(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        size_t len = decodeOne(s, i, cp);
        // Invalid bytes pass through, so input that is not UTF-8 gives output that is not UTF-8
        // either.
        if (len == 0) {  // not UTF-8: copy the byte unchanged
            out += s[i++];
            continue;
        }
        i += len;
        // Latin-1 small letters sit 32 above their capitals: ã U+00E3 becomes U+00C3. The ÷ sign
        // U+00F7 is skipped, and ÿ U+00FF lies outside the range.
        if (cp >= 'a' && cp <= 'z')
            cp -= 32;
        else if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)
            cp -= 32;
        appendUtf8(out, cp);
    }
    return out;
}

}  // namespace quor::text
