#include <algorithm>
#include <charconv>
#include <optional>

#include "reference_data/ibpt_table.h"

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

std::optional<IbptItem> item(std::string_view line) {
    std::vector<std::string> f = splitIbptFields(line);
    if (f.size() != kCampos) return std::nullopt;
    const auto kind = tabela(f[2]);
    if (!kind) return std::nullopt;
    IbptItem it;
    it.Codigo = std::move(f[0]);
    it.Excecao = std::move(f[1]);
    it.Tabela = *kind;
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
        const std::size_t end = std::min(line.find(';', i), line.size());
        field.append(line.substr(i, end - i));
        fields.emplace_back(trim(field));
        if (end >= line.size()) break;
        i = end + 1;
    }
    return fields;
}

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
    if (digits == 0 || separators > 1) return 0;
    const char* first = normal.data() + (normal[0] == '+' ? 1 : 0);
    double value = 0;
    const auto [end, ec] = std::from_chars(first, normal.data() + normal.size(), value);
    if (ec != std::errc() || end != normal.data() + normal.size()) return 0;
    return value;
}

IbptCsv parseIbptCsv(std::string_view text) {
    IbptCsv csv;
    bool header = true;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        if (header) {
            header = false;
            continue;
        }
        if (auto it = item(line))
            csv.itens.push_back(std::move(*it));
        else
            ++csv.linhasIgnoradas;
    }
    return csv;
}

}  // namespace quor::release
