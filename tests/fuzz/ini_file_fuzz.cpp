// Fuzz target of the INI reader and writer: any file loads or is refused with a clear error, and
// writing one key keeps every other key's value.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "fuzz_driver.h"
#include "platform/ini_file.h"

using quor::fuzz::fail;
using quor::platform::IniFile;
namespace fs = std::filesystem;

std::vector<std::string> quor::fuzz::builtInSeeds() {
    return {"",
            "[BANCODEDADOS]\r\nIP_SERVIDOR=127.0.0.1\r\nPATH=C:\\Quor\\Dados\\Quor.FDB\r\n"
            "PORTA=3050\r\n; comment\r\n[PESQUISA]\r\nPESQUISA_PARTE=S\r\n",
            "\xEF\xBB\xBF[CONFIG]\nPASTA=Gest\xC3\xA3o\nkey without value\n[broken\n",
            "[RETOMADA]\nBANCO=/dados/Quor.FDB\nBUILD=9100\nGATE=7\nGATE=8\n",
            "[A]\nk=v\n[a]\nK=w\n=x\n;last\n"};
}

namespace {

const fs::path& scratchFile() {
    static const fs::path file = [] {
        std::string dir = (fs::temp_directory_path() / "ini_fuzz_XXXXXX").string();
        if (!mkdtemp(dir.data())) fail("cannot create a scratch folder");
        return fs::path(dir) / "Conexao.ini";
    }();
    return file;
}

std::string trimmed(std::string s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Section and key names as a reader of the text would see them.
std::vector<std::pair<std::string, std::string>> namesIn(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> names;
    std::string section;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.starts_with('[') && line.find(']') != std::string::npos)
            section = trimmed(line.substr(1, line.find(']') - 1));
        else if (const auto eq = line.find('='); eq != std::string::npos && eq > 0)
            names.emplace_back(section, trimmed(line.substr(0, eq)));
    }
    return names;
}

// The suite's section and key names and the values compared are plain ASCII: other bytes may
// read differently once a save has tidied a malformed line (a Windows-1252 file whose only
// non-UTF-8 bytes follow a section's "]" reads as UTF-8 afterwards).
bool plainAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path& file = scratchFile();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    std::vector<std::pair<std::pair<std::string, std::string>, std::string>> before;
    try {
        IniFile ini(file);
        for (const auto& name : namesIn(bytes)) {
            const std::string value = ini.read(name.first, name.second, "\x01missing");
            if (plainAscii(name.first) && plainAscii(name.second) && plainAscii(value))
                before.push_back({name, value});
        }
        ini.write("RETOMADA", "GATE", "42");
        ini.save();
    } catch (const std::runtime_error&) {
        return 0;  // refused with an error that names the file
    }
    const IniFile again(file);
    if (again.read("RETOMADA", "GATE") != "42") fail("the written key does not read back");
    for (const auto& [name, value] : before) {
        if (sameName(name.first, "RETOMADA") && sameName(name.second, "GATE")) continue;
        if (again.read(name.first, name.second, "\x01missing") != value) {
            const std::string what = "writing one key changed another: [" + name.first + "] " +
                                     name.second + " was '" + value + "', now '" +
                                     again.read(name.first, name.second, "\x01missing") + "'";
            fail(what.c_str());
        }
    }
    return 0;
}
