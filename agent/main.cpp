// Cofrex, the backup agent. Without options it opens its window and schedule; with --no-gui it
// runs on servers without a desktop: one backup (--backup-now), the monthly XML archive
// (--archive-now) or, with no action, the schedule itself. Exit codes: 0 done, 1 failed, 64 usage.
// --status reports the backups for monitoring tools, with their exit codes (0 to 3; a bad call
// with --status is UNKNOWN, 3, with one status line); --verify
// restores a backup archive into a scratch database to prove it can be restored.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string_view>

#include "config/conexao.h"
#include "config/configuracao.h"
#include "config/extra_controller.h"
#include "jobs/backup_job.h"
#include "jobs/backup_status.h"
#include "jobs/envio_mensal_xml.h"
#include "jobs/restore_check.h"
#include "platform/termination_signal.h"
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
bool startHeadless() {
    TExtraController::setEcho(
        [](const std::string& line) {
            std::fputs((line + "\n").c_str(), stdout);
            std::fflush(stdout);
        },
        true);
    TExtraController::setFailureOutput(
        [](const std::string& line) { std::fputs((line + "\n").c_str(), stderr); });
    try {
        setConfiguracao(TConfiguracaoController::PegaConfiguracao());
        return true;
    } catch (const std::exception&) {
        return false;  // the reason went to standard error with its log line
    }
}

int backupNow() {
    if (!startHeadless()) return kExitFailed;
    return TBackuptIntegracaoController::executaBackup(kGatilhoOperador) ==
                   BackupOutcome::ArchiveWritten
               ? kExitOk
               : kExitFailed;
}

int archiveNow(bool force) {
    if (!startHeadless()) return kExitFailed;
    auto resultado = ResultadoEnvioMensal::Incompleto;
    try {
        resultado = TEnvioMensalXML_R2Controller::executaEnvioMensal(force);
    } catch (const std::exception&) {
        // The reason went to standard error with its log line.
    }
    TInstanciaController::GetInstance().Conexao().Desconectar();
    return resultado == ResultadoEnvioMensal::Incompleto ? kExitFailed : kExitOk;
}

int verify(const std::string& archive) {
    if (!startHeadless()) return kExitFailed;
    std::optional<std::filesystem::path> chosen;
    if (!archive.empty()) chosen = std::filesystem::absolute(archive);
    return TTesteRestauracaoController::Executa(chosen) ? kExitOk : kExitFailed;
}

// The first line for monitoring tools, the details after; no log lines on standard output.
int status(int maxAgeHours) {
    const auto maxAge = std::chrono::hours(maxAgeHours);
    try {
        const auto configuracao = TConfiguracaoController::PegaConfiguracao();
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
    CLI::App app{"Cofrex: copia de seguranca da base e arquivo mensal dos XMLs"};
    bool noGui = false, backup = false, archive = false;
    app.add_flag("--no-gui", noGui, "Sem janela (servidor sem area de trabalho)");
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
    if (statusWanted) return status(maxAgeHours);
    const bool oneShot = backup || archive || verifyOption->count() > 0;
    if (noGui && !oneShot) return quor::agent::schedule::runHeadless();
    if (oneShot) {
        // A one-shot action ends at once on a termination signal, as failed, leaving no scratch
        // folder behind.
        quor::platform::TerminationSignalWatch endOnSignal({}, kExitFailed,
                                                           std::chrono::milliseconds(0));
        if (verifyOption->count() > 0) return verify(verifyArchive);
        if (backup) return backupNow();
        return archiveNow(force);
    }
#ifdef COFREX_HAS_WINDOW
    return quor::agent::ui::runWindow(argc, argv);
#else
    std::fputs("Cofrex: compilado sem janela; use --no-gui\n", stderr);
    return kExitUsage;
#endif
}
