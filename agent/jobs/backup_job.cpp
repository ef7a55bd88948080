#include "jobs/backup_job.h"

#include <fmt/format.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "config/agent_files.h"
#include "config/configuracao.h"
#include "config/extra_controller.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/process.h"
#include "zip/zip_archive.h"

namespace quor::agent {

namespace fs = std::filesystem;

namespace {

const std::string kBackupTool = platform::executableFileName("gbak");

// Abandons the job after its reason was logged; the error file then gets the platform's text.
struct SilentAbort : std::exception {
    const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] void fail(const std::string& logLine) {
    TExtraController::GravaLog(logLine);
    throw SilentAbort();
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

void runJob(const TConfiguracaoVO& configuracao) {
    TExtraController::GravaLog("Iniciando rotina de backup");
    const std::string& base = configuracao.FCaminhoServidor;

    const fs::path tool = fs::path(configuracao.FPathExecutavel) / kBackupTool;
    TExtraController::GravaLog("caminho gbak.exe: " + tool.string());
    if (!fs::exists(tool)) fail("gbak.exe não encontrado: " + tool.string());

    const fs::path out = combinePath(base, "R2");
    if (!fs::exists(out)) {
        TExtraController::GravaLog("criando diretorio R2");
        fs::create_directories(out);
    }
    // Held until the archive is in place: a second job waits here for this one.
    const platform::FileLock lock(out / "CopiaSeguranca.lock");

    const std::string prefix = "CopiaSeguranca_" + weekdayAbbreviation(dateOf(agentNow()));
    const std::string database = backupDatabaseString(configuracao);
    const fs::path backupFile = out / (prefix + "_Quor.fbk");
    // The password reaches the tool through its environment, never its command line or the log.
    TExtraController::GravaLog("Usando comando: " + tool.string() + " -b -v -user SYSDBA " +
                               quoted(database) + " " + quoted(backupFile.string()));

    platform::ProcessOptions options;
    options.extraEnv = {{"ISC_USER", "SYSDBA"}, {"ISC_PASSWORD", agentDbPassword()}};
    const auto result = platform::runAndWait(
        {tool.string(), "-b", "-v", "-user", "SYSDBA", database, backupFile.string()}, options);
    if (!result.started) fail("falha ao iniciar processo do gbak");
    // A tool killed by a signal reports the shell's code for it (128 + signal).
    const int exitCode = result.signal != 0 ? 128 + result.signal : result.exitCode;
    if (exitCode != 0) fail(fmt::format("gbak.exe finalizou com erro - código: {}", exitCode));
    if (!fs::exists(backupFile)) fail("arquivo .fbk não foi gerado");

    TExtraController::GravaLog("zipando script do backup");
    try {
        // Written under a temporary name: the previous archive stays until this one is complete.
        zip::ZipWriter archive(out / (prefix + "_Quor.zip"));
        archive.addFile(backupFile.filename().string(), backupFile);
        archive.commit();
    } catch (const std::exception& e) {
        fail(std::string("erro ao zipar backup: ") + e.what());
    }

    TExtraController::GravaLog("removendo arquivo fbk");
    fs::remove(backupFile);
    TExtraController::GravaLog("backup concluido!");
}

void writeErrorFile(const TConfiguracaoVO& configuracao, const std::string& message) {
    try {
        const auto p = splitDateTime(agentNow());
        platform::appendToFile(
            combinePath(configuracao.FCaminhoServidor, "backup_error.log"),
            fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} - Erro ao gerar backup: {}\r\n",
                        p.year, p.month, p.day, p.hour, p.minute, p.second, message));
    } catch (...) {
        // Nothing is left to report to.
    }
}

// Background jobs still running, so the headless mode and tests can wait for them.
struct RunningJobs {
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;
};

RunningJobs& runningJobs() {
    static RunningJobs* jobs = new RunningJobs();  // outlives detached threads at exit
    return *jobs;
}

}  // namespace

BackupOutcome TBackupIntegraCorvaneController::GeraBackupDBIntegra() {
    const auto configuracao = Configuracao();
    if (!configuracao) return BackupOutcome::Failed;
    try {
        runJob(*configuracao);
        return BackupOutcome::ArchiveWritten;
    } catch (const std::exception& e) {
        writeErrorFile(*configuracao, e.what());
    } catch (...) {
        writeErrorFile(*configuracao, "erro desconhecido");
    }
    return BackupOutcome::Failed;
}

bool TBackupIntegraCorvaneController::GeraBackupDBIntegraThread() {
    auto& jobs = runningJobs();
    {
        std::lock_guard lock(jobs.mutex);
        ++jobs.count;
    }
    std::thread([&jobs] {
        GeraBackupDBIntegra();
        std::lock_guard lock(jobs.mutex);
        --jobs.count;
        jobs.ended.notify_all();
    }).detach();
    return true;
}

void TBackupIntegraCorvaneController::aguardaBackups() {
    auto& jobs = runningJobs();
    std::unique_lock lock(jobs.mutex);
    jobs.ended.wait(lock, [&jobs] { return jobs.count == 0; });
}

std::string TBackuptIntegracaoController::textoGatilho(const std::string& backuNro) {
    if (backuNro == "1") return "na inicializacao do windows";
    if (backuNro == "2") return "entre 11:00 - 12:00";
    if (backuNro == "3") return "entre 16:00 - 18:00";
    return {};
}

bool TBackuptIntegracaoController::comandaBackpIntegra(const std::string& backuNro) {
    TExtraController::GravaLog("Iniciano geracao de backup: " + textoGatilho(backuNro));
    TBackupIntegraCorvaneController::GeraBackupDBIntegraThread();
    return false;
}

BackupOutcome TBackuptIntegracaoController::executaBackup(const std::string& backuNro) {
    TExtraController::GravaLog("Iniciano geracao de backup: " + textoGatilho(backuNro));
    return TBackupIntegraCorvaneController::GeraBackupDBIntegra();
}

}  // namespace quor::agent
