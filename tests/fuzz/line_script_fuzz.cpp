// Fuzz target of the line-script reader: raw file bytes -> text decoding -> one statement a line
// -> accepted as a script or refused before anything runs.
#include "fuzz_driver.h"
#include "reference_data/script_text.h"
#include "text/encoding.h"
#include "text/lines.h"

using quor::fuzz::fail;

std::vector<std::string> quor::fuzz::builtInSeeds() {
    return {"",
            "INSERT INTO NCM_SH (CODIGO, DESCRICAO) VALUES ('01012100', 'Reprodutores');\r\n"
            "UPDATE PRODUTOS SET NCM = '01012100' WHERE NCM = '0101210';\r\n",
            "\xEF\xBB\xBFINSERT INTO T VALUES ('Ação');\n\nDELETE FROM T\r",
            std::string("\xFF\xFE"
                        "I\0N\0S\0\r\0\n\0",
                        12)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto decoded = quor::fuzz::decodedText(data, size);
    if (!decoded) return 0;  // malformed UTF-16: reported as an unreadable file
    const std::string& text = *decoded;
    if (!quor::text::isValidUtf8(text)) fail("decoded text is not valid UTF-8");
    const auto lines = quor::text::splitLines(text);
    // Lines carry no line break, and joined again they give the text back (its line ends as LF,
    // the last one dropped).
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find_first_of("\r\n") != std::string::npos) fail("a line holds a break");
        if (i > 0) joined += '\n';
        joined += lines[i];
    }
    std::string expected = quor::fuzz::withLfLineEnds(text);
    if (!expected.empty() && expected.back() == '\n') expected.pop_back();
    if (joined != expected) fail("the lines do not give the text back");
    // A script is refused exactly when it holds a NUL byte or no statement at all.
    const auto problema = quor::release::problemaDoScript(lines);
    const bool nul = text.find('\0') != std::string::npos;
    const bool statement = joined.find_first_not_of(" \t\n") != std::string::npos;
    if (problema.has_value() != (nul || !statement)) fail("script refused for the wrong reason");
    return 0;
}
