#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>

#include "catalogue/alinha_banco_dados.h"
#include "cli/console_operator.h"
#include "cli/run_summary.h"
#include "cli/terminal_operator.h"
#include "db/statement_trace.h"
#include "installation/etapas_instalacao.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "plumbing/conversao.h"
#include "reference_data/reference_data.h"
#include "update_run/maintenance.h"
#include "update_run/schema_check.h"
#include "update_run/update_run.h"

namespace quor::release {

namespace {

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
    "--plan, --migrate-cost-centres, --import-ibpt, --check [--json].\n"
    "\n"
    "Every update, with or without a window, also keeps its run log in the installation folder:\n"
    "logs/Release_YYYY-MM-DD_HH-MM-SS.log (UTF-8).\n"
    "\n"
    "The database is reached through Conexao.ini of the installation folder as user SYSDBA. The\n"
    "password is read from the environment variable QUOR_DB_PASSWORD; when it is not set, the\n"
    "suite's installation default is used.";

std::string pastaReleasePadrao() {
    return platform::executableDir().string();
}

void preparaExecucao(UpdateRun& run, const LaunchOptions& options) {
    run.settings.caminhoAtualizacao = options.installDir.value_or(defaultInstallFolder());
    run.settings.pastaRelease = options.releaseDir.value_or(pastaReleasePadrao());
    run.settings.opcoes.cbxExecutarBackup = !options.noBackup;
    for (const auto& nome : options.skipPrograms) *run.settings.opcoes.programa(nome) = false;
}

// The gates an update would run, after the pre-check, one line each; changes nothing.
int mostraPlano(UpdateRun& run, std::ostream& out) {
    run.defineCaminhos();
    if (!run.PodeAtualizar()) return kExitFalha;
    for (const Gate* gate : gatesAdmitidos(run.state().aBuildNoBanco))
        out << "Gate " << gate->numero << ": " << gate->textoComparacao() << ' ' << gate->nome
            << '\n';
    out.flush();
    return kExitOk;
}

// What the database lacks of what the gates its stored build has passed create: the findings
// on standard output (one line each, or JSON), the connection's messages on standard error.
int verificaEstrutura(UpdateRun& run, bool json, std::ostream& out) {
    const auto verificacao = Maintenance(run).checkSchema();
    if (!verificacao) return kExitIlegivel;
    if (json)
        out << findingsJson(*verificacao);
    else
        for (const auto& linha : findingLines(*verificacao)) out << linha << '\n';
    out.flush();
    return verificacao->findings.empty() ? kExitOk : kExitFalha;
}

// The database copy's service messages: with --verbose on standard error, else nowhere.
EtapasInstalacao::LinhasDaCopia linhasDaCopia(const LaunchOptions& options,
                                              std::function<void(const std::string&)> para) {
    return options.verbose ? std::move(para) : EtapasInstalacao::LinhasDaCopia{};
}

int executaAtualizacao(UpdateRun& run, Operator& op) {
    try {
        if (!run.IniciaIntalacao()) return kExitRecusada;
        return run.interrompida() ? kExitFalha : kExitOk;
    } catch (const db::DbError& e) {
        op.messageBox({e.message(), "", MessageIcon::Error});
    } catch (const std::exception& e) {
        op.messageBox({e.what(), "", MessageIcon::Error});
    }
    return kExitFalha;
}

// The stored build as the database holds it now; empty when it cannot be read.
std::optional<int> buildGravada(UpdateRun& run) {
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
    EtapasInstalacao etapas(
        nullptr, linhasDaCopia(options, [&op](const std::string& l) { op.lineOfItsOwn(l); }));
    UpdateRun run(data, op, &etapas);
    preparaExecucao(run, options);
    StageClock relogio;
    run.observadorEtapas = [&](EtapaExecucao etapa) {
        relogio.begin(etapa);
        op.stage(nomeEtapa(etapa));
    };
    std::vector<const Gate*> admitidos;
    run.observadorGates = [&](const Gate& gate) {
        if (admitidos.empty()) admitidos = gatesAdmitidos(run.state().aBuildNoBanco);
        const auto k = std::find(admitidos.begin(), admitidos.end(), &gate) - admitidos.begin();
        op.gate(static_cast<int>(k) + 1, static_cast<int>(admitidos.size()), gate.nome);
    };
    const int status = executaAtualizacao(run, op);
    relogio.end();
    op.finish();

    RunSummary resumo;
    if (relogio.ran(EtapaExecucao::Verificacao) && run.state().aBuildNoBanco != 0)
        resumo.buildBefore = run.state().aBuildNoBanco;
    if (resumo.buildBefore) resumo.buildAfter = buildGravada(run);
    resumo.statements = run.runner().count();
    resumo.stageTimes = relogio.times();
    resumo.copyRan = relogio.ran(EtapaExecucao::CopiaBanco);
    resumo.copyFile = etapas.copiaGravada();
    resumo.runLogFile = run.arquivoRegistro();
    for (const auto& linha : summaryLines(resumo)) console.err << linha << '\n';
    console.err.flush();
    return status;
}

}  // namespace

ConsoleStreams standardConsole() {
    using platform::StandardStream;
    return ConsoleStreams{std::cout, std::cerr, platform::isTerminal(StandardStream::Error),
                          platform::isTerminal(StandardStream::Output),
                          platform::terminalColumns(StandardStream::Error)};
}

std::optional<int> parseLaunchOptions(int argc, char** argv, LaunchOptions& options) {
    CLI::App app(kDescricao, "Release");
    app.add_flag("--no-gui", options.noGui, "Run without a window");
    app.add_option("--install-dir", options.installDir,
                   "Installation folder (default " + defaultInstallFolder() + ")");
    app.add_option("--release-dir", options.releaseDir,
                   "Folder of the unpacked release (default: the folder that holds Release, " +
                       pastaReleasePadrao() + ")");
    app.add_flag("--no-backup", options.noBackup, "Do not copy the database before the update");
    std::string nomes;
    std::vector<std::string> aceitos;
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
    auto* check = app.add_flag(
        "--check", options.check,
        "Compare the database's structure with what the gates its stored build has passed "
        "create, and list what it lacks: each missing object or column, narrower or different "
        "column type, inactive trigger, dropped object still there, and missing catalogue row, "
        "with its gate, step and statement. Exit 0 when nothing is missing, 1 with findings, 2 "
        "when the database cannot be read");
    app.add_flag("--json", options.json, "With --check: the findings as one JSON object")
        ->needs(check);
    plan->excludes(migrate)->excludes(ibpt)->excludes(check);
    migrate->excludes(ibpt)->excludes(check);
    ibpt->excludes(check);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return kExitUso;
    }
    return std::nullopt;
}

int runHeadless(const LaunchOptions& options, const ConsoleStreams& console) {
    std::ostream& err = console.err;
    // The check's standard output holds its findings alone: its run-log lines go nowhere.
    std::ostream semRegistro(nullptr);
    ConsoleOperator op(options.check ? semRegistro : console.out, err);
    std::optional<db::StatementTrace> trace;
    try {
        if (options.traceSql) trace.emplace(*options.traceSql);
    } catch (const std::exception& e) {
        err << "Release: " << e.what() << '\n';
        return kExitUso;
    }
    if (options.importIbpt)
        return runImportIbpt(options.installDir.value_or(defaultInstallFolder()),
                             options.releaseDir.value_or(pastaReleasePadrao()), op);
    const bool manutencao = options.plan || options.migrateCostCentres || options.check;
    if (console.errIsTerminal && !manutencao) return atualizaNoTerminal(options, console);
    TFDataModule data;
    EtapasInstalacao etapas(nullptr, linhasDaCopia(options, [&err](const std::string& l) {
                                err << l << '\n' << std::flush;
                            }));
    UpdateRun run(data, op, &etapas);
    preparaExecucao(run, options);
    if (options.plan) return mostraPlano(run, console.out);
    if (options.check) return verificaEstrutura(run, options.json, console.out);
    if (options.migrateCostCentres)
        return Maintenance(run).migrateCostCentres() ? kExitOk : kExitFalha;
    return executaAtualizacao(run, op);
}

}  // namespace quor::release
