/*
 * Reads the shop's registration from EMITENTE, joined to CIDADES by municipality code, into a
 * TEmitenteVO. fill maps one row's columns onto the record. integerOf turns an empty or NULL value
 * into zero, and dateTimeOf turns NULL into no date. Find runs the query on the singleton
 * connection and turns any failure into a logged AgentError.
 */
#include "config/emitente.h"

#include <cstdio>

#include "config/agent_files.h"
#include "config/conexao.h"
#include "config/extra_controller.h"

namespace quor::agent {

namespace {

int integerOf(const db::Value& value) {
    // A NULL or empty value reads as 0 instead of failing the conversion.
    return value.isNull() || value.asString().empty() ? 0 : static_cast<int>(value.asInt());
}

// "2025-03-01" or "2025-03-01 10:11:12.0000"; empty for NULL.
std::optional<LocalDateTime> dateTimeOf(const db::Value& value) {
    if (value.isNull()) return std::nullopt;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // %d stops at the dot, so "2025-03-01 10:11:12.0000" reads 6 fields and drops the fraction,
    // while "2025-03-01" reads 3 and gives midnight.
    const int read =
        std::sscanf(value.asString().c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    if (read < 3) throw AgentError("data inválida: " + value.asString());
    return makeDateTime(y, mo, d, h, mi, s);
}

void fill(TEmitenteVO& vo, const db::Row& row) {
    vo.FInscMunicipal = row["INSC_MUNICIPAL"].asString();
    vo.FLogradouro = row["ENDER"].asString();
    vo.FCnae = row["CNAE"].asString();
    vo.FCnpj = row["CNPJ"].asString();
    vo.FFantasia = row["FANTASIA"].asString();
    vo.FEmail = row["EMAIL"].asString();
    vo.FBairro = row["BAIRRO"].asString();
    vo.FRazSocial = row["RAZ_SOCIAL"].asString();
    vo.FUf = row["UF"].asString();  // the issuer's own UF comes before the city's
    vo.FJuscebIncDt = dateTimeOf(row["DATA_INSC_JUNTA_COMERCIAL"]);
    vo.FResponsavel = row["RESPONSAVEL"].asString();
    vo.FCep = row["CEP"].asString();
    vo.FId = integerOf(row["ID"]);
    vo.FIe = row["INSC_EST"].asString();
    vo.FNumero = row["ENDER_NUMERO"].asString();
    vo.FMunicipio = row["MUNICIPIO"].asString();
    vo.FHomePage = row["HOME_PAGE"].asString();
    vo.FComplemento = row["COMPLEMENTO"].asString();
    vo.FContribuinteIpi = row["CONTRIBUINTE_IPI"].asString();
    vo.FCrt = integerOf(row["CRT"]);
    vo.FCodigoMunicipio = integerOf(row["CODIGO_MUNICIPIO"]);
    vo.FTelefone = row["TELEFONE"].asString();
    vo.FRegimePagtoIcms = row["FORMA_PGTO_ICMS"].asString();
    vo.FJuscebInc = row["INSCRICAO_JUNTA_COMERCIAL"].asString();
    vo.FCelular = row["TELEFONE"].asString();
}

}  // namespace

std::shared_ptr<TEmitenteVO> TEmitenteController::Find() {
    auto vo = std::make_shared<TEmitenteVO>();
    try {
        auto& conexao = TInstanciaController::GetInstance().Conexao().QueryConexao();
        conexao.forEachRow(
            "SELECT EMITENTE.*, CIDADES.CIDADE, CIDADES.UF FROM EMITENTE LEFT JOIN CIDADES ON "
            "EMITENTE.CODIGO_MUNICIPIO = CIDADES.CODIGO",
            {}, [&](const db::Row& row) {
                fill(*vo, row);
                // Returning false ends the walk after the first row, which is the row the record
                // keeps.
                return false;
            });
    } catch (const std::exception& e) {
        // With ExceptTratato false this throws, so the record is returned only when the query
        // succeeded. An invalid date thrown inside fill also ends up here.
        TExtraController::GerarException("Erro ao consultar Emitente!", e.what(), false);
    }
    return vo;
}

}  // namespace quor::agent
