#pragma once
// The database backup job: runs the backup tool beside the agent into R2, zips the result into
// R2/CopiaSeguranca_<weekday>_Quor.zip (written under a temporary name, renamed when complete) and
// removes the unzipped backup. Every step is logged; failures also go to backup_error.log.
// Before the new archive replaces the previous one it is read back (CRC of its entry, and the
// entry must be a database backup); a bad one is discarded like any failed backup.
// The tool runs under the configured time limit (FLimiteBackup). A failed run removes what it
// left of the backup file; failing to remove it after a good zip does not fail the backup.
//
// Two jobs never write the same files at once, also across processes: each holds a lock file in
// R2 while it writes there, and a job that finds the lock taken waits for the running one and then
// runs (a trigger during a backup is queued, never dropped).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/configuracao.h"
#include "platform/process.h"

namespace quor::agent {

// The backup tool beside the agent.
std::filesystem::path backupToolPath(const TConfiguracaoVO& configuracao);
// Runs the backup tool with the arguments, as SYSDBA through its environment and under the
// configured time limit; its standard output and error go to `errorFile` when one is given.
platform::ProcessResult runBackupTool(const TConfiguracaoVO& configuracao,
                                      const std::vector<std::string>& arguments,
                                      std::optional<std::filesystem::path> errorFile = {});

// The lines of the tool's output that say why it failed: its errors and the line saying the
// backup stopped ("Backup incomplete"), at most 20; when none is recognised, its last 3 lines.
std::vector<std::string> toolFailureLines(std::string_view output);
// Logs toolFailureLines of the output file as failure lines, each "gbak.exe: " + the line.
void logBackupToolOutput(const std::filesystem::path& outputFile);

// What a finished job reports.
enum class BackupOutcome { ArchiveWritten, Failed };

class TBackupIntegraCorvaneController {
public:
    // Called on the job's thread when a job started by GeraBackupDBIntegraThread has ended;
    // empty: nobody is told.
    using AoTerminar = std::function<void(BackupOutcome)>;
    static void setAoTerminar(AoTerminar listener);
    // Starts the job body on a background thread of its own and returns true at once; a job that
    // wrote its archive is followed by the weekly test restore when one is due.
    static bool GeraBackupDBIntegraThread();
    // The job body, on the calling thread. Never throws.
    static BackupOutcome GeraBackupDBIntegra();
    // Blocks until every job started by GeraBackupDBIntegraThread has ended (headless mode, tests).
    static void aguardaBackups();
    // Runs on each written archive just before its read-back (tests damage it here, as a failing
    // disk would); empty by default.
    static void setAntesDaConferencia(std::function<void(const std::filesystem::path&)> hook);
};

// The trigger of a backup the operator asked for (the tray menu, --backup-now).
inline constexpr const char* kGatilhoOperador = "operador";

class TBackuptIntegracaoController {
public:
    // Logs "Iniciano geracao de backup: " + the trigger's text ("1" start-up, "2" 11:00 window,
    // "3" 16:00 window, kGatilhoOperador "pelo operador", anything else nothing), starts the
    // background job and returns false.
    static bool comandaBackpIntegra(const std::string& backuNro);
    // The same announcement, then the job on the calling thread (headless --backup-now).
    static BackupOutcome executaBackup(const std::string& backuNro);
    // The announcement text of a trigger code.
    static std::string textoGatilho(const std::string& backuNro);
};

}  // namespace quor::agent
