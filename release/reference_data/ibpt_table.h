#pragma once
// The IBPT table reader: one state's CSV file as IBPT publishes it. The first line is a header;
// every other line holds 13 fields separated by ';' (a field may be enclosed in double quotes,
// "" inside quotes is one quote), trimmed. Lines without exactly 13 fields, with an empty or
// unknown table kind, are skipped and counted. A rate that is not a plain decimal number
// ("13.45", "-1", "0,5") reads as 0.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quor::release {

enum class TabelaIbpt { NCM = 0, NBS = 1, LC116 = 2 };

struct IbptItem {
    std::string Codigo;
    std::string Excecao;
    TabelaIbpt Tabela = TabelaIbpt::NCM;
    std::string Descricao;
    double NacionalFederal = 0;
    double ImportadosFederal = 0;
    double Estadual = 0;
    double Municipal = 0;
};

struct IbptCsv {
    std::vector<IbptItem> itens;
    std::size_t linhasIgnoradas = 0;  // lines after the header that were not items
};

// Parses the text of an IBPT CSV file (already UTF-8). Never throws on malformed input.
IbptCsv parseIbptCsv(std::string_view text);

// The fields of one line: split at ';' outside double quotes, unquoted, trimmed.
std::vector<std::string> splitIbptFields(std::string_view line);

// The value of a plain decimal number (optional sign, digits, '.' or ',' and digits); 0 for
// anything else (empty, letters, exponents, "nan", several separators).
double rateOrZero(std::string_view field);

class IbptTable {
public:
    // Replaces the items with the file's. True when at least one item was read. Throws
    // ScriptFileError (line_script.h) when the file cannot be read.
    bool AbrirTabela(const std::string& path);
    const std::vector<IbptItem>& Itens() const { return csv_.itens; }
    std::size_t LinhasIgnoradas() const { return csv_.linhasIgnoradas; }

private:
    IbptCsv csv_;
};

}  // namespace quor::release
