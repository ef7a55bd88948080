/*
 * Checks an IbptItem against the IBPT table's columns before it is written. The constructor reads
 * each column's character length from the system tables, along with the largest magnitude of each
 * exact numeric with a negative scale. It also notes whether the connection's character set is
 * anything other than UTF8. problema then runs the text and rate checks and reports the first one
 * that fails.
 */
#include "reference_data/ibpt_limits.h"

#include <cmath>
#include <limits>

#include "text/encoding.h"

namespace quor::release {

namespace {

constexpr const char* kColunas =
    "SELECT TRIM(RF.RDB$FIELD_NAME) AS NOME, F.RDB$FIELD_TYPE AS TIPO, "
    "F.RDB$CHARACTER_LENGTH AS TAMANHO, F.RDB$FIELD_SCALE AS ESCALA "
    "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
    "WHERE RF.RDB$RELATION_NAME = 'IBPT'";

// The largest integer each exact numeric storage type holds (SMALLINT, INTEGER, BIGINT).
std::optional<double> maiorInteiro(long long tipo) {
    switch (tipo) {
        case 7:
            return std::numeric_limits<short>::max();
        case 8:
            return std::numeric_limits<int>::max();
        case 16:
            return static_cast<double>(std::numeric_limits<long long>::max());
        default:
            return std::nullopt;
    }
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "ção" counts 3 although
// it takes 5 bytes.
std::size_t caracteresUtf8(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

IbptLimits::IbptLimits(StatementRunner& run) {
    cp1252_ = run.connection().params().charset != "UTF8";
    for (const db::Row& r : run.readRows(kColunas)) {
        const std::string nome = r["NOME"].asString();
        if (!r["TAMANHO"].isNull()) caracteres_[nome] = r["TAMANHO"].asInt();
        const auto maior = maiorInteiro(r["TIPO"].asInt());
        // For example, scale -2 on INTEGER gives 2147483647 / 100 = 21474836.47.
        if (maior && !r["ESCALA"].isNull() && r["ESCALA"].asInt() < 0)
            maximo_[nome] = *maior / std::pow(10.0, -r["ESCALA"].asInt());
    }
}

std::optional<std::string> IbptLimits::texto(const std::string& coluna,
                                             const std::string& valor) const {
    if (cp1252_) {
        try {
            // The conversion is tried only to see whether it throws; the converted text is not
            // kept.
            text::utf8ToCp1252(valor);
        } catch (const text::EncodingError&) {
            return coluna + ": caractere que a conexão não transmite";
        }
    }
    const auto it = caracteres_.find(coluna);
    const std::size_t n = caracteresUtf8(valor);
    // A column without a recorded length has no limit.
    if (it == caracteres_.end() || n <= static_cast<std::size_t>(it->second)) return std::nullopt;
    return coluna + ": " + std::to_string(n) + " caracteres, a coluna aceita " +
           std::to_string(it->second);
}

std::optional<std::string> IbptLimits::taxa(const std::string& coluna, double valor) const {
    const auto it = maximo_.find(coluna);
    // NaN and infinities are always refused. A column with a maximum accepts only magnitudes
    // strictly below it.
    if (std::isfinite(valor) && (it == maximo_.end() || std::fabs(valor) < it->second))
        return std::nullopt;
    return coluna + ": valor fora da faixa da coluna";
}

std::optional<std::string> IbptLimits::problema(const IbptItem& item) const {
    // All six checks run before the loop, and the first problem in this order is returned,
    // prefixed with the item's code.
    for (auto p :
         {texto("EX", item.Excecao), texto("DESCRICAO", item.Descricao),
          taxa("NACIONAL", item.NacionalFederal), taxa("IMPORTADO", item.ImportadosFederal),
          taxa("ESTADUAL", item.Estadual), taxa("MUNICIPAL", item.Municipal)})
        if (p) return "codigo " + item.Codigo + ", " + *p;
    return std::nullopt;
}

}  // namespace quor::release
