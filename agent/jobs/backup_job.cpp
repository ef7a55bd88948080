#include "jobs/backup_job.h"

#include <fmt/format.h>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "config/agent_files.h"
#include "config/configuracao.h"
#include "config/extra_controller.h"
#include "jobs/restore_check.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/locale.h"
#include "platform/process.h"
#include "zip/zip_archive.h"

namespace quor::agent {

namespace fs = std::filesystem;

namespace {

const std::string kBackupTool = platform::executableFileName("gbak");

// Abandons the job after its reason was logged; the error file gets the same reason.
struct SilentAbort : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

std::string describeLimit(std::chrono::milliseconds limit) {
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(limit);
    if (minutes.count() > 0 && minutes == limit) return fmt::format("{} min", minutes.count());
    return fmt::format("{} s", std::chrono::duration<double>(limit).count());
}

// A written archive that failed its read-back.
struct ConferenceFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::function<void(const fs::path&)>& beforeReadBack() {
    static std::function<void(const fs::path&)> hook;
    return hook;
}

// gbak's backup files start with the program's record: record type 0, the backup format
// attribute (2), its length (4) and the format version, little-endian.
bool looksLikeDatabaseBackup(std::string_view head) {
    if (head.size() < 7 || head[0] != 0 || head[1] != 2 || head[2] != 4) return false;
    const auto byte = [&head](size_t i) { return static_cast<uint32_t>(uint8_t(head[i])); };
    const uint32_t version = byte(3) | byte(4) << 8 | byte(5) << 16 | byte(6) << 24;
    return version >= 1 && version < 100;
}

// Reads the new archive back before it may replace the last good one: its one entry must be
// whole (CRC checked) and hold a database backup.
void readBack(const fs::path& written, const std::string& entryName) {
    if (beforeReadBack()) beforeReadBack()(written);
    try {
        const auto entries = zip::listZip(written);
        if (entries.size() != 1 || entries[0].name != entryName)
            throw ConferenceFailed("o arquivo não tem a entrada " + entryName);
        std::string head;
        zip::streamZipEntry(written, entryName, [&head](std::string_view chunk) {
            if (head.size() < 16) head.append(chunk.substr(0, 16 - head.size()));
        });
        if (!looksLikeDatabaseBackup(head))
            throw ConferenceFailed("o conteúdo não é um backup do banco de dados");
    } catch (const ConferenceFailed&) {
        throw;
    } catch (const std::exception& e) {
        throw ConferenceFailed(e.what());
    }
}

// The backup tool's standard output and error, kept in a file beside the backup while the tool
// runs (R2 is held by the job's lock) and removed afterwards.
class ToolErrors {
public:
    explicit ToolErrors(fs::path file) : file_(std::move(file)) {}
    ~ToolErrors() {
        std::error_code ignored;
        fs::remove(file_, ignored);
    }
    ToolErrors(const ToolErrors&) = delete;
    ToolErrors& operator=(const ToolErrors&) = delete;

    const fs::path& file() const { return file_; }

    void log() const { logBackupToolOutput(file_); }

private:
    fs::path file_;
};

}  // namespace

std::vector<std::string> toolFailureLines(std::string_view output) {
    constexpr std::size_t kMostLines = 20;  // a flood of errors says no more than its start
    constexpr std::size_t kLastLines = 3;
    std::vector<std::string> failures, last;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        std::string line(output.substr(start, end - start));
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // Not the verbose progress: its errors, and the line that says the backup stopped.
        if ((line.find("ERROR") != std::string::npos ||
             line.find("incomplete") != std::string::npos ||
             line.find("Exiting before completion") != std::string::npos) &&
            failures.size() < kMostLines)
            failures.push_back(line);
        last.push_back(std::move(line));
        if (last.size() > kLastLines) last.erase(last.begin());
    }
    return failures.empty() ? last : failures;
}

void logBackupToolOutput(const fs::path& outputFile) {
    std::string text;
    try {
        text = platform::readFile(outputFile);
    } catch (const std::exception&) {
        return;
    }
    for (const std::string& line : toolFailureLines(text))
        TExtraController::GravaFalha("gbak.exe: " + escapeControl(line));
}

namespace {

// One run of the job body. A run that fails after the tool was started removes what it left of
// the backup file before logging why: on a full disk that frees the room the log line needs.
class BackupRun {
public:
    explicit BackupRun(const TConfiguracaoVO& configuracao) : configuracao_(configuracao) {}

    void run();

    [[noreturn]] void fail(const std::string& logLine) {
        discardPartialBackup();
        TExtraController::GravaFalha(logLine);
        throw SilentAbort(logLine);
    }

    void discardPartialBackup() {
        if (backupFile_.empty()) return;
        std::error_code error;
        const auto status = fs::symlink_status(backupFile_, error);
        // A folder of that name is not the tool's output: left alone.
        if (!error && status.type() != fs::file_type::directory) fs::remove(backupFile_, error);
        backupFile_.clear();
    }

private:
    const TConfiguracaoVO& configuracao_;
    fs::path backupFile_;  // set while a backup file of this run may exist
};

void BackupRun::run() {
    TExtraController::GravaLog("Iniciando rotina de backup");
    const std::string& base = configuracao_.FCaminhoServidor;

    const fs::path tool = backupToolPath(configuracao_);
    const std::string toolText = escapeControl(tool.string());
    TExtraController::GravaLog("caminho gbak.exe: " + toolText);
    if (!fs::exists(tool)) fail("gbak.exe não encontrado: " + toolText);
    // An empty or damaged Conexao.ini would run the tool on a folder (no database file name).
    if (auto problema = problemaConexao(configuracao_))
        fail("backup não iniciado: " + escapeControl(*problema));

    const fs::path out = combinePath(base, "R2");
    if (!fs::exists(out)) {
        TExtraController::GravaLog("criando diretorio R2");
        fs::create_directories(out);
    }
    // Held until the archive is in place: a second job waits here for this one.
    const platform::FileLock lock(out / "CopiaSeguranca.lock");

    const std::string prefix = "CopiaSeguranca_" + weekdayAbbreviation(dateOf(agentNow()));
    const std::string database = backupDatabaseString(configuracao_);
    const fs::path backupFile = out / (prefix + "_Quor.fbk");
    // The password reaches the tool through its environment, never its command line or the log.
    TExtraController::GravaLog("Usando comando: " + toolText + " -b -v -user SYSDBA " +
                               escapeControl(quoted(database) + " " + quoted(backupFile.string())));

    backupFile_ = backupFile;
    // The copy holds the whole shop: the tool writes into a file already private to us, made
    // anew (a link of that name is removed, never written through).
    { const platform::PrivateFile created(backupFile); }
    // The tool's own error lines say why it failed (database down, wrong path, no rights).
    const ToolErrors toolErrors(out / (prefix + "_gbak.err"));
    const auto result =
        runBackupTool(configuracao_, {"-b", "-v", "-user", "SYSDBA", database, backupFile.string()},
                      toolErrors.file());
    if (result.timedOut || result.exitCode != 0 || result.signal != 0) toolErrors.log();
    if (!result.started) fail("falha ao iniciar processo do gbak");
    if (result.timedOut)
        fail("gbak.exe excedeu o tempo limite (" + describeLimit(configuracao_.FLimiteBackup) +
             ") e foi encerrado");
    // A tool killed by a signal reports the shell's code for it (128 + signal).
    const int exitCode = result.signal != 0 ? 128 + result.signal : result.exitCode;
    if (exitCode != 0) fail(fmt::format("gbak.exe finalizou com erro - código: {}", exitCode));
    // The file was made empty before the tool ran: empty still means the tool wrote nothing.
    std::error_code sizeError;
    if (!fs::exists(backupFile) ||
        (fs::is_regular_file(backupFile) && fs::file_size(backupFile, sizeError) == 0))
        fail("arquivo .fbk não foi gerado");

    TExtraController::GravaLog("zipando script do backup");
    try {
        // Written under a temporary name: the previous archive stays until this one is complete
        // and read back.
        const std::string entryName = backupFile.filename().string();
        zip::ZipWriter archive(out / (prefix + "_Quor.zip"));
        archive.addFile(entryName, backupFile);
        archive.commit({}, [&entryName](const fs::path& written) { readBack(written, entryName); });
    } catch (const ConferenceFailed& e) {
        fail("backup descartado na conferência, o anterior foi mantido: " +
             escapeControl(e.what()));
    } catch (const std::exception& e) {
        fail("erro ao zipar backup: " + escapeControl(e.what()));
    }

    // The archive is in place: the backup is done whatever happens to the unzipped copy.
    backupFile_.clear();
    TExtraController::GravaLog("removendo arquivo fbk");
    std::error_code removeError;
    fs::remove(backupFile, removeError);
    if (removeError)
        TExtraController::GravaFalha("não foi possível remover o arquivo fbk: " +
                                     escapeControl(removeError.message()));
    TExtraController::GravaLog("backup concluido!");
}

void writeErrorFile(const TConfiguracaoVO& configuracao, const std::string& message) {
    try {
        const auto p = splitDateTime(agentNow());
        platform::appendToFile(
            combinePath(configuracao.FCaminhoServidor, "backup_error.log"),
            fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} - Erro ao gerar backup: {}\r\n",
                        p.year, p.month, p.day, p.hour, p.minute, p.second,
                        escapeControl(message)));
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

fs::path backupToolPath(const TConfiguracaoVO& configuracao) {
    const std::string& folder = configuracao.FPastaFerramenta.empty()
                                    ? configuracao.FPathExecutavel
                                    : configuracao.FPastaFerramenta;
    return fs::path(folder) / kBackupTool;
}

platform::ProcessResult runBackupTool(const TConfiguracaoVO& configuracao,
                                      const std::vector<std::string>& arguments,
                                      std::optional<std::filesystem::path> errorFile) {
    std::vector<std::string> argv{backupToolPath(configuracao).string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    platform::ProcessOptions options;
    // The password reaches the tool through its environment, never its command line.
    options.extraEnv = {{"ISC_USER", "SYSDBA"}, {"ISC_PASSWORD", agentDbPassword()}};
    // It reads the database path as UTF-8, as this program does (a folder such as "Gestão").
    options.extraEnv["LC_ALL"] = platform::utf8LocaleName();
    // A tool that hangs must not hold the lock, and with it every later backup, for good.
    options.timeLimit = configuracao.FLimiteBackup;
    options.errorFile = std::move(errorFile);
    // Its failure lines come on both ("Backup incomplete" on standard output).
    options.outputToErrorFile = true;
    return platform::runAndWait(argv, options);
}

BackupOutcome TBackupIntegraCorvaneController::GeraBackupDBIntegra() {
    const auto configuracao = Configuracao();
    if (!configuracao) return BackupOutcome::Failed;
    BackupRun run(*configuracao);
    std::string reason;
    try {
        run.run();
        return BackupOutcome::ArchiveWritten;
    } catch (const SilentAbort& abort) {
        reason = abort.what();  // its own line is in the log already
    } catch (const std::exception& e) {
        reason = e.what();
        run.discardPartialBackup();
        // No line of its own yet (R2 cannot be created, the database on another server...).
        TExtraController::GerarException("Erro ao gerar backup!", reason, true);
    } catch (...) {
        reason = "erro desconhecido";
        run.discardPartialBackup();
        TExtraController::GerarException("Erro ao gerar backup!", reason, true);
    }
    writeErrorFile(*configuracao, reason);
    return BackupOutcome::Failed;
}

namespace {

struct FinishListener {
    std::mutex mutex;
    TBackupIntegraCorvaneController::AoTerminar listener;
};

FinishListener& finishListener() {
    static auto* state = new FinishListener();  // outlives detached jobs at exit
    return *state;
}

void tellFinished(BackupOutcome outcome) {
    auto& state = finishListener();
    std::lock_guard lock(state.mutex);
    if (state.listener) state.listener(outcome);
}

}  // namespace

void TBackupIntegraCorvaneController::setAoTerminar(AoTerminar listener) {
    auto& state = finishListener();
    std::lock_guard lock(state.mutex);
    state.listener = std::move(listener);
}

bool TBackupIntegraCorvaneController::GeraBackupDBIntegraThread() {
    auto& jobs = runningJobs();
    {
        std::lock_guard lock(jobs.mutex);
        ++jobs.count;
    }
    std::thread([&jobs] {
        const BackupOutcome outcome = GeraBackupDBIntegra();
        if (outcome == BackupOutcome::ArchiveWritten) TTesteRestauracaoController::ExecutaSemanal();
        tellFinished(outcome);
        std::lock_guard lock(jobs.mutex);
        --jobs.count;
        jobs.ended.notify_all();
    }).detach();
    return true;
}

void TBackupIntegraCorvaneController::setAntesDaConferencia(
    std::function<void(const fs::path&)> hook) {
    beforeReadBack() = std::move(hook);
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
    if (backuNro == kGatilhoOperador) return "pelo operador";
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
