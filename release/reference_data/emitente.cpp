/*
 * Reads the issuer record from EMITENTE into a TEmitenteVO through the runner's unguarded
 * readRows, so a failing read reaches the caller. Also supplies ConverteInteiro, a text-to-int
 * conversion with a fallback.
 */
#include <charconv>

#include "plumbing/conversao.h"
#include "reference_data/row_helpers.h"

namespace quor::release {

// The whole text must be a plain decimal number that fits an int: "3" gives 3, while "", " 3",
// "3a", "+3" or an overflowing text give pDefault.
int ConverteInteiro(const std::string& Texto, int pDefault) {
    int valor = 0;
    const char* fim = Texto.data() + Texto.size();
    const auto [ptr, ec] = std::from_chars(Texto.data(), fim, valor);
    return ec == std::errc() && ptr == fim && !Texto.empty() ? valor : pDefault;
}

TEmitenteVO CarregaEmitenteGeral(StatementRunner& run) {
    TEmitenteVO e;
    const auto rows = run.readRows(
        "select  P.FANTASIA,  P.RAZ_SOCIAL,  P.ENDER,  P.ENDER_NUMERO,  P.COMPLEMENTO,  "
        "P.BAIRRO,  P.CEP,  P.TELEFONE,  P.CNPJ,  P.INSC_EST,  P.INSC_MUNICIPAL,  P.UF,  "
        "P.CODIGO_MUNICIPIO,  P.MUNICIPIO,  P.CRT,  P.CNAE,  P.EMAIL from EMITENTE P");
    // With no row, the derived fields equal what empty columns would join to: "  " for the address
    // and "-" for city and state.
    if (rows.empty()) {
        e.EnderecoCompleto = "  ";
        e.CidadeUF = "-";
        return e;
    }
    const db::Row& r = rows.front();
    auto texto = [&](const char* coluna) { return r[coluna].asString(); };
    e.Fantasia = texto("FANTASIA");
    e.RazaoSocial = texto("RAZ_SOCIAL");
    e.Endereco = texto("ENDER");
    e.EnderecoCompleto = texto("ENDER") + " " + texto("ENDER_NUMERO") + " " + texto("BAIRRO");
    e.Numero = texto("ENDER_NUMERO");
    e.Complemento = texto("COMPLEMENTO");
    e.Bairro = texto("BAIRRO");
    e.Municipio = texto("MUNICIPIO");
    // Read as an integer field: NULL is 0, a text that is no number fails the read.
    e.CodigoMunicipio = r["CODIGO_MUNICIPIO"].isNull() ? 0 : StrToInt(texto("CODIGO_MUNICIPIO"));
    e.CidadeUF = texto("MUNICIPIO") + "-" + texto("UF");
    e.UF = texto("UF");
    e.CEP = texto("CEP");
    e.Fone = texto("TELEFONE");
    e.CNPJ = texto("CNPJ");
    e.IE = texto("INSC_EST");
    e.IM = texto("INSC_MUNICIPAL");
    // A missing, empty or non-numeric CRT reads as 3.
    e.CRT = ConverteInteiro(texto("CRT"), 3);
    e.CNAE = texto("CNAE");
    e.EMAIL = texto("EMAIL");
    return e;
}

}  // namespace quor::release
