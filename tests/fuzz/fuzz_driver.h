#pragma once
// Fuzz targets of the file readers. Each target defines LLVMFuzzerTestOneInput (a libFuzzer entry
// point when built with -DQUOR_LIBFUZZER and clang -fsanitize=fuzzer) and its own small seeds;
// otherwise fuzz_driver.cpp's main() runs a seeded random loop that mutates the seeds and the
// files named on the command line (truncation, byte flips, inserted separators, quotes, line
// breaks and byte-order marks). Built with AddressSanitizer and UndefinedBehaviorSanitizer.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace quor::fuzz {

// The target's own seeds, besides the files named on the command line.
std::vector<std::string> builtInSeeds();

// Reports a broken invariant and aborts, so the loop stops at the input that broke it.
[[noreturn]] void fail(const char* what);

// A file's bytes as the readers decode them (byte-order mark, else Windows-1252); nullopt for
// malformed UTF-16, which the readers report as an unreadable file.
std::optional<std::string> decodedText(const uint8_t* data, size_t size);

// Every line end (CR LF, lone CR, LF) as a single LF.
std::string withLfLineEnds(const std::string& s);

}  // namespace quor::fuzz
