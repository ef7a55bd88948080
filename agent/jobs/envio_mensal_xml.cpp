#include "jobs/envio_mensal_xml.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <set>

#include "config/agent_files.h"
#include "config/conexao.h"
#include "config/configuracao.h"
#include "config/extra_controller.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "zip/zip_archive.h"

namespace quor::agent {

namespace fs = std::filesystem;
namespace chr = std::chrono;

namespace {

std::string isoDate(LocalDate d) {
    return fmt::format("{:04}-{:02}-{:02}", int(d.year()), unsigned(d.month()), unsigned(d.day()));
}

std::string ddmmyyyy(LocalDate d) {
    return fmt::format("{:02}{:02}{:04}", unsigned(d.day()), unsigned(d.month()), int(d.year()));
}

db::Connection& conexao() {
    return TInstanciaController::GetInstance().Conexao().QueryConexao();
}

std::string periodoAtual() {
    return periodoAnterior(dateOf(agentNow())).codigo;
}

// A fiscal document's access key is 44 digits; only such a key may become part of a file name.
bool isAccessKey(const std::string& key) {
    return key.size() == 44 && std::all_of(key.begin(), key.end(),
                                           [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// One archive being filled: the writer, created on first use, and the entries already in it.
class StagedArchive {
public:
    StagedArchive(fs::path target, bool createNow) : target_(std::move(target)) {
        // Deflating thousands of small entries frees and allocates zlib's state for each one.
        platform::keepFreedHeap();
        if (createNow) writer();
    }
    zip::ZipWriter& writer() {
        if (!archive_) archive_.emplace(target_);
        return *archive_;
    }
    // A document listed twice (a sale in NFCE and in FRENTE) is archived once.
    bool firstTime(const std::string& name) { return names_.insert(name).second; }
    // The archive keeps what was added before a failure, as a file written entry by entry would.
    // An existing archive holding more documents is kept unless `substituirMaior`: a period
    // rebuilt from a damaged folder or database must not wipe the good archive. False when kept.
    bool finish(bool substituirMaior) {
        if (!archive_) return true;
        const std::size_t anteriores = entriesOfExisting();
        if (names_.size() < anteriores && !substituirMaior) {
            TExtraController::GravaFalha(
                fmt::format("Arquivo mantido: {} tem {} XML(s) e o novo teria {} (use --force para "
                            "substituir)",
                            escapeControl(target_.string()), anteriores, names_.size()));
            archive_.reset();
            return false;
        }
        archive_->commit();
        return true;
    }

private:
    // The documents of the archive already in place; 0 when there is none or it is unreadable.
    std::size_t entriesOfExisting() const {
        std::error_code error;
        if (!fs::is_regular_file(fs::symlink_status(target_, error))) return 0;
        try {
            return zip::listZip(target_).size();
        } catch (const std::exception&) {
            return 0;
        }
    }

    fs::path target_;
    std::optional<zip::ZipWriter> archive_;
    std::set<std::string> names_;
};

// Copies one document's XML into the staging folder and adds the copy to the archive. A missing
// XML is skipped silently; one that is a link, not a regular file or unreadable is skipped with a
// line naming it. Throws when the copy cannot be written (the archive is then incomplete).
void stageDocument(const std::string& key, const fs::path& pastaXml, const fs::path& pastaTemp,
                   StagedArchive& archive) {
    if (!isAccessKey(key)) {
        TExtraController::GravaLog("Chave de acesso inválida ignorada: " + escapeControl(key));
        return;
    }
    const std::string name = key + "-nfe.xml";
    const fs::path source = pastaXml / name;
    const fs::path copy = pastaTemp / name;
    // Never through a link: its target may be any file of the machine, and R2 is shared.
    const auto copied = platform::copyRegularFileNoFollow(source, copy);
    using platform::SourceRefusal;
    switch (copied.refusal) {
        case SourceRefusal::None:
            if (archive.firstTime(name)) archive.writer().addFile(name, copy);
            return;
        case SourceRefusal::Missing:
            return;
        case SourceRefusal::Link:
            TExtraController::GravaLog("XML ignorado (link simbólico): " +
                                       escapeControl(source.string()));
            return;
        case SourceRefusal::NotRegular:
            TExtraController::GravaLog("XML ignorado (não é um arquivo comum): " +
                                       escapeControl(source.string()));
            return;
        case SourceRefusal::Unreadable:
            TExtraController::GravaLog("XML ignorado (" + escapeControl(copied.reason) +
                                       "): " + escapeControl(source.string()));
            return;
    }
}

// A document folder that is not there (or is not a folder) cannot have been read: the archive
// would silently miss its documents. Logged with its path; false then.
bool pastaLegivel(const fs::path& pastaXml) {
    std::error_code error;
    if (fs::is_directory(pastaXml, error)) return true;
    TExtraController::GravaFalha("Pasta de XML não encontrada: " +
                                 escapeControl(pastaXml.string()));
    return false;
}

// Runs one period query and stages each document it returns. The archive is created at the first
// row at the latest (the NF-e archive only exists when there is one).
void collect(const std::string& sql, LocalDate dataIni, LocalDate dataFin, StagedArchive& archive,
             const fs::path& pastaXml, const fs::path& pastaTemp) {
    conexao().forEachRow(sql, {{"vDT_INI", isoDate(dataIni)}, {"vDT_FIN", isoDate(dataFin)}},
                         [&](const db::Row& row) {
                             archive.writer();
                             stageDocument(row[0].asString(), pastaXml, pastaTemp, archive);
                             return true;
                         });
}

// Runs one step of the monthly archive: a failure is logged with its reason and the next step
// still runs. False when the step failed.
bool guarded(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        TExtraController::GerarException("Erro ao gerar arquivo mensal de XML!", e.what(), true);
    } catch (...) {
        TExtraController::GerarException("Erro ao gerar arquivo mensal de XML!",
                                         "erro desconhecido", true);
    }
    return false;
}

constexpr const char* kIncompleto = "arquivo incompleto";

std::atomic<std::shared_ptr<const TEmitenteVO>>& emitenteSlot() {
    static std::atomic<std::shared_ptr<const TEmitenteVO>> emitente;
    return emitente;
}

}  // namespace

PeriodoEnvio periodoAnterior(LocalDate today) {
    const LocalDate previous{today.year() / today.month() / 1 - chr::months(1)};
    return {fmt::format("{:02}{:04}", unsigned(previous.month()), int(previous.year())),
            TExtraController::FirstDayOfMonth(previous, false),
            TExtraController::LastDayOfMonth(previous, false)};
}

bool TEnvioMensalXML_R2Controller::checkEnvioMensalXML_R2() {
    if (unsigned(dateOf(agentNow()).day()) <= 5) return false;
    try {
        const auto count =
            conexao().scalar("select COUNT(*) FROM PARAMETROS where (ENVIO_XML = :ENVIO_XML)",
                             {{"ENVIO_XML", periodoAtual()}});
        return count && count->asInt() > 0;
    } catch (const std::exception& e) {
        TExtraController::GerarException("Erro ao consultar periodo de envio de XML!", e.what(),
                                         false);
    }
    return false;
}

bool TEnvioMensalXML_R2Controller::updateEnvioMensalXML_R2() {
    try {
        conexao().execute("UPDATE PARAMETROS SET ENVIO_XML = :ENVIO_XML",
                          {{"ENVIO_XML", periodoAtual()}});
    } catch (const std::exception& e) {
        TExtraController::GerarException("Erro ao atualizar periodo de envio de XML!", e.what(),
                                         false);
    }
    return true;
}

void TEnvioMensalXML_R2Controller::exigeRegistroParametros() {
    long long linhas = 0;
    try {
        linhas = conexao().scalar("SELECT COUNT(*) FROM PARAMETROS")->asInt();
    } catch (const std::exception& e) {
        TExtraController::GerarException("Erro ao consultar periodo de envio de XML!", e.what(),
                                         false);
    }
    if (linhas == 0)
        TExtraController::GerarException(
            "Erro ao consultar periodo de envio de XML!",
            "PARAMETROS não tem registro: o período arquivado não pode ser gravado", false);
}

bool TEnvioMensalXML_R2Controller::comandaZIPEnvioMensalXML_R2(bool substituirMaior) {
    const auto configuracao = Configuracao();
    if (!configuracao) return false;
    const auto periodo = periodoAnterior(dateOf(agentNow()));
    const fs::path saida = fs::path(configuracao->FCaminhoServidorLocal) / "R2";
    // Staged copies go beside the agent's folder: /x/QUOR/ stages in /x/XML_ZIP.
    const fs::path pastaTemp =
        fs::path(configuracao->FPathExecutavel).parent_path().parent_path() / "XML_ZIP";
    const std::string sufixo =
        ddmmyyyy(periodo.primeiroDia) + "a" + ddmmyyyy(periodo.ultimoDia) + ".zip";

    // The staging folder's files are replaced and deleted: through a link that would happen in
    // whatever folder it points to.
    if (fs::is_symlink(pastaTemp)) {
        TExtraController::GravaFalha(
            "ERRO: Pasta temporária de XML recusada, é um link simbólico: " +
            escapeControl(pastaTemp.string()));
        return false;
    }
    bool completo = true;
    const auto step = [&completo](const std::function<void()>& work) {
        completo = guarded(work) && completo;
    };
    const auto archiveStep = [&](const std::function<std::string()>& build) {
        step([&] {
            if (!build().empty()) completo = false;
        });
    };
    step([&] { fs::create_directories(saida); });
    step([&] { fs::create_directories(pastaTemp); });
    step([&] { DeleteArquivos(pastaTemp); });
    archiveStep([&] {
        return FnXMLVendasPeriodoNFCe(combinePath(configuracao->FCaminhoServidor, "XML_NFCe"),
                                      pastaTemp, periodo.primeiroDia, periodo.ultimoDia,
                                      saida / ("XML_NFCe_" + sufixo), substituirMaior);
    });
    step([&] { DeleteArquivos(pastaTemp); });
    archiveStep([&] {
        return FnXMLVendasPeriodoNFe(combinePath(configuracao->FCaminhoServidor, "XML"), pastaTemp,
                                     periodo.primeiroDia, periodo.ultimoDia,
                                     saida / ("XML_NFe_" + sufixo), substituirMaior);
    });
    if (!completo)
        TExtraController::GravaFalha("Arquivo mensal de XML incompleto: periodo " + periodo.codigo +
                                     " não registrado");
    return completo;
}

ResultadoEnvioMensal TEnvioMensalXML_R2Controller::executaEnvioMensal(bool substituirMaior) {
    if (checkEnvioMensalXML_R2()) return ResultadoEnvioMensal::JaRegistrado;
    exigeRegistroParametros();
    if (!comandaZIPEnvioMensalXML_R2(substituirMaior)) return ResultadoEnvioMensal::Incompleto;
    updateEnvioMensalXML_R2();
    return ResultadoEnvioMensal::Registrado;
}

std::string TEnvioMensalXML_R2Controller::FnXMLVendasPeriodoNFCe(
    const fs::path& pastaXml, const fs::path& pastaTemp, LocalDate dataIni, LocalDate dataFin,
    const fs::path& arquivoZip, bool substituirMaior) {
    if (!pastaLegivel(pastaXml)) return kIncompleto;
    StagedArchive archive(arquivoZip, /*createNow=*/true);
    const bool completo = guarded([&] {
        collect(
            "SELECT NFCE_CHAVE_ACESSO FROM NFCE WHERE (DATA_VENDA between :vDT_INI and  :vDT_FIN) "
            "and (NFCE_AMBIENTE = 1) and (NFCE_STATUS = 'AUTORIZADO') and (NFCE_MODELO = '65')",
            dataIni, dataFin, archive, pastaXml, pastaTemp);
        collect(
            "SELECT NFCE_CHAVE_ACESSO FROM FRENTE WHERE (DATA_VENDA between :vDT_INI and "
            ":vDT_FIN) and (NFCE_AMBIENTE = 1) and (NFCE_STATUS = 'AUTORIZADO') and (NFCE_MODELO "
            "= '65')",
            dataIni, dataFin, archive, pastaXml, pastaTemp);
    });
    const bool gravado = archive.finish(substituirMaior);
    return completo && gravado ? std::string() : kIncompleto;
}

std::string TEnvioMensalXML_R2Controller::FnXMLVendasPeriodoNFe(
    const fs::path& pastaXml, const fs::path& pastaTemp, LocalDate dataIni, LocalDate dataFin,
    const fs::path& arquivoZip, bool substituirMaior) {
    if (!pastaLegivel(pastaXml)) return kIncompleto;
    StagedArchive archive(arquivoZip, /*createNow=*/false);
    const bool completo = guarded([&] {
        collect(
            "SELECT NFE_CHAVE_ACESSO FROM NFE WHERE (NFE_DATA_EMISSAO between :vDT_INI and  "
            ":vDT_FIN) AND (NFE_STATUS = 'AUTORIZADO') and (NFE_AMBIENTE = 1)",
            dataIni, dataFin, archive, pastaXml, pastaTemp);
    });
    const bool gravado = archive.finish(substituirMaior);
    return completo && gravado ? std::string() : kIncompleto;
}

bool TEnvioMensalXML_R2Controller::DeleteArquivos(const fs::path& pasta) {
    if (fs::is_symlink(pasta) || !fs::is_directory(pasta)) return false;
    for (const auto& entry : fs::directory_iterator(pasta)) {
        // A link of that name goes, never the file it points to.
        const auto type = entry.symlink_status().type();
        if ((type == fs::file_type::regular || type == fs::file_type::symlink) &&
            entry.path().extension() == ".xml")
            fs::remove(entry.path());
    }
    return true;
}

std::shared_ptr<const TEmitenteVO> Emitente() {
    return emitenteSlot().load();
}

void setEmitente(std::shared_ptr<const TEmitenteVO> emitente) {
    emitenteSlot().store(std::move(emitente));
}

}  // namespace quor::agent
