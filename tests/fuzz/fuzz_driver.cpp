/*
 * Shared helpers of the fuzz targets, and a stand-alone driver that runs them when the build is
 * not for libFuzzer. fail reports a broken invariant and aborts; when the driver is running, it
 * first saves the input that runOne recorded in currentInput. decodedText and withLfLineEnds give
 * targets the reference forms of an input to compare against. main first runs every seed
 * unchanged, then a set count of mutated seeds drawn from a generator with a fixed seed, so the
 * same seeds and count replay the same run.
 */
#include "fuzz_driver.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "text/encoding.h"

namespace quor::fuzz {
namespace {
// Set by runOne before each call. It stays null under libFuzzer, so fail then writes no file.
const std::string* currentInput = nullptr;
}

void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    if (currentInput) {
        // The input that broke it, to replay (libFuzzer keeps its own).
        std::ofstream("fuzz-failure.bin", std::ios::binary) << *currentInput;
        std::fprintf(stderr, "input written to fuzz-failure.bin (%zu bytes)\n",
                     currentInput->size());
    }
    // Aborting, not returning, ends the whole run at the first broken invariant, before any later
    // input can overwrite the saved one.
    std::abort();
}

std::optional<std::string> decodedText(const uint8_t* data, size_t size) {
    try {
        return text::decodeFileText(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const text::EncodingError&) {
        // Only an EncodingError becomes nullopt; any other exception from decoding still escapes
        // to the target.
        return std::nullopt;
    }
}

std::string withLfLineEnds(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\r') {
            out += s[i];
            continue;
        }
        out += '\n';
        // A CR directly followed by LF is taken as one break: "a\r\nb" and "a\rb" both become
        // "a\nb", and "\r\r\n" becomes "\n\n".
        if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    }
    return out;
}

}  // namespace quor::fuzz

#ifndef QUOR_LIBFUZZER

namespace {

std::string mutate(std::string s, std::mt19937& rng) {
    static const std::string tokens[] = {";",        "\"",
                                         "\"\"",     "=",
                                         "[",        "]",
                                         "\r",       "\n",
                                         "\r\n",     "\x85",
                                         "\xC3\xA3", "\xFF\xFE",
                                         "\xFE\xFF", "\xEF\xBB\xBF",
                                         " ",        "\t",
                                         "1e999",    "nan",
                                         "-",        ".",
                                         ",",        std::string(1, '\0')};
    // Gives a value from 0 to n-1, and 0 when n is 0, so an empty string never causes a modulo by
    // zero.
    auto pick = [&](size_t n) { return n == 0 ? size_t{0} : size_t(rng() % n); };
    const int edits = 1 + int(rng() % 8);
    for (int e = 0; e < edits; ++e) {
        switch (rng() % 5) {
            case 0:
                // Truncates to a random length from 0 to the full size; choosing the full size
                // leaves the string unchanged.
                s.resize(pick(s.size() + 1));
                break;
            case 1:
                if (!s.empty()) s[pick(s.size())] = static_cast<char>(rng());
                break;
            case 2: {
                const auto& t = tokens[pick(std::size(tokens))];
                s.insert(pick(s.size() + 1), t);
                break;
            }
            case 3:
                // erase clamps the count at the string's end, so deleting up to 16 bytes near the
                // end is fine.
                if (!s.empty()) s.erase(pick(s.size()), 1 + pick(16));
                break;
            default: {
                const size_t from = pick(s.size() + 1);
                // Copies a slice of up to 199 bytes from anywhere in the string to another random
                // position; substr clamps slices that run past the end.
                s.insert(pick(s.size() + 1), s.substr(from, pick(200)));
            }
        }
    }
    return s;
}

void runOne(const std::string& input) {
    // Points at the caller's string, which outlives the target call, so fail can still write it
    // out.
    quor::fuzz::currentInput = &input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

}  // namespace

// Arguments: files to seed from; QUOR_FUZZ_ITERATIONS overrides the count.
int main(int argc, char** argv) {
    std::vector<std::string> seeds = quor::fuzz::builtInSeeds();
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::string whole((std::istreambuf_iterator<char>(in)), {});
        // An empty file and a file that cannot be opened both read as empty, and either one stops
        // the run with exit code 2.
        if (whole.empty()) {
            std::fprintf(stderr, "cannot read seed %s\n", argv[i]);
            return 2;
        }
        seeds.push_back(whole);
        seeds.push_back(whole.substr(0, 8192));  // small slices mutate faster
    }
    const char* env = std::getenv("QUOR_FUZZ_ITERATIONS");
    // atol gives 0 for text that is not a number, and then only the seeds run.
    const long iterations = env ? std::atol(env) : 5000;
    std::mt19937 rng(20260412);
    for (const auto& s : seeds) runOne(s);
    for (long i = 0; i < iterations; ++i) {
        // Mostly small slices; a whole file now and then.
        const std::string& seed = seeds[rng() % seeds.size()];
        const bool whole = rng() % 1000 == 0;
        runOne(mutate(whole ? seed : seed.substr(0, 8192), rng));
    }
    // Any failure aborts before this line, so every input counted here passed.
    std::printf("%ld passed, 0 failed\n", iterations + static_cast<long>(seeds.size()));
    return 0;
}

#endif
