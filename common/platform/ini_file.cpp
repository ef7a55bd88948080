#include "platform/ini_file.h"

#ifndef SI_NO_CONVERSION
#define SI_NO_CONVERSION
#endif
#include <SimpleIni.h>

#include <stdexcept>
#include <system_error>

#include "platform/files.h"
#include "text/encoding.h"

namespace fs = std::filesystem;

namespace quor::platform {
namespace {

// SimpleIni drops lines it cannot parse, loses comments after the last entry and misreads a
// "[section" line without "]". Before parsing, such lines become comments carrying kKept, and a
// last section kEnd collects the trailing comments; save() turns both back into the original.
constexpr std::string_view kKept = ";\x01";
constexpr std::string_view kEnd = "[\x01]";

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == s.npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool isMalformed(std::string_view line) {
    line = trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') return false;
    if (line[0] == '[') return line.find(']') == line.npos;
    const auto eq = line.find('=');
    return eq == line.npos || eq == 0;
}

template <typename Fn>
void forEachLine(std::string_view text, Fn&& fn) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        fn(text.substr(0, end));
        text = end == text.npos ? std::string_view{} : text.substr(end + 1);
    }
}

std::string protectForParsing(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 64);
    forEachLine(text, [&](std::string_view line) {
        if (isMalformed(line)) out += kKept;
        out += line;
        out += '\n';
    });
    out += kEnd;
    out += '\n';
    return out;
}

std::string restoreAfterSaving(std::string_view text, std::string_view newline) {
    std::string out;
    forEachLine(text, [&](std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line == kEnd) return;
        if (line.starts_with(kKept)) line.remove_prefix(kKept.size());
        out += line;
        out += newline;
    });
    while (out.ends_with(newline)) out.resize(out.size() - newline.size());
    if (!out.empty()) out += newline;
    return out;
}

bool hasNonAscii(std::string_view s) {
    for (unsigned char c : s) {
        if (c >= 0x80) return true;
    }
    return false;
}

// Text that would break the line structure of the file (or its markers) is refused.
void checkField(const char* what, std::string_view s, bool valid) {
    for (unsigned char c : s) valid = valid && c >= 0x20 && c != 0x7F;
    if (!valid) {
        throw std::invalid_argument("invalid INI " + std::string(what) + " '" + std::string(s) +
                                    "'");
    }
}

}  // namespace

struct IniFile::Impl {
    fs::path path;
    // CSimpleIniA matches names ignoring ASCII case (the packaged library is built for its own
    // comparers only). Multi-key so that a repeated key survives a save; reads see the first
    // one, as on Windows.
    CSimpleIniA ini{false, true, false};
    bool utf8 = false;  // else Windows-1252, like the suite's own files
    bool bom = false;
    bool crlf = true;

    void load() {
        std::string bytes = readFile(path);
        // Zero blocks left by a crash would end parsing early. They go before the byte-order
        // mark is looked for, so that what is saved reads back the same way; UTF-16 text holds
        // zero bytes, and without any "\xFF\xFE" are the Windows-1252 letters "ÿþ".
        const bool zeros = bytes.find('\0') != bytes.npos;
        std::erase(bytes, '\0');
        text::Bom fileBom = text::detectBom(bytes);
        if (fileBom == text::Bom::Utf16Le || fileBom == text::Bom::Utf16Be) {
            if (zeros) {
                throw std::runtime_error("Cannot read " + path.string() +
                                         ": UTF-16 INI files are not supported");
            }
            fileBom = text::Bom::None;
        }
        bom = fileBom == text::Bom::Utf8;
        if (bom) bytes.erase(0, 3);
        // Plain ASCII counts as Windows-1252: it is what the suite's programs will read.
        utf8 = bom || (hasNonAscii(bytes) && text::isValidUtf8(bytes));
        crlf = bytes.find('\n') == bytes.npos || bytes.find("\r\n") != bytes.npos;
        if (ini.LoadData(protectForParsing(text::lenientToUtf8(bytes))) < 0) {
            throw std::runtime_error("Cannot parse " + path.string());
        }
    }

    // Throws text::EncodingError when `s` cannot be stored in the file's encoding.
    void checkEncodable(const std::string& s) const {
        if (!utf8) {
            (void)text::utf8ToCp1252(s);
        } else if (!text::isValidUtf8(s)) {
            throw text::EncodingError("invalid UTF-8 text");
        }
    }

    std::string encode(const std::string& utf8Text) const {
        if (utf8) return (bom ? "\xEF\xBB\xBF" : "") + utf8Text;
        return text::utf8ToCp1252(utf8Text);
    }
};

IniFile::IniFile(fs::path path) : impl_(std::make_unique<Impl>()) {
    impl_->ini.SetSpaces(false);  // "key=value", as the Windows profile functions write
    impl_->path = std::move(path);
    std::error_code ec;
    const bool exists = fs::exists(impl_->path, ec);
    if (ec) throw std::system_error(ec, "Cannot read " + impl_->path.string());
    if (exists) impl_->load();
}

IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;

std::string IniFile::read(const std::string& section, const std::string& key,
                          const std::string& fallback) const {
    const char* value = impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    return value ? value : fallback;
}

bool IniFile::has(const std::string& section, const std::string& key) const {
    return impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr) != nullptr;
}

void IniFile::write(const std::string& section, const std::string& key, const std::string& value) {
    checkField("section", section, section.find(']') == section.npos);
    checkField("key", key,
               !key.empty() && key.find('=') == key.npos && key.find_first_of("[;#") != 0);
    checkField("value", value, true);
    for (const std::string* s : {&section, &key, &value}) {
        try {
            impl_->checkEncodable(*s);
        } catch (const text::EncodingError& e) {
            throw text::EncodingError("Cannot write [" + section + "] " + key + " to " +
                                      impl_->path.string() + ": " + e.what());
        }
    }
    // An existing key keeps its spelling (and place), as on Windows.
    std::string spelling = key;
    if (const auto* keys = impl_->ini.GetSection(section.c_str())) {
        auto it = keys->find(CSimpleIniA::Entry(key.c_str()));
        if (it != keys->end()) spelling = it->first.pItem;
    }
    if (impl_->ini.SetValue(section.c_str(), spelling.c_str(), value.c_str(), nullptr, true) < 0) {
        throw std::runtime_error("Out of memory writing " + impl_->path.string());
    }
}

void IniFile::save() const {
    std::string text;
    if (impl_->ini.Save(text, false) < 0) {
        throw std::runtime_error("Cannot format " + impl_->path.string());
    }
    const char* newline = impl_->crlf ? "\r\n" : "\n";
    std::string bytes = impl_->encode(restoreAfterSaving(text, newline));
    // A first line that starts with the bytes of a UTF-8 byte-order mark would read back as one.
    if (!impl_->bom && bytes.starts_with("\xEF\xBB\xBF")) bytes.insert(0, newline);
    writeFileAtomic(impl_->path, bytes);
}

void IniFile::writeValue(const fs::path& path, const std::string& section, const std::string& key,
                         const std::string& value) {
    IniFile ini(path);
    ini.write(section, key, value);
    ini.save();
}

}  // namespace quor::platform
