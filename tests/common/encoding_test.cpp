// Conversions between UTF-8 and the Windows-1252 bytes of the suite's files and columns.
#include "text/encoding.h"

#include <gtest/gtest.h>

namespace quor::text {
namespace {

TEST(Encoding, Cp1252RoundTripsEveryDefinedByte) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
            all += static_cast<char>(b);
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
    EXPECT_EQ(cp1252ToUtf8("\x85\x80\xC7\xC3"), "…€ÇÃ");  // 0x85 is an ellipsis, not a line break
}

TEST(Encoding, CharactersOutsideCp1252AreRefused) {
    EXPECT_THROW(utf8ToCp1252("日本"), EncodingError);
    EXPECT_THROW(utf8ToCp1252("\xC3"), EncodingError);  // truncated sequence
}

TEST(Encoding, LenientDecodingKeepsUtf8AndReadsTheRestAsCp1252) {
    EXPECT_EQ(lenientToUtf8("SÃO"), "SÃO");
    EXPECT_EQ(lenientToUtf8("S\xC3O"), "SÃO");
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));  // a lone surrogate
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));      // an overlong slash
}

TEST(Encoding, ByteOrderMarkSelectsTheFileEncoding) {
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"A\xC7\xC3O", "AÇÃO"},  // no mark: Windows-1252
        {"\xEF\xBB\xBF"
         "AÇÃO",
         "AÇÃO"},  // UTF-8
        {std::string("\xFF\xFE"
                     "A\0\xC7\0",
                     6),
         "AÇ"},                                             // UTF-16 LE
        {std::string("\xFE\xFF\0A\0\xC7", 6), "AÇ"},        // UTF-16 BE
        {std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "😀"},  // surrogate pair
    };
    for (const auto& c : cases) EXPECT_EQ(decodeFileText(c.bytes), c.text);
    EXPECT_THROW(decodeFileText(std::string("\xFF\xFE"
                                            "A",
                                            3)),
                 EncodingError);
    EXPECT_THROW(decodeFileText(std::string("\xFF\xFE\x3D\xD8", 4)), EncodingError);
}

TEST(Encoding, UpperCasingKeepsAccentsAndBytes) {
    EXPECT_EQ(toUpperAscii("c:\\tavik\\quor.fdb"), "C:\\TAVIK\\QUOR.FDB");
    EXPECT_EQ(toUpperLatin("ação"), "AÇÃO");
    EXPECT_EQ(toUpperLatin("a\xE7"
                           "b"),
              "A\xE7"
              "B");  // not UTF-8: the byte stays
}

}  // namespace
}  // namespace quor::text
