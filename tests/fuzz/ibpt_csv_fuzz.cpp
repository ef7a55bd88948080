// Fuzz target of the IBPT CSV reader: raw file bytes -> text decoding -> CSV parsing. Built with
// AddressSanitizer and UndefinedBehaviorSanitizer. With -DQUOR_LIBFUZZER it is a libFuzzer
// entry point (clang -fsanitize=fuzzer); otherwise main() runs a seeded random loop that
// mutates real IBPT tables (truncation, byte flips, inserted separators, quotes and line
// breaks) and checks the reader's invariants on each input.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "reference_data/ibpt_table.h"
#include "text/encoding.h"

using quor::release::IbptCsv;
using quor::release::TabelaIbpt;

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// Every line end (CR LF, lone CR, LF) as a single LF.
std::string withLfLineEnds(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\r') {
            out += s[i];
            continue;
        }
        out += '\n';
        if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    }
    return out;
}

void checkOne(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string text;
    try {
        text = quor::text::decodeFileText(bytes);
    } catch (const quor::text::EncodingError&) {
        return;  // malformed UTF-16: the reader reports the file as unreadable
    }
    const IbptCsv csv = quor::release::parseIbptCsv(text);
    for (const auto& item : csv.itens) {
        const int kind = static_cast<int>(item.Tabela);
        if (kind < 0 || kind > 2) fail("table kind out of range");
        for (double rate :
             {item.NacionalFederal, item.ImportadosFederal, item.Estadual, item.Municipal})
            if (!std::isfinite(rate)) fail("rate is not finite");
        if (!quor::text::isValidUtf8(item.Descricao) || !quor::text::isValidUtf8(item.Codigo))
            fail("field is not valid UTF-8");
    }
    // CR LF, CR and LF line ends read the same.
    const IbptCsv lf = quor::release::parseIbptCsv(withLfLineEnds(text));
    if (lf.itens.size() != csv.itens.size() || lf.linhasIgnoradas != csv.linhasIgnoradas)
        fail("CR LF and LF read differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkOne(data, size);
    return 0;
}

#ifndef QUOR_LIBFUZZER

namespace {

std::string mutate(std::string s, std::mt19937& rng) {
    static const std::string tokens[] = {";",
                                         "\"",
                                         "\"\"",
                                         "\r",
                                         "\n",
                                         "\r\n",
                                         "\x85",
                                         "\xFF\xFE",
                                         "\xEF\xBB\xBF",
                                         " ",
                                         "1e999",
                                         "nan",
                                         "-",
                                         ".",
                                         ",",
                                         std::string(1, '\0')};
    auto pick = [&](size_t n) { return n == 0 ? size_t{0} : size_t(rng() % n); };
    const int edits = 1 + int(rng() % 8);
    for (int e = 0; e < edits; ++e) {
        switch (rng() % 5) {
            case 0:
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
                if (!s.empty()) s.erase(pick(s.size()), 1 + pick(16));
                break;
            default: {
                const size_t from = pick(s.size() + 1);
                s.insert(pick(s.size() + 1), s.substr(from, pick(200)));
            }
        }
    }
    return s;
}

}  // namespace

// Arguments: the IBPT files to seed from; QUOR_FUZZ_ITERATIONS overrides the count.
int main(int argc, char** argv) {
    std::vector<std::string> seeds = {"", "codigo;ex;tipo\n", "h\n01;;0;\"a\";1;2;3;4;;;;;\n"};
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::string whole((std::istreambuf_iterator<char>(in)), {});
        if (whole.empty()) {
            std::fprintf(stderr, "cannot read seed %s\n", argv[i]);
            return 2;
        }
        seeds.push_back(whole);
        seeds.push_back(whole.substr(0, 8192));  // small slices mutate faster
    }
    const char* env = std::getenv("QUOR_FUZZ_ITERATIONS");
    const long iterations = env ? std::atol(env) : 5000;
    std::mt19937 rng(20260412);
    for (const auto& s : seeds) checkOne(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    for (long i = 0; i < iterations; ++i) {
        // Mostly small slices; a whole file now and then.
        const std::string& seed = seeds[rng() % seeds.size()];
        const bool whole = rng() % 1000 == 0;
        const std::string input = mutate(whole ? seed : seed.substr(0, 8192), rng);
        checkOne(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
    std::printf("%ld passed, 0 failed\n", iterations + static_cast<long>(seeds.size()));
    return 0;
}

#endif
