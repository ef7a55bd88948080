#pragma once
// The IBPT table reader: one state's CSV file as IBPT publishes it. The first line is a header;
// every other line holds 13 fields separated by ';' (a field may be enclosed in double quotes,
// "" inside quotes is one quote), trimmed. A file is accepted only when it is such a table:
// a header or a record with another field count, a control byte (a binary file), a line over
// 64 KiB, an unknown table kind, UTF-16 text or no line at all refuse the whole file, naming
// the line. Blank lines and records with an empty table kind are skipped and counted. A rate
// that is not a plain decimal number ("13.45", "-1", "0,5") reads as 0. Text is Windows-1252,
// or UTF-8 after a byte-order mark.
#include <cstddef>
#include <functional>
#include <stdexcept>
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

// Why a file is not an IBPT table: "linha 3: 12 campo(s), esperados 13".
struct IbptTableError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads an IBPT CSV file as its bytes arrive, holding one line at a time, and hands over each
// item in file order.
class IbptCsvReader {
public:
    static constexpr std::size_t kMaiorLinha = 64 * 1024;
    using OnItem = std::function<void(IbptItem&&)>;

    explicit IbptCsvReader(OnItem onItem);
    // The next bytes of the file. Throws IbptTableError at the first line that makes the file
    // not a table (items before it were handed over already).
    void feed(std::string_view bytes);
    // The end of the file. Throws IbptTableError (an empty file, a bad last line).
    void finish();
    std::size_t linhas() const { return linhas_; }
    std::size_t linhasIgnoradas() const { return ignoradas_; }

private:
    std::string_view startText();
    void endLine();
    [[noreturn]] static void fail(std::size_t numero, const std::string& reason);

    OnItem onItem_;
    std::string head_;  // the first bytes, until the byte-order mark is known
    bool encodingKnown_ = false;
    bool utf8_ = false;
    bool skipLf_ = false;  // a CR ended the last line: a LF right after it belongs to it
    std::string line_;
    std::size_t linhas_ = 0;
    std::size_t ignoradas_ = 0;
};

// A whole file's bytes at once. Throws IbptTableError.
IbptCsv parseIbptCsv(std::string_view bytes);

// The fields of one line: split at ';' outside double quotes, unquoted, trimmed.
std::vector<std::string> splitIbptFields(std::string_view line);

// The value of a plain decimal number (optional sign, digits, '.' or ',' and digits); 0 for
// anything else (empty, letters, exponents, "nan", several separators).
double rateOrZero(std::string_view field);

struct LeituraIbpt {
    std::size_t linhas = 0;
    std::size_t ignoradas = 0;
};
// Streams the file at `path` through an IbptCsvReader. Throws ScriptFileError (line_script.h)
// naming the file when it cannot be read or is not a table (not a regular file included:
// refused at once, never waited on).
LeituraIbpt lerTabelaIbpt(const std::string& path, const IbptCsvReader::OnItem& onItem);

class IbptTable {
public:
    // Replaces the items with the file's. True when at least one item was read. Throws
    // ScriptFileError (line_script.h) when the file cannot be read or is not a table.
    bool AbrirTabela(const std::string& path);
    const std::vector<IbptItem>& Itens() const { return csv_.itens; }
    std::size_t LinhasIgnoradas() const { return csv_.linhasIgnoradas; }

private:
    IbptCsv csv_;
};

}  // namespace quor::release
