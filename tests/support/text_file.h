#pragma once
// Reading back what a program wrote.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace quor::test {

// The whole file as bytes; "" when it cannot be read.
inline std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// How often `what` occurs in `text`, overlapping occurrences included.
inline long long occurrences(const std::string& text, const std::string& what) {
    long long n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace quor::test
