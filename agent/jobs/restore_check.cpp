#include "jobs/restore_check.h"

#include <fmt/format.h>

#include <mutex>

#include "config/agent_files.h"
#include "config/configuracao.h"
#include "config/extra_controller.h"
#include "db/connection.h"
#include "db/connection_params.h"
#include "jobs/backup_job.h"
#include "jobs/backup_status.h"
#include "platform/files.h"
#include "platform/termination_signal.h"
#include "zip/zip_archive.h"

namespace quor::agent {

namespace fs = std::filesystem;

namespace {

// The test restore's scratch: a private folder with an unpredictable name (the backup is
// extracted there, out of every other user's reach) holding the folder the restored database is
// created in, which the database server (running as its own user) must be able to write. Both
// are removed however the test ends, a termination signal included.
class ScratchFolder {
public:
    explicit ScratchFolder(bool throughServer)
        : folder_(platform::makePrivateFolder(fs::temp_directory_path(), "cofrex-restauracao-")) {
        database_ = folder_.path() / "base";
        fs::create_directory(database_);
        fs::permissions(database_, fs::perms::owner_all, fs::perm_options::replace);
        if (!throughServer) return;
        // The server gets into the private folder only by the name it is given.
        fs::permissions(folder_.path(),
                        fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec,
                        fs::perm_options::replace);
        if (platform::handToUser(database_, "firebird")) return;
        // Not root: the server's user may create its file here but not touch others' (sticky).
        fs::permissions(database_,
                        fs::perms::owner_all | fs::perms::group_write | fs::perms::group_exec |
                            fs::perms::others_write | fs::perms::others_exec |
                            fs::perms::sticky_bit,
                        fs::perm_options::replace);
    }
    const fs::path& path() const { return folder_.path(); }
    const fs::path& databaseFolder() const { return database_; }

private:
    platform::RemovedOnTermination folder_;
    fs::path database_;
};

// What --verify looks for when no archive is named.
fs::path archivesLookedFor(const TConfiguracaoVO& configuracao) {
    return combinePath(configuracao.FCaminhoServidor, "R2") / "CopiaSeguranca_*_Quor.zip";
}

fs::path chosenArchive(const TConfiguracaoVO& configuracao,
                       const std::optional<fs::path>& arquivo) {
    if (arquivo) return *arquivo;
    const auto estado = leEstadoBackups(configuracao);
    if (!estado.ultimoBackup)
        throw AgentError("nenhum arquivo de backup encontrado: " +
                         escapeControl(archivesLookedFor(configuracao).string()));
    return estado.ultimoBackup->arquivo;
}

// Restores and opens; the number of user tables.
long restoreAndCount(const TConfiguracaoVO& configuracao, const fs::path& archive) {
    const fs::path tool = backupToolPath(configuracao);
    if (!fs::exists(tool))
        throw AgentError("gbak.exe não encontrado: " + escapeControl(tool.string()));
    const auto entries = zip::listZip(archive);
    if (entries.size() != 1) throw AgentError("o arquivo não tem uma única entrada");
    ScratchFolder scratch(!configuracao.FServidorIP.empty());
    const fs::path backup = scratch.path() / "copia.fbk";
    zip::extractZipEntry(archive, entries[0].name, backup);
    const std::string database = db::ConnectionParams::composeDatabase(
        configuracao.FServidorIP, configuracao.FServidorPorta,
        (scratch.databaseFolder() / "restauracao.fdb").string());
    const fs::path output = scratch.path() / "gbak.out";
    const auto result = runBackupTool(configuracao, {"-c", backup.string(), database}, output);
    // The tool's own lines say why the restore failed (no room, a damaged backup).
    if (!result.started || result.timedOut || result.exitCode != 0 || result.signal != 0)
        logBackupToolOutput(output);
    if (!result.started) throw AgentError("falha ao iniciar processo do gbak");
    if (result.timedOut) throw AgentError("gbak.exe excedeu o tempo limite e foi encerrado");
    if (result.exitCode != 0 || result.signal != 0)
        throw AgentError(fmt::format("gbak.exe finalizou com erro - código: {}",
                                     result.signal ? 128 + result.signal : result.exitCode));

    db::ConnectionParams params;
    params.database = database;
    params.user = "SYSDBA";
    params.password = agentDbPassword();
    params.charset = "UTF8";
    auto connection = db::Connection::open(params);
    const auto tables = connection->scalar(
        "SELECT COUNT(*) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    connection->dropDatabase();
    return tables ? tables->asInt() : 0;
}

std::mutex& weeklyMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

void TTesteRestauracaoController::ExecutaSemanal() {
    const auto configuracao = Configuracao();
    if (!configuracao || !configuracao->FDiaTesteRestauracao) return;
    const LocalDate today = dateOf(agentNow());
    if (std::chrono::weekday{std::chrono::sys_days{today}}.c_encoding() !=
        *configuracao->FDiaTesteRestauracao)
        return;
    // One test a day, whichever backup thread gets here first.
    std::lock_guard lock(weeklyMutex());
    static std::optional<LocalDate> lastRun;
    if (lastRun == today) return;
    lastRun = today;
    Executa();
}

bool TTesteRestauracaoController::Executa(const std::optional<fs::path>& arquivo) {
    const auto configuracao = Configuracao();
    if (!configuracao) return false;
    std::string archiveText =
        escapeControl((arquivo ? *arquivo : archivesLookedFor(*configuracao)).string());
    try {
        const fs::path archive = chosenArchive(*configuracao, arquivo);
        archiveText = escapeControl(archive.string());
        TExtraController::GravaLog("Teste de restauracao iniciado: " + archiveText);
        const long tables = restoreAndCount(*configuracao, archive);
        if (tables <= 0) throw AgentError("a base restaurada não tem tabelas");
        TExtraController::GravaLog(
            fmt::format("Teste de restauracao concluido: {}, {} tabelas", archiveText, tables));
        return true;
    } catch (const std::exception& e) {
        TExtraController::GerarException("Teste de restauracao falhou: " + archiveText, e.what(),
                                         true);
    }
    return false;
}

}  // namespace quor::agent
