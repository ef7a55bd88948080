#pragma once
// A fresh folder under the system's temporary folder, removed with its contents at the end.
// World-writable, so that the database server's own user can create files in it.
#include <filesystem>

namespace quor::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }

private:
    std::filesystem::path path_;
};

}  // namespace quor::test
