// Cofrex, the backup agent. Without options it opens its window and schedule; with --no-gui it
// runs on servers without a desktop: one backup (--backup-now), the monthly XML archive
// (--archive-now) or, with no action, the schedule itself. Exit codes: 0 done, 1 failed, 64 usage.
// It works in its own folder, or in the installation folder --install-dir names (an agent
// installed in the system's program folder, the backup tool beside it).
// --status reports the backups for monitoring tools, with their exit codes (0 to 3; a bad call
// with --status is UNKNOWN, 3, with one status line); --verify
// restores a backup archive into a scratch database to prove it can be restored.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/conexao.h"
#include "config/configuracao.h"
#include "config/extra_controller.h"
#include "jobs/backup_job.h"
#include "jobs/backup_status.h"
#include "jobs/envio_mensal_xml.h"
#include "jobs/restore_check.h"
#include "platform/display.h"
#include "platform/engine_folder.h"
#include "platform/exec.h"
#include "platform/files.h"
#include "platform/termination_signal.h"
#include "quor_version.h"
#include "schedule/run_headless.h"
#if defined(QUOR_WITH_GUI) && __has_include("ui/run_window.h")
#define COFREX_HAS_WINDOW 1
#include "ui/run_window.h"
#endif

namespace {

using namespace quor::agent;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 64;

// Loads the configuration and sends the log's echo to standard output, failures to standard
// error; false when it failed.
bool startHeadless(const AgentFolders& folders) {
    TExtraController::setEcho(
        [](const std::string& line) {
            std::fputs((line + "\n").c_str(), stdout);
            std::fflush(stdout);
        },
        true);
    TExtraController::setFailureOutput(
        [](const std::string& line) { std::fputs((line + "\n").c_str(), stderr); });
    try {
        setConfiguracao(TConfiguracaoController::PegaConfiguracao(folders));
        return true;
    } catch (const std::exception&) {
        return false;  // the reason went to standard error with its log line
    }
}

int backupNow(const AgentFolders& folders) {
    if (!startHeadless(folders)) return kExitFailed;
    return TBackuptIntegracaoController::executaBackup(kGatilhoOperador) ==
                   BackupOutcome::ArchiveWritten
               ? kExitOk
               : kExitFailed;
}

int archiveNow(const AgentFolders& folders, bool force) {
    if (!startHeadless(folders)) return kExitFailed;
    auto resultado = ResultadoEnvioMensal::Incompleto;
    try {
        resultado = TEnvioMensalXML_R2Controller::executaEnvioMensal(force);
    } catch (const std::exception&) {
        // The reason went to standard error with its log line.
    }
    TInstanciaController::GetInstance().Conexao().Desconectar();
    return resultado == ResultadoEnvioMensal::Incompleto ? kExitFailed : kExitOk;
}

int verify(const AgentFolders& folders, const std::string& archive) {
    if (!startHeadless(folders)) return kExitFailed;
    std::optional<std::filesystem::path> chosen;
    if (!archive.empty()) chosen = std::filesystem::absolute(archive);
    return TTesteRestauracaoController::Executa(chosen) ? kExitOk : kExitFailed;
}

// The first line for monitoring tools, the details after; no log lines on standard output.
int status(const AgentFolders& folders, int maxAgeHours) {
    const auto maxAge = std::chrono::hours(maxAgeHours);
    try {
        const auto configuracao = TConfiguracaoController::PegaConfiguracao(folders);
        const auto relatorio =
            relatorioStatus(*configuracao, maxAge, std::chrono::system_clock::now(),
                            lePeriodoRegistrado(*configuracao));
        std::fputs(relatorio.texto.c_str(), stdout);
        return static_cast<int>(relatorio.situacao);
    } catch (const std::exception& e) {
        std::printf("UNKNOWN - configuração ilegível: %s\n", escapeControl(e.what()).c_str());
        return static_cast<int>(Situacao::Unknown);
    }
}

bool asksForStatus(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--status") return true;
    return false;
}

int statusUsageError(const std::string& reason) {
    std::printf("UNKNOWN - uso inválido: %s\n", escapeControl(reason).c_str());
    return static_cast<int>(Situacao::Unknown);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Cofrex: copia de seguranca da base e arquivo mensal dos XMLs", "Cofrex"};
    app.set_version_flag("--version", fmt::format("Cofrex {} (revisao {})", quor::kVersionBuild,
                                                  quor::kSourceRevision));
    bool noGui = false, backup = false, archive = false;
    app.add_flag("--no-gui", noGui, "Sem janela (servidor sem area de trabalho)");
    std::string installDir;
    app.add_option("--install-dir", installDir,
                   "Pasta da instalacao (Conexao.ini, R2); padrao: a pasta do Cofrex. O gbak fica "
                   "ao lado do Cofrex")
        ->check(CLI::ExistingDirectory);
    auto* backupOption =
        app.add_flag("--backup-now", backup, "Gera uma copia de seguranca e termina");
    auto* archiveOption =
        app.add_flag("--archive-now", archive, "Gera o arquivo mensal dos XMLs e termina");
    backupOption->excludes(archiveOption);
    bool force = false;
    app.add_flag("--force", force,
                 "Com --archive-now: substitui um arquivo mensal que tem mais XMLs que o novo")
        ->needs(archiveOption);
    bool statusWanted = false;
    int maxAgeHours = 26;
    auto* statusOption = app.add_flag(
        "--status", statusWanted,
        "Estado dos backups para monitoramento (saida 0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN)");
    auto* maxAgeOption =
        app.add_option("--max-age", maxAgeHours, "Idade maxima do ultimo backup em horas (26)")
            ->check(CLI::Range(1, 24 * 366));
    maxAgeOption->needs(statusOption);
    std::string verifyArchive;
    auto* verifyOption = app.add_option("--verify", verifyArchive,
                                        "Restaura o backup (padrao: o mais novo em R2) numa base "
                                        "temporaria e confere; saida 0 quando restaurou")
                             ->expected(0, 1);
    verifyOption->excludes(backupOption)->excludes(archiveOption)->excludes(statusOption);
    statusOption->excludes(backupOption)->excludes(archiveOption);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A monitoring tool reads one status line and the plugin codes, also for a bad call.
        if (asksForStatus(argc, argv) && e.get_exit_code() != 0) return statusUsageError(e.what());
        const int code = app.exit(e);
        return code == 0 ? kExitOk : kExitUsage;
    }
    if ((backup || archive) && !noGui) {
        std::fputs("--backup-now e --archive-now exigem --no-gui\n", stderr);
        return kExitUsage;
    }
    AgentFolders folders;
    if (!installDir.empty()) {
        folders.installation = std::filesystem::absolute(installDir);
        folders.tool = quor::platform::executableDir();
    }
    // Before the client library's first use: every program of the installation shares it.
    quor::platform::useInstallationEngineFolder(
        folders.installation.value_or(quor::platform::executableDir()));
    if (statusWanted) return status(folders, maxAgeHours);
    const bool oneShot = backup || archive || verifyOption->count() > 0;
    if (noGui && !oneShot) return quor::agent::schedule::runHeadless(folders);
    if (oneShot) {
        // A one-shot action ends at once on a termination signal, as failed, leaving no scratch
        // folder behind.
        quor::platform::TerminationSignalWatch endOnSignal({}, kExitFailed,
                                                           std::chrono::milliseconds(0));
        if (verifyOption->count() > 0) return verify(folders, verifyArchive);
        if (backup) return backupNow(folders);
        return archiveNow(folders, force);
    }
    if (!quor::platform::hasGraphicalDisplay()) {
        std::fputs("Cofrex: nenhuma tela grafica para a janela (DISPLAY vazio); use --no-gui\n",
                   stderr);
        return kExitUsage;
    }
#ifdef COFREX_HAS_WINDOW
    return quor::agent::ui::runWindow(argc, argv, folders);
#else
    const std::filesystem::path janela = QUOR_WINDOW_PROGRAM;
    std::error_code ec;
    if (std::filesystem::exists(janela, ec)) {
        // The window works in this agent's installation folder, not in its own.
        std::vector<std::string> arguments(argv + 1, argv + argc);
        if (installDir.empty())
            arguments.insert(arguments.end(),
                             {"--install-dir", quor::platform::executableDir().string()});
        const std::string falha = quor::platform::execProgram(janela, arguments);
        std::fprintf(stderr, "Cofrex: %s: %s\n", janela.c_str(), falha.c_str());
        return kExitFailed;
    }
    std::fputs("Cofrex: compilado sem janela; use --no-gui\n", stderr);
    return kExitUsage;
#endif
}
