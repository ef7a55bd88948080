/*
 * Parses the command line with CLI11 and runs Release without a window, mapping each outcome to
 * the exit statuses of cli.h. runHeadless sets up the termination-signal watch and the optional
 * statement trace, then runCommand picks one maintenance action or the update. When standard error
 * is a terminal and no maintenance action is asked for, the update runs through a TerminalOperator
 * with a progress line and a closing summary; otherwise a ConsoleOperator writes plain lines. Both
 * paths build a TFDataModule, an EtapasInstalacao and an UpdateRun in that order, then copy the
 * options into the run's settings before anything runs.
 */
#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>

#include "cli/console_operator.h"
#include "cli/run_summary.h"
#include "cli/terminal_operator.h"
#include "db/statement_trace.h"
#include "installation/etapas_instalacao.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "platform/termination_signal.h"
#include "plumbing/conversao.h"
#include "quor_version.h"
#include "update_run/maintenance.h"
#include "update_run/schema_check.h"
#include "update_run/update_run.h"

namespace quor::release {

namespace {

// Printed by --help above the option list; it restates the exit statuses of cli.h, so it has to
// change with them.
const char* const kDescricao =
    "Release 9175: updates an installation of the suite (program files and the back-office "
    "database) to build 9175.\n"
    "\n"
    "Without --no-gui the update window opens. With --no-gui one update runs without a "
    "display:\n"
    "  standard output  the run log, UTF-8, each logged text as its lines (a text that ends in a\n"
    "                   line break, such as the \"SQL ... \" lines, is followed by an empty line)\n"
    "  standard error   message boxes as CAPTION: TEXT (Release when a box has no caption) and\n"
    "                   progress texts as > TEXT; on a terminal, instead of the > TEXT lines,\n"
    "                   one progress line updated in place (stage, gate k de n, step, elapsed\n"
    "                   time) and a summary at the end\n"
    "  exit status      0 the pre-check passed and the run ended; 2 the pre-check refused the\n"
    "                   database; 1 an unguarded failure; 64 a usage error\n"
    "\n"
    "Maintenance actions run alone instead of the update (exit 0 on success, 1 on failure):\n"
    "--plan, --migrate-cost-centres, --import-ibpt, --history, --check [--json]. While an update\n"
    "holds the database (from any PC), an update and the other actions refuse with exit 2 and\n"
    "the box \"outra atualização\"; --history and --check still answer.\n"
    "\n"
    "Every update, with or without a window, also keeps its run log in the installation folder:\n"
    "logs/Release_YYYY-MM-DD_HH-MM-SS.log (UTF-8).\n"
    "\n"
    "The database is reached through Conexao.ini of the installation folder as user SYSDBA. The\n"
    "password is read from the environment variable QUOR_DB_PASSWORD; when it is not set, the\n"
    "suite's installation default is used.";

// Runs before any stage or maintenance action, so every path sees the same folders; an absent
// folder falls back to its default. Each --skip-program name, already checked by the parser,
// clears the flag that programa returns for it.
void preparaExecucao(UpdateRun& run, const LaunchOptions& options) {
    run.settings.caminhoAtualizacao = options.installDir.value_or(defaultInstallFolder());
    run.settings.pastaRelease = options.releaseDir.value_or(defaultReleaseFolder());
    run.settings.opcoes.cbxExecutarBackup = !options.noBackup;
    for (const auto& nome : options.skipPrograms) *run.settings.opcoes.programa(nome) = false;
}

// Lines of a maintenance entry on standard output; nullopt: it refused (its boxes shown).
int printLines(const std::optional<std::vector<std::string>>& lines, const UpdateRun& run,
               std::ostream& out) {
    // An absent list means the action refused and has already shown its boxes: exit 2 when another
    // update holds the database, else 1.
    if (!lines) return run.outraEmAndamento() ? kExitRecusada : kExitFalha;
    for (const auto& line : *lines) out << line << '\n';
    out.flush();
    return kExitOk;
}

// What the database lacks of what the gates its stored build has passed create: the findings
// on standard output (one line each, or JSON), the connection's messages on standard error.
int verificaEstrutura(UpdateRun& run, bool json, std::ostream& out) {
    // checkSchema gives nothing when the database cannot be read, which is exit 2, kept apart from
    // exit 1 for findings.
    const auto verificacao = Maintenance(run).checkSchema();
    if (!verificacao) return kExitIlegivel;
    if (json)
        out << findingsJson(*verificacao);
    else
        for (const auto& linha : findingLines(*verificacao)) out << linha << '\n';
    out.flush();
    // Findings give 1, the same value as kExitFalha, so a script can tell a database that lacks
    // objects from one it could not read.
    return verificacao->findings.empty() ? kExitOk : kExitFalha;
}

// The database copy's service messages: with --verbose on standard error, else nowhere.
EtapasInstalacao::LinhasDaCopia linhasDaCopia(const LaunchOptions& options,
                                              std::function<void(const std::string&)> para) {
    // Without --verbose an empty function is handed over, so the copy's messages are dropped.
    return options.verbose ? std::move(para) : EtapasInstalacao::LinhasDaCopia{};
}

// A false return from IniciaIntalacao means the pre-check refused the database (2); a run that
// returned but was interrupted counts as a failure (1).
int executaAtualizacao(UpdateRun& run, Operator& op) {
    try {
        if (!run.IniciaIntalacao()) return kExitRecusada;
        return run.interrompida() ? kExitFalha : kExitOk;
    } catch (const db::DbError& e) {
        // Anything that escapes the run is shown as an error box with an empty caption and ends as
        // exit 1, so no exception leaves runHeadless.
        op.messageBox({e.message(), "", MessageIcon::Error});
    } catch (const std::exception& e) {
        op.messageBox({e.what(), "", MessageIcon::Error});
    }
    return kExitFalha;
}

// The stored build as the database holds it now; empty when it cannot be read.
std::optional<int> buildGravada(UpdateRun& run) {
    // Read after the run, so it gives the build the update reached. Any exception while reading or
    // converting gives nothing, and the summary still prints.
    try {
        return StrToInt(FnPegaVersaoBuildNoBanco(run.runner()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// One update with its progress line and, at the end, its summary on the terminal.
int atualizaNoTerminal(const LaunchOptions& options, const ConsoleStreams& console) {
    TerminalOperator op(console.out, console.err, console.outIsTerminal, console.columns);
    TFDataModule data;
    // With --verbose the copy's messages go through the terminal operator, not straight to the
    // stream, because the progress line is drawn on that same stream.
    EtapasInstalacao etapas(
        nullptr, linhasDaCopia(options, [&op](const std::string& l) { op.lineOfItsOwn(l); }));
    UpdateRun run(data, op, &etapas);
    preparaExecucao(run, options);
    StageClock relogio;
    // Set before the run starts, so the first stage is timed too; each new stage ends the previous
    // one's time and renames the progress line.
    run.observadorEtapas = [&](EtapaExecucao etapa) {
        relogio.begin(etapa);
        op.stage(nomeEtapa(etapa));
    };
    run.observadorProgressoGates = [&](int k, int n, const std::string& nome) {
        op.gate(k, n, nome);
    };
    const int status = executaAtualizacao(run, op);
    // The last stage's time is closed and the progress line finished before the summary writes to
    // the same stream.
    relogio.end();
    op.finish();

    RunSummary resumo;
    // The build before is taken only when the verification stage ran and read a nonzero build.
    // Without it, buildAfter and databaseState stay unset, for example when the run stopped before
    // Verificacao.
    if (relogio.ran(EtapaExecucao::Verificacao) && run.state().aBuildNoBanco != 0)
        resumo.buildBefore = run.state().aBuildNoBanco;
    if (resumo.buildBefore) resumo.buildAfter = buildGravada(run);
    resumo.statements = run.runner().count();
    resumo.stageTimes = relogio.times();
    resumo.copyRan = relogio.ran(EtapaExecucao::CopiaBanco);
    resumo.copyFile = etapas.copiaGravada();
    resumo.runLogFile = run.arquivoRegistro();
    if (resumo.buildBefore) resumo.databaseState = run.situacaoBanco();
    // The summary does not change the exit status; status is the one executaAtualizacao returned.
    for (const auto& linha : summaryLines(resumo)) console.err << linha << '\n';
    console.err.flush();
    return status;
}

}  // namespace

// errIsTerminal tests standard error and outIsTerminal tests standard output, in ConsoleStreams'
// member order; the width is standard error's, where the progress line is drawn.
ConsoleStreams standardConsole() {
    using platform::StandardStream;
    return ConsoleStreams{std::cout, std::cerr, platform::isTerminal(StandardStream::Error),
                          platform::isTerminal(StandardStream::Output),
                          platform::terminalColumns(StandardStream::Error)};
}

// Binds each option straight to a field of options. It returns nothing to go on. --help and
// --version return the code app.exit gives after printing them; a parse error prints its reason
// and returns 64.
std::optional<int> parseLaunchOptions(int argc, char** argv, LaunchOptions& options) {
    CLI::App app(kDescricao, "Release");
    app.set_version_flag("--version", "Release " + std::to_string(kVersionBuild) + " (revision " +
                                          kSourceRevision + ")");
    app.add_flag("--no-gui", options.noGui, "Run without a window");
    app.add_option("--install-dir", options.installDir,
                   "Installation folder (default " + defaultInstallFolder() + ")");
    app.add_option("--release-dir", options.releaseDir,
                   "Folder of the unpacked release (default " + defaultReleaseFolder() +
                       "); it must hold the suite's programs or the release's scripts");
    app.add_flag("--no-backup", options.noBackup, "Do not copy the database before the update");
    std::string nomes;
    std::vector<std::string> aceitos;
    // Each program with a check box is accepted under two names, its own and its box's; the help
    // lists only the first kind, comma-separated.
    for (const ProgramaSuite* p : programasComCaixa()) {
        nomes += (nomes.empty() ? "" : ", ") + std::string(p->nome);
        aceitos.insert(aceitos.end(), {p->nome, p->nomeCaixa()});
    }
    app.add_option("--skip-program", options.skipPrograms,
                   "Do not copy this program's executable and shortcut; NAME is one of " + nomes +
                       ", or its check box's name (CbxNFe) (repeatable)")
        ->type_name("NAME")
        ->check(CLI::IsMember(aceitos));
    app.add_flag("--verbose", options.verbose,
                 "With --no-gui: also print the backup service's messages of the database copy "
                 "on standard error");
    app.add_option("--trace-sql", options.traceSql,
                   "Write every statement sent to the database, with its outcome and time, to "
                   "FILE: an isql script that replays them (headless runs)")
        ->type_name("FILE");
    auto* plan = app.add_flag("--plan", options.plan,
                              "Print the alignment gates an update would run; changes nothing");
    auto* migrate = app.add_flag("--migrate-cost-centres", options.migrateCostCentres,
                                 "Move the debit cost centres into the chart of accounts");
    auto* ibpt = app.add_flag("--import-ibpt", options.importIbpt,
                              "Import the IBPT tables of every state from the release folder "
                              "(IBPT/TabelaIBPT<UF>.csv, 27 states in alphabetical order). A "
                              "state whose file holds items has its rows in IBPT cleared first, "
                              "so a repeated import never duplicates rows; a missing file stops "
                              "the import at that state");
    auto* history = app.add_flag("--history", options.history,
                                 "Print the updates this database has seen, newest first: start, "
                                 "end, release, the build read, the last gate, the outcome and "
                                 "the PC");
    auto* check = app.add_flag(
        "--check", options.check,
        "Compare the database's structure with what the gates its stored build has passed "
        "create, and list what it lacks: each missing object or column, narrower or different "
        "column type, inactive trigger, dropped object still there, and missing catalogue row, "
        "with its gate, step and statement. Exit 0 when nothing is missing, 1 with findings, 2 "
        "when the database cannot be read");
    // --json given without --check is a parse error.
    app.add_flag("--json", options.json, "With --check: the findings as one JSON object")
        ->needs(check);
    // Ten pairs among the five action flags, so at most one action runs; combining two of them is
    // a usage error.
    plan->excludes(migrate)->excludes(ibpt)->excludes(history)->excludes(check);
    migrate->excludes(ibpt)->excludes(history)->excludes(check);
    ibpt->excludes(history)->excludes(check);
    history->excludes(check);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // app.exit prints the error; its own return code is replaced by kExitUso, 64.
        app.exit(e);
        return kExitUso;
    }
    return std::nullopt;
}

namespace {

// Maintenance actions never take the terminal path, even on a terminal, so their output stays
// plain lines that a script can read.
int runCommand(const LaunchOptions& options, const ConsoleStreams& console) {
    std::ostream& err = console.err;
    // The check's standard output holds its findings alone: its run-log lines go nowhere.
    std::ostream semRegistro(nullptr);
    ConsoleOperator op(options.check ? semRegistro : console.out, err);
    const bool manutencao = options.plan || options.migrateCostCentres || options.importIbpt ||
                            options.history || options.check;
    // The update on a terminal builds its own operator, run and copy stages; the ones below serve
    // only the plain path.
    if (console.errIsTerminal && !manutencao) return atualizaNoTerminal(options, console);
    TFDataModule data;
    EtapasInstalacao etapas(nullptr, linhasDaCopia(options, [&err](const std::string& l) {
                                err << l << '\n' << std::flush;
                            }));
    UpdateRun run(data, op, &etapas);
    preparaExecucao(run, options);
    // The parser allows at most one action, so the order of these tests picks nothing.
    if (options.plan) return printLines(Maintenance(run).plan(), run, console.out);
    // importIbpt gives its exit status itself.
    if (options.importIbpt) return Maintenance(run).importIbpt();
    if (options.history) return printLines(Maintenance(run).history(), run, console.out);
    if (options.check) return verificaEstrutura(run, options.json, console.out);
    // A false result is exit 2 when another update holds the database, else exit 1, as for
    // printLines.
    if (options.migrateCostCentres)
        return Maintenance(run).migrateCostCentres()
                   ? kExitOk
                   : (run.outraEmAndamento() ? kExitRecusada : kExitFalha);
    // No action asked for: the update itself, with its log on standard output.
    return executaAtualizacao(run, op);
}

}  // namespace

int runHeadless(const LaunchOptions& options, const ConsoleStreams& console) {
    // A termination signal stops the update before its next statement (it resumes next time);
    // a program that has not ended a few seconds later ends at once, as interrupted.
    platform::TerminationSignalWatch parada([] { pedeParada(); }, kExitFalha);
    std::optional<db::StatementTrace> trace;
    try {
        // The trace file is opened before any database work; when it cannot be opened, the reason
        // goes to standard error and the exit is 64 with the database untouched.
        if (options.traceSql) trace.emplace(*options.traceSql);
    } catch (const std::exception& e) {
        console.err << "Release: " << e.what() << '\n';
        return kExitUso;
    }
    const int status = runCommand(options, console);
    // Without a trace the command's status stands as it is.
    if (!trace) return status;
    // A trace asked for and cut short is a failed run, even when the database work succeeded
    // (that work stays recorded, and a resume goes on from it).
    try {
        trace->close();
    } catch (const std::exception& e) {
        console.err << "Release: " << e.what() << '\n';
        // A failing status is kept; only a success becomes exit 1.
        return status == kExitOk ? kExitFalha : status;
    }
    return status;
}

}  // namespace quor::release
