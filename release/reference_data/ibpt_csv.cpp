/*
 * Parses the IBPT tax table, a semicolon-separated text file, into IbptItem records. IbptCsvReader
 * takes the bytes in chunks through feed, then finish. It holds back the first three bytes until
 * the byte-order mark is known and cuts lines at CR, LF or CRLF. Each line goes to endLine, which
 * checks it, converts it to UTF-8, splits it with splitIbptFields and passes each item to the
 * callback. parseIbptCsv runs the reader over a whole buffer and collects the items.
 */
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <optional>

#include "reference_data/ibpt_table.h"
#include "text/encoding.h"

namespace quor::release {

namespace {

constexpr std::size_t kCampos = 13;

std::string_view trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::optional<TabelaIbpt> tabela(std::string_view field) {
    if (field == "0") return TabelaIbpt::NCM;
    if (field == "1") return TabelaIbpt::NBS;
    if (field == "2") return TabelaIbpt::LC116;
    return std::nullopt;
}

IbptItem item(std::vector<std::string>&& f, TabelaIbpt kind) {
    IbptItem it;
    it.Codigo = std::move(f[0]);
    it.Excecao = std::move(f[1]);
    it.Tabela = kind;
    it.Descricao = std::move(f[3]);
    it.NacionalFederal = rateOrZero(f[4]);
    it.ImportadosFederal = rateOrZero(f[5]);
    it.Estadual = rateOrZero(f[6]);
    it.Municipal = rateOrZero(f[7]);
    return it;
}

}  // namespace

std::vector<std::string> splitIbptFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    for (;;) {
        std::string field;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i < line.size() && line[i] == '"') {
            // Quoted: up to the closing quote ("" is a quote), then whatever precedes the ';'.
            for (++i; i < line.size(); ++i) {
                if (line[i] != '"') {
                    field += line[i];
                } else if (i + 1 < line.size() && line[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
        }
        // Text after a closing quote, up to the ';', is appended, and a ';' inside quotes stays in
        // the field: "a""b" x;c splits into a"b x and c. A trailing ';' adds one empty field, and
        // an empty line gives one empty field.
        const std::size_t end = std::min(line.find(';', i), line.size());
        field.append(line.substr(i, end - i));
        fields.emplace_back(trim(field));
        if (end >= line.size()) break;
        i = end + 1;
    }
    return fields;
}

// A comma counts as the decimal point and a sign is allowed only first. Any other character, no
// digit at all, or more than one separator gives 0: "12,5" is 12.5, while "1.234,5" and "1e3" are
// 0.
double rateOrZero(std::string_view field) {
    field = trim(field);
    std::string normal(field);
    std::size_t digits = 0, separators = 0;
    for (std::size_t i = 0; i < normal.size(); ++i) {
        char& c = normal[i];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.' || c == ',') {
            c = '.';
            ++separators;
        } else if (!((c == '-' || c == '+') && i == 0)) {
            return 0;
        }
    }
    // Checked before normal[0] is read, which keeps an empty field from being indexed.
    if (digits == 0 || separators > 1) return 0;
    // from_chars takes no leading '+', so it is stepped over here.
    const char* first = normal.data() + (normal[0] == '+' ? 1 : 0);
    double value = 0;
    const auto [end, ec] = std::from_chars(first, normal.data() + normal.size(), value);
    if (ec != std::errc() || end != normal.data() + normal.size()) return 0;
    return value;
}

IbptCsvReader::IbptCsvReader(OnItem onItem) : onItem_(std::move(onItem)) {}

void IbptCsvReader::feed(std::string_view bytes) {
    if (!encodingKnown_) {
        // The byte-order mark needs the file's first bytes together.
        head_.append(bytes);
        // With fewer than three bytes so far, nothing is parsed until more arrive or finish forces
        // the start.
        if (head_.size() < 3) return;
        bytes = startText();
    }
    for (const char c : bytes) {
        // A CR ends the line at once. A LF right after it, even at the start of the next chunk, is
        // then dropped instead of ending an empty line.
        if (skipLf_) {
            skipLf_ = false;
            if (c == '\n') continue;
        }
        if (c == '\r' || c == '\n') {
            endLine();
            skipLf_ = c == '\r';
            continue;
        }
        if (line_.size() == kMaiorLinha)
            fail(linhas_ + 1, fmt::format("mais de {} bytes sem quebra de linha", kMaiorLinha));
        line_ += c;
    }
}

void IbptCsvReader::finish() {
    // A file shorter than three bytes is parsed here from what was held back. A file holding only
    // a UTF-8 byte-order mark leaves linhas_ at 0 and is reported empty.
    if (!encodingKnown_) feed(startText());
    if (!line_.empty()) endLine();
    if (linhas_ == 0) throw IbptTableError("arquivo vazio");
}

std::string_view IbptCsvReader::startText() {
    encodingKnown_ = true;
    std::string_view head(head_);
    switch (text::detectBom(head)) {
        case text::Bom::Utf8:
            utf8_ = true;
            head.remove_prefix(3);
            break;
        case text::Bom::Utf16Le:
        case text::Bom::Utf16Be:
            fail(1, "texto UTF-16; a tabela é lida em Windows-1252 ou UTF-8");
        case text::Bom::None:
            break;
    }
    return head;  // head_ is not touched again
}

void IbptCsvReader::fail(std::size_t numero, const std::string& reason) {
    throw IbptTableError(
        fmt::format("linha {}{}: {}", numero, numero == 1 ? " (cabeçalho)" : "", reason));
}

void IbptCsvReader::endLine() {
    const std::size_t numero = ++linhas_;
    for (const char c : line_) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7f)
            fail(numero, fmt::format("byte de controle 0x{:02X}: o arquivo não é texto", byte));
    }
    const std::string text = utf8_ ? text::lenientToUtf8(line_) : text::cp1252ToUtf8(line_);
    line_.clear();
    if (numero > 1 && trim(text).empty()) {
        ++ignoradas_;  // a blank line (the end of a file) holds no record
        return;
    }
    std::vector<std::string> f = splitIbptFields(text);
    if (f.size() != kCampos)
        fail(numero, fmt::format("{} campo(s), esperados {}", f.size(), kCampos));
    // The header only has its field count checked; it yields no item.
    if (numero == 1) return;
    if (f[2].empty()) {
        ++ignoradas_;  // a record without a table kind is not an item
        return;
    }
    const auto kind = tabela(f[2]);
    if (!kind)
        fail(numero, f[2].size() <= 8 ? "tipo de tabela desconhecido: \"" + f[2] + "\""
                                      : std::string("tipo de tabela desconhecido"));
    onItem_(item(std::move(f), *kind));
}

IbptCsv parseIbptCsv(std::string_view bytes) {
    IbptCsv csv;
    IbptCsvReader reader([&csv](IbptItem&& it) { csv.itens.push_back(std::move(it)); });
    reader.feed(bytes);
    reader.finish();
    csv.linhasIgnoradas = reader.linhasIgnoradas();
    return csv;
}

}  // namespace quor::release
