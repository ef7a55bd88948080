#include "config/configuracao.h"

#include <atomic>
#include <cstdlib>

#include "config/extra_controller.h"
#include "db/connection_params.h"
#include "db/password_setting.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "text/encoding.h"

namespace quor::agent {

namespace fs = std::filesystem;

namespace {

// The database folder: the configured path without its file name.
std::string databaseFolder(const std::string& databasePath) {
    const auto cut = databasePath.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : databasePath.substr(0, cut);
}

// "\\SERVER\folder\": the database folder as a share of the server, drive ("C:\") dropped.
std::string sharePath(const std::string& server, std::string folder) {
    if (folder.size() >= 3 && folder[1] == ':' && (folder[2] == '\\' || folder[2] == '/'))
        folder.erase(0, 3);
    while (!folder.empty() && (folder.front() == '/' || folder.front() == '\\')) folder.erase(0, 1);
    for (auto& c : folder)
        if (c == '/') c = '\\';
    return "\\\\" + server + "\\" + folder + (folder.empty() ? "" : "\\");
}

// COFREX/LIMITE_BACKUP_MINUTOS: a whole number of minutes from 1 to 10 days' worth, digits only
// (a key present but empty, a sign, blanks or a fraction are refused, not guessed at).
void readTimeLimit(const platform::IniFile& file, TConfiguracaoVO& vo) {
    constexpr long kMaiorLimite = 14400;
    if (!file.has("COFREX", "LIMITE_BACKUP_MINUTOS")) return;
    const std::string text = file.read("COFREX", "LIMITE_BACKUP_MINUTOS");
    const bool digits = !text.empty() && text.size() <= 5 &&
                        text.find_first_not_of("0123456789") == std::string::npos;
    const long minutes = digits ? std::stol(text) : 0;
    if (minutes >= 1 && minutes <= kMaiorLimite) {
        vo.FLimiteBackup = std::chrono::minutes(minutes);
        return;
    }
    TExtraController::GravaFalha(
        "Valor inválido em COFREX/LIMITE_BACKUP_MINUTOS: \"" + escapeControl(text) +
            "\" (minutos, de 1 a " + std::to_string(kMaiorLimite) + "); usando " +
            std::to_string(
                std::chrono::duration_cast<std::chrono::minutes>(vo.FLimiteBackup).count()) +
            " minutos",
        &vo);
}

// COFREX/TESTE_RESTAURACAO_SEMANAL: a weekday as the backup archives name it.
void readWeeklyRestore(const platform::IniFile& file, TConfiguracaoVO& vo) {
    const std::string text = file.read("COFREX", "TESTE_RESTAURACAO_SEMANAL");
    if (text.empty()) return;
    for (unsigned day = 0; day < 7; ++day) {
        const auto name = weekdayAbbreviation(std::chrono::sys_days{std::chrono::days(3 + day)});
        if (text == name) {
            vo.FDiaTesteRestauracao = day;
            return;
        }
    }
    TExtraController::GravaFalha("Valor inválido em COFREX/TESTE_RESTAURACAO_SEMANAL: " +
                                     escapeControl(text) + "; teste de restauração desligado",
                                 &vo);
}

std::atomic<std::shared_ptr<const TConfiguracaoVO>>& slot() {
    static std::atomic<std::shared_ptr<const TConfiguracaoVO>> configuracao;
    return configuracao;
}

}  // namespace

std::shared_ptr<TConfiguracaoVO> TConfiguracaoController::PegaConfiguracao(
    const AgentFolders& folders) {
    auto vo = std::make_shared<TConfiguracaoVO>();
    vo->FNomeArquivoLog = "BackupRetagurda";
    try {
        vo->FPathExecutavel = platform::withTrailingSeparator(
            folders.installation.value_or(platform::executableDir()).string());
        if (folders.tool)
            vo->FPastaFerramenta = platform::withTrailingSeparator(folders.tool->string());
        const fs::path ini = fs::path(vo->FPathExecutavel) / "Conexao.ini";
        if (fs::exists(ini)) {
            const platform::IniFile file(ini);
            vo->FServidorIP = text::toUpperLatin(file.read("CONEXAO", "IP_SERVIDOR"));
            // A path keeps its own spelling: file names are case-sensitive here.
            vo->FServidorPathBase = file.read("CONEXAO", "RETAGUARDA");
            vo->FServidorPorta = text::toUpperLatin(file.read("CONEXAO", "PORTA"));
            readTimeLimit(file, *vo);
            readWeeklyRestore(file, *vo);
        } else {
            // Without it the agent falls back to the embedded engine in its own folder; started
            // outside the installation folder that is rarely what was meant.
            TExtraController::GravaFalha(
                "Conexao.ini não encontrado: " + escapeControl(ini.string()), vo.get());
        }
        // The agent runs on the database's own machine for 127.0.0.1 and for the embedded
        // engine (no server): the database folder is then its own folder.
        if (vo->FServidorIP == "127.0.0.1" || vo->FServidorIP.empty())
            vo->FCaminhoServidor = vo->FPathExecutavel;
        else
            vo->FCaminhoServidor =
                sharePath(vo->FServidorIP, databaseFolder(vo->FServidorPathBase));
        vo->FCaminhoServidorLocal = vo->FPathExecutavel;
    } catch (const std::exception& e) {
        // Not loaded yet: the line goes to the log of the agent's folder, when known.
        TExtraController::GerarException("Ocorreu um erro ao tentar ler as configurações!",
                                         e.what(), false, vo.get());
    }
    return vo;
}

std::shared_ptr<const TConfiguracaoVO> Configuracao() {
    return slot().load();
}

void setConfiguracao(std::shared_ptr<const TConfiguracaoVO> configuracao) {
    slot().store(std::move(configuracao));
}

std::string databaseFileName(const TConfiguracaoVO& configuracao) {
    const auto& path = configuracao.FServidorPathBase;
    const auto cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string backupDatabaseString(const TConfiguracaoVO& configuracao) {
    return db::ConnectionParams::composeDatabase(
        configuracao.FServidorIP, configuracao.FServidorPorta,
        configuracao.FCaminhoServidor + databaseFileName(configuracao));
}

std::string connectionDatabaseString(const TConfiguracaoVO& configuracao) {
    return db::ConnectionParams::composeDatabase(
        configuracao.FServidorIP, configuracao.FServidorPorta, configuracao.FServidorPathBase);
}

std::optional<std::string> problemaConexao(const TConfiguracaoVO& configuracao) {
    return db::problemaConexaoIni(configuracao.FServidorIP, configuracao.FServidorPorta,
                                  configuracao.FServidorPathBase);
}

std::string agentDbPassword() {
    return db::configuredDatabasePassword();
}

}  // namespace quor::agent
