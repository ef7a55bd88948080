#pragma once
// The monthly archive of the previous month's authorised NFC-e and NF-e XML files, written to
// R2 as XML_NFCe_<first>a<last>.zip and XML_NFe_<first>a<last>.zip, and the period record in
// PARAMETROS.ENVIO_XML. Runs on the caller's thread through the agent's connection.
#include <filesystem>
#include <memory>
#include <string>

#include "config/clock.h"
#include "config/emitente.h"

namespace quor::agent {

// The month before `today`, its code ("032025") and its first and last day.
struct PeriodoEnvio {
    std::string codigo;
    LocalDate primeiroDia;
    LocalDate ultimoDia;
};
PeriodoEnvio periodoAnterior(LocalDate today);

// What the whole monthly step did.
enum class ResultadoEnvioMensal {
    JaRegistrado,  // the previous month was recorded already: nothing built
    Registrado,    // both archives complete and the period recorded
    Incompleto,    // an archive failed: logged, period left unrecorded for the next start
};

class TEnvioMensalXML_R2Controller {
public:
    // True when the previous month's collection is recorded; false without asking the database
    // on days 1 to 5. On a query failure logs "ERRO: Erro ao consultar periodo de envio de XML!"
    // and throws AgentError.
    static bool checkEnvioMensalXML_R2();
    // Builds both archives; each step logs its own failure and the next one still runs. True
    // only when every listed document was archived or named as skipped (a missing XML is
    // skipped silently; a link, a folder or an unreadable file with a line naming it). Refuses
    // a staging folder XML_ZIP that is a symbolic link. A document folder that is missing (or
    // not a folder) is logged as "Pasta de XML não encontrada: <path>" and makes it false. An
    // archive holding more documents than its rebuild is kept (false) unless substituirMaior.
    static bool comandaZIPEnvioMensalXML_R2(bool substituirMaior = false);
    // Records the period code. On failure logs "ERRO: Erro ao atualizar periodo de envio de
    // XML!" and throws AgentError.
    static bool updateEnvioMensalXML_R2();
    // The whole monthly step: when not recorded, build the archives and, when complete, record
    // the period. Throws AgentError as the check and the update, and before building anything
    // when PARAMETROS has no row (the period could not be recorded).
    static ResultadoEnvioMensal executaEnvioMensal(bool substituirMaior = false);
    // Throws AgentError, after its "ERRO: " line, unless PARAMETROS holds a row.
    static void exigeRegistroParametros();

    // The NFC-e archive (NFCE and FRENTE rows); written even when it holds no entry. Returns
    // empty when complete, else why not (the archive keeps what was added). Nothing is written
    // when pastaXml is not a folder, nor over an archive holding more documents unless
    // substituirMaior.
    static std::string FnXMLVendasPeriodoNFCe(const std::filesystem::path& pastaXml,
                                              const std::filesystem::path& pastaTemp,
                                              LocalDate dataIni, LocalDate dataFin,
                                              const std::filesystem::path& arquivoZip,
                                              bool substituirMaior = false);
    // The NF-e archive; not written when the period has no authorised NF-e. Returns as above.
    static std::string FnXMLVendasPeriodoNFe(const std::filesystem::path& pastaXml,
                                             const std::filesystem::path& pastaTemp,
                                             LocalDate dataIni, LocalDate dataFin,
                                             const std::filesystem::path& arquivoZip,
                                             bool substituirMaior = false);
    // Deletes the *.xml files directly in the folder (when it exists and is not a link).
    static bool DeleteArquivos(const std::filesystem::path& pasta);
};

// The issuer read at start-up (null until then).
std::shared_ptr<const TEmitenteVO> Emitente();
void setEmitente(std::shared_ptr<const TEmitenteVO> emitente);

}  // namespace quor::agent
