// Fuzz target of the IBPT CSV reader: raw file bytes -> text decoding -> CSV parsing.
#include <cmath>

#include "fuzz_driver.h"
#include "reference_data/ibpt_table.h"
#include "text/encoding.h"

using quor::fuzz::fail;
using quor::release::IbptCsv;

std::vector<std::string> quor::fuzz::builtInSeeds() {
    return {"", "codigo;ex;tipo\n", "h\n01;;0;\"a\";1;2;3;4;;;;;\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto decoded = quor::fuzz::decodedText(data, size);
    if (!decoded) return 0;  // malformed UTF-16: reported as an unreadable file
    const std::string& text = *decoded;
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
    const IbptCsv lf = quor::release::parseIbptCsv(quor::fuzz::withLfLineEnds(text));
    if (lf.itens.size() != csv.itens.size() || lf.linhasIgnoradas != csv.linhasIgnoradas)
        fail("CR LF and LF read differently");
    return 0;
}
