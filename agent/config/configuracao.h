#pragma once
// The agent's configuration record, built once at start-up from its own folder and the suite's
// Conexao.ini, and the process-wide slot that holds it afterwards.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace quor::agent {

// The backup tool's time limit when Conexao.ini does not set one: generous, as the backup of a
// large database takes hours.
inline constexpr std::chrono::hours kLimiteBackupPadrao{8};

// Where the agent works. installation: Conexao.ini and R2 (by default the running executable's
// folder, where the suite installs the agent); tool: the backup tool's folder (by default the
// installation folder, beside the agent).
struct AgentFolders {
    AgentFolders() = default;
    // One folder for both, the layout of an agent installed into its installation folder.
    AgentFolders(std::filesystem::path installationFolder)  // NOLINT: implicit on purpose
        : installation(std::move(installationFolder)) {}

    std::optional<std::filesystem::path> installation;
    std::optional<std::filesystem::path> tool;
};

class TConfiguracaoVO {
public:
    std::string FPathExecutavel;  // the agent's folder, with a trailing separator
    // The backup tool's folder, with a trailing separator; empty: FPathExecutavel.
    std::string FPastaFerramenta;
    std::string FServidorPathBase;  // CONEXAO/RETAGUARDA: the database file's path on the server
    std::string FServidorIP;        // CONEXAO/IP_SERVIDOR, upper-cased; empty = this machine
    std::string FServidorPorta;     // CONEXAO/PORTA, upper-cased
    std::string FNomeArquivoLog;    // "BackupRetagurda"
    std::string FCaminhoServidor;   // the database folder as the agent reaches it, trailing sep.
    std::string FCaminhoServidorLocal;  // the agent's folder, with a trailing separator
    // The agent's own section of Conexao.ini, "COFREX" (the suite's programs ignore it):
    // LIMITE_BACKUP_MINUTOS, past which a running backup tool is ended;
    std::chrono::milliseconds FLimiteBackup = kLimiteBackupPadrao;
    // TESTE_RESTAURACAO_SEMANAL (dom, seg, ... sab), the weekday whose first scheduled backup is
    // followed by a test restore (0 = Sunday); empty: no test restores.
    std::optional<unsigned> FDiaTesteRestauracao;
};

class TConfiguracaoController {
public:
    // Reads Conexao.ini of folders.installation (see AgentFolders). A missing
    // file or key gives empty settings; an invalid time limit is logged and the default kept.
    // On a read failure logs "ERRO: Ocorreu um erro ao tentar ler as configurações!" (into the
    // agent's R2 when it exists) and throws AgentError.
    static std::shared_ptr<TConfiguracaoVO> PegaConfiguracao(const AgentFolders& folders = {});
};

// The loaded configuration (null until the start-up sequence set it). Read from any thread.
std::shared_ptr<const TConfiguracaoVO> Configuracao();
void setConfiguracao(std::shared_ptr<const TConfiguracaoVO> configuracao);

// The database file's name as the configuration spells it ("QUOR.FDB", "Quor.fdb").
std::string databaseFileName(const TConfiguracaoVO& configuracao);
// The database as the backup tool receives it: FServidorIP/FServidorPorta:FCaminhoServidor + the
// file name, or the bare path when no server is configured (embedded engine, this machine).
std::string backupDatabaseString(const TConfiguracaoVO& configuracao);
// The database as the agent's connection opens it: FServidorIP/FServidorPorta:FServidorPathBase,
// or the bare path when no server is configured.
std::string connectionDatabaseString(const TConfiguracaoVO& configuracao);
// What is wrong with the Conexao.ini settings before a connection or a backup is tried (an
// empty RETAGUARDA, a PORTA that is no port), named after the setting; nullopt when fine.
std::optional<std::string> problemaConexao(const TConfiguracaoVO& configuracao);
// SYSDBA's password: the QUOR_DB_PASSWORD setting, else the suite's default.
std::string agentDbPassword();

}  // namespace quor::agent
