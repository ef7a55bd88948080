#pragma once
// A Windows-style INI file. Keys and sections match case-insensitively, as the Windows profile
// functions do. Values are UTF-8 inside the program; the file is written in Windows-1252 when it
// was read that way (the suite's files), keeping other keys, sections and comments.
#include <filesystem>
#include <memory>
#include <string>

namespace quor::platform {

class IniFile {
public:
    // Loads the file when it exists; a missing file is an empty INI. Throws std::runtime_error
    // when the file exists but cannot be read.
    explicit IniFile(std::filesystem::path path);
    ~IniFile();
    IniFile(IniFile&&) noexcept;

    // A missing key reads as `fallback`.
    std::string read(const std::string& section, const std::string& key,
                     const std::string& fallback = {}) const;
    bool has(const std::string& section, const std::string& key) const;
    void write(const std::string& section, const std::string& key, const std::string& value);
    // Writes the file under a temporary name and renames it into place. Throws on failure.
    void save() const;

    // Convenience: one write and save, like WritePrivateProfileString.
    static void writeValue(const std::filesystem::path& path, const std::string& section,
                           const std::string& key, const std::string& value);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace quor::platform
