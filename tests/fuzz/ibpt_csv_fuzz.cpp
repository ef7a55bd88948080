// Fuzz target of the IBPT CSV reader: raw file bytes -> accepted table or refused whole.
#include <cmath>

#include "fuzz_driver.h"
#include "reference_data/ibpt_table.h"
#include "text/encoding.h"

using quor::fuzz::fail;
using quor::release::IbptCsv;
using quor::release::IbptCsvReader;
using quor::release::IbptItem;
using quor::release::IbptTableError;

std::vector<std::string> quor::fuzz::builtInSeeds() {
    return {"", "codigo;ex;tipo\n", "h;;;;;;;;;;;;\n01;;0;\"a\";1;2;3;4;;;;;\n",
            "h;;;;;;;;;;;;\r\n01;;0;\"a\";1;2;3;4;;;;;\r\n02;;1;b;1;2;3;4;;;;\r\n",
            std::string("h;;;;;;;;;;;;\n01;;0;\"a\0\";1;2;3;4;;;;;\n", 38)};
}

namespace {

// The items of the bytes read whole, or the reason they were refused.
struct Outcome {
    std::size_t items = 0;
    std::size_t ignored = 0;
    std::string refused;
};

Outcome read(std::string_view bytes, std::size_t chunk) {
    Outcome out;
    IbptCsvReader reader([&out](IbptItem&& item) {
        ++out.items;
        const int kind = static_cast<int>(item.Tabela);
        if (kind < 0 || kind > 2) fail("table kind out of range");
        for (double rate :
             {item.NacionalFederal, item.ImportadosFederal, item.Estadual, item.Municipal})
            if (!std::isfinite(rate)) fail("rate is not finite");
        if (!quor::text::isValidUtf8(item.Descricao) || !quor::text::isValidUtf8(item.Codigo))
            fail("field is not valid UTF-8");
        if (item.Descricao.find('\0') != std::string::npos) fail("a NUL byte was accepted");
    });
    try {
        for (std::size_t i = 0; i < bytes.size(); i += chunk) reader.feed(bytes.substr(i, chunk));
        reader.finish();
        out.ignored = reader.linhasIgnoradas();
    } catch (const IbptTableError& e) {
        out.refused = e.what();
        if (out.refused.rfind("linha ", 0) != 0 && out.refused != "arquivo vazio")
            fail("a refusal does not name its line");
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Outcome whole = read(bytes, bytes.size() + 1);
    // A file streamed in small pieces reads exactly as the whole file (lines, CR LF and the
    // byte-order mark split across pieces).
    for (std::size_t chunk : {1, 2, 7}) {
        const Outcome pieces = read(bytes, chunk);
        if (pieces.refused != whole.refused) fail("pieces refused differently");
        if (pieces.refused.empty() &&
            (pieces.items != whole.items || pieces.ignored != whole.ignored))
            fail("pieces read differently");
    }
    // A binary file is never taken for a table.
    if (whole.refused.empty() && bytes.find('\0') != std::string_view::npos)
        fail("a file with a NUL byte was accepted");
    // CR LF, CR and LF line ends read the same.
    const std::string lf = quor::fuzz::withLfLineEnds(std::string(bytes));
    const Outcome lfOutcome = read(lf, lf.size() + 1);
    if (lfOutcome.refused.empty() != whole.refused.empty() || lfOutcome.items != whole.items)
        fail("CR LF and LF read differently");
    return 0;
}
