/*
 * Drives one update of an installation. It resolves the release and installation folders, takes a
 * file lock on the installation folder and a lock in the database's run record, and checks the
 * database build. It then runs the stages in order: database copy, closing programs, deploy,
 * alignment and the PIX service. The run record lets an interrupted alignment resume: a pending
 * entry supplies the build read, the last gate reached and the statements to replay. Every run
 * leaves its outcome in fim_ and an end line in the run log, and refusals and interruptions also
 * show the operator a box.
 */
#include "update_run/update_run.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "catalogue/alinha_banco_dados.h"
#include "catalogue/step_context.h"
#include "db/statement_trace.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/host_name.h"
#include "platform/test_kill.h"
#include "platform/user_dirs.h"
#include "plumbing/conversao.h"
#include "reference_data/reference_data.h"
#include "reference_data/row_helpers.h"
#include "update_run/marcador_retomada.h"
#include "update_run/pasta_release.h"
#include "update_run/registro_atualizacao.h"
#include "update_run/schema_check.h"

namespace quor::release {

namespace fs = std::filesystem;

namespace {

const char* const kSemConexaoIni =
    "Atualização interrompida, Arquivo de configuração do banco não encontrado: Conexao.ini";
const char* const kSemConexaoBanco =
    "Atualização interrompida, Não foi possivel conectar com a base de dados!\rErro: ";
const char* const kSemRegistroParametros =
    "Atualização interrompida, a tabela PARAMETROS não tem registro: a build do banco não pode "
    "ser lida";
const char* const kConectando = "Realizando conexão com banco de dados Quor.FDB..";
const char* const kNaoConcluida =
    "A atualização não foi concluída: a conexão com o banco de dados foi perdida. Ela continua "
    "na próxima execução.\rErro: ";
const char* const kParadaPedida =
    "A atualização foi interrompida a pedido (sinal de término). Ela continua na próxima "
    "execução.";
const char* const kPastaSemRelease =
    "Atualização interrompida, a pasta da atualização não contém nenhum programa nem script da "
    "release: ";
const char* const kOutraAtualizacao =
    "Atualização interrompida, outra atualização já está em andamento nesta instalação: ";
const char* const kSemTrava =
    "Atualização interrompida, não foi possível reservar a instalação para esta atualização: ";
const char* const kRegistroFalhou =
    "A atualização não foi concluída: o registro da atualização não pôde ser gravado no banco de "
    "dados. Ela continua na próxima execução.\rErro: ";
// The file of the installation folder whose lock marks a run in progress.
const char* const kArquivoTrava = "Release.lock";

// taskModal is set only for the database failures (connection, missing PARAMETROS row); the other
// boxes use the default.
void caixaErro(Operator& op, const std::string& texto, bool taskModal = false) {
    op.messageBox({texto, "Erro", MessageIcon::Error, taskModal});
}

// An error's message as the boxes show it.
std::string mensagemDoErro(const std::exception& e) {
    // A db::DbError shows its own message(); any other exception shows what().
    const auto* db = dynamic_cast<const db::DbError*>(&e);
    return db ? db->message() : std::string(e.what());
}

// A text of several lines (a server's error) on one line: its lines joined by " / ".
std::string umaLinha(const std::string& texto) {
    // Blank lines are dropped, so a text whose lines are "x", "" and "y" gives "x / y", and an
    // empty text gives an empty string.
    std::string linha;
    for (const auto& parte : linhasDoTexto(texto)) {
        if (parte.empty()) continue;
        linha += (linha.empty() ? "" : " / ") + parte;
    }
    return linha;
}

}  // namespace

void caixaOutraAtualizacao(Operator& op, const std::string& destino) {
    caixaErro(op, kOutraAtualizacao + destino);
}

std::string defaultInstallFolder() {
    return platform::kWindows ? "C:\\Tavik\\QUOR" : "/opt/Tavik/QUOR";
}

std::string linhaFim(const FimExecucao& fim) {
    // A completed run has no end line: its empty text is what terminaSemConcluir would log for it.
    switch (fim.desfecho) {
        case Desfecho::Concluida:
            return {};
        case Desfecho::Recusada:
            return "ATUALIZAÇÃO RECUSADA: " + fim.motivo;
        case Desfecho::Interrompida:
            return "ATUALIZAÇÃO INTERROMPIDA: " + fim.motivo;
        case Desfecho::Falhou:
            return "ATUALIZAÇÃO FALHOU: " + fim.motivo;
    }
    return {};
}

std::string defaultReleaseFolder() {
    // When the executable runs from either installed program folder, the release files live in
    // QUOR_RELEASE_DIR; from any other place, the release is taken to sit beside the executable.
    const fs::path programa = platform::executableDir();
    for (const fs::path instalado : {QUOR_INSTALLED_PROGRAM_DIR, QUOR_WINDOW_PROGRAMS_DIR})
        if (programa == instalado) return QUOR_RELEASE_DIR;
    return programa.string();
}

const char* nomeEtapa(EtapaExecucao etapa) {
    switch (etapa) {
        case EtapaExecucao::Verificacao:
            return "verificação do banco";
        case EtapaExecucao::CopiaBanco:
            return "cópia do banco";
        case EtapaExecucao::FechaProgramas:
            return "fechamento dos programas";
        case EtapaExecucao::Implantacao:
            return "implantação dos arquivos";
        case EtapaExecucao::Alinhamento:
            return "alinhamento do banco";
        case EtapaExecucao::ServicoPix:
            return "serviço PIX";
    }
    return "";
}

// The caller's op is reached through registroArquivo_ and then ticker_, and both op_ and runner_
// are built on that chain, so lines logged through either go to the run's own log file too.
UpdateRun::UpdateRun(TFDataModule& data, Operator& op, Stages* stages)
    : data_(data),
      registroArquivo_(op),
      ticker_(registroArquivo_),
      op_(ticker_),
      stages_(stages),
      runner_([this]() -> db::Connection& { return data_.ConexaoRetaguarda(); }, op_),
      rows_(std::make_unique<RowHelpers>(runner_)) {
    // A shared, default-built Stages stands in when none is given, so stages_ is never null in the
    // run.
    static Stages semEtapas;
    if (!stages_) stages_ = &semEtapas;
    runner_.watchWith(&ticker_);
}

UpdateRun::~UpdateRun() = default;

ReferenceData& UpdateRun::reference() {
    // The reference data belongs to one release folder; it is rebuilt only when Origem has changed
    // since it was made, otherwise reused.
    if (!reference_ || reference_->Origem() != state_.Origem)
        reference_ = std::make_unique<ReferenceData>(runner_, state_.Origem);
    return *reference_;
}

StepContext UpdateRun::stepContext() {
    // Built fresh on each call from the current Origem and Destino, so defineCaminhos must have
    // run first.
    return StepContext{runner_, *rows_, reference(), data_, state_.Origem, state_.Destino};
}

StageContext UpdateRun::stageContext() {
    return StageContext{state_, settings.opcoes, settings.caminhoAtualizacao, op_};
}

void UpdateRun::defineCaminhos() {
    const std::string release =
        settings.pastaRelease.empty() ? defaultReleaseFolder() : settings.pastaRelease;
    // Trailing separators let later code append file names directly, as Destino + "Conexao.ini".
    state_.Origem = platform::withTrailingSeparator(release);
    defineDestino();
    const std::string desktop =
        settings.pegaPathDesktop ? settings.pegaPathDesktop() : platform::desktopDir().string();
    state_.DestinoDesktop = platform::withTrailingSeparator(desktop);
}

void UpdateRun::defineDestino() {
    state_.Destino = platform::withTrailingSeparator(settings.caminhoAtualizacao);
}

void UpdateRun::reportConnectionFailure(const std::exception& e) {
    caixaErro(op_, kSemConexaoBanco + mensagemDoErro(e), true);
}

bool UpdateRun::conectaInstalacao() {
    // Without Conexao.ini there is nothing to connect with; the run is refused before any database
    // call, and motivoRecusa_ feeds the end line.
    if (!fs::exists(state_.Destino + "Conexao.ini")) {
        motivoRecusa_ = "Conexao.ini não encontrado em " + state_.Destino;
        caixaErro(op_, kSemConexaoIni);
        return false;
    }
    op_.logLine(kConectando);
    data_.ConectaRetaguarda(state_.Destino, op_);
    return true;
}

bool UpdateRun::PodeAtualizar() {
    // A reference: aplicaAtualizacaoPendente writes state_.aBuildNoBanco, so after it runs the
    // comparisons below use the build read by an interrupted run rather than the one just read.
    int& aBuildNoBanco = state_.aBuildNoBanco;
    const int aBuildNova = state_.aBuildNova = kBuildRelease;
    motivoRecusa_.clear();
    if (!conectaInstalacao()) return false;
    try {
        if (!travaBanco()) return false;
        const std::string build = FnPegaVersaoBuildNoBanco(runner_);
        // An empty build means the PARAMETROS row is missing, not that the connection failed.
        if (build.empty()) {
            motivoRecusa_ = "a tabela PARAMETROS não tem registro";
            caixaErro(op_, kSemRegistroParametros, true);
            return false;
        }
        aBuildNoBanco = StrToInt(build);
        if (!aplicaAtualizacaoPendente()) return false;
        bool resultado = false;
        // For example, build 9050 is refused here; a build equal to the release's is accepted (<=)
        // and only re-aligns; a build above the release's is refused without a box.
        if (aBuildNoBanco < 9100) {
            motivoRecusa_ = "build do banco " + std::to_string(aBuildNoBanco) + " anterior à 9100";
            caixaErro(op_,
                      "Atualização interrompida, Esta release só pode atualizar o sistema apartir "
                      "da build 9100");
        } else {
            resultado = aBuildNoBanco <= aBuildNova;
            if (!resultado)
                motivoRecusa_ = "build do banco " + std::to_string(aBuildNoBanco) +
                                " posterior à desta release (" + std::to_string(aBuildNova) + ")";
        }
        // Logs the build text just read, even when a resumed run replaced aBuildNoBanco.
        op_.logLine("Build do banco: " + build + "   Build atual: " + std::to_string(aBuildNova));
        return resultado;
    } catch (const std::exception& e) {
        motivoRecusa_ = "não foi possível conectar com a base de dados: " + mensagemDoErro(e);
        reportConnectionFailure(e);
        return false;
    }
}

std::unique_ptr<platform::FileLock> UpdateRun::travaInstalacao(bool& outraEmAndamento,
                                                               std::string& falha) {
    outraEmAndamento = false;
    std::error_code ec;
    // A missing folder is the pre-check's to report (no Conexao.ini).
    if (!fs::is_directory(state_.Destino, ec)) return nullptr;
    try {
        auto trava = platform::FileLock::tryLock(state_.Destino + kArquivoTrava);
        outraEmAndamento = !trava;
        return trava;
    } catch (const std::system_error& e) {
        falha = e.what();
        return nullptr;
    }
}

bool UpdateRun::travaBanco() {
    outraEmAndamento_ = false;
    // The previous record is dropped first, so registro_ is non-null only while this run holds the
    // database lock.
    registro_.reset();
    auto registro = std::make_unique<RegistroAtualizacao>(data_.ConexaoRetaguarda());
    // Tables are created before locking, since the lock lives in them.
    registro->garanteTabelas();
    if (!registro->trava()) {
        outraEmAndamento_ = true;
        caixaOutraAtualizacao(op_, state_.Destino);
        return false;
    }
    registro_ = std::move(registro);
    return true;
}

void UpdateRun::liberaBanco() noexcept {
    // The journal refers to the record, so it is stopped before the record is destroyed.
    runner_.stopJournal();
    registro_.reset();
}

bool UpdateRun::conectaETrava() {
    if (!conectaInstalacao()) return false;
    try {
        return travaBanco();
    } catch (const std::exception& e) {
        reportConnectionFailure(e);
        return false;
    }
}

// Uses its own record without taking the lock; any error yields an empty string. A pending update
// is reported in place of the build.
std::string UpdateRun::situacaoBanco() {
    try {
        RegistroAtualizacao registro(data_.ConexaoRetaguarda());
        const std::string build = FnPegaVersaoBuildNoBanco(runner_);
        if (const auto pendente = registro.pendente())
            return "atualização interrompida (build lida " + std::to_string(pendente->buildLida) +
                   "), continua na próxima execução";
        return "build " + build + ", sem atualização pendente";
    } catch (const std::exception&) {
        return {};
    }
}

bool UpdateRun::aplicaAtualizacaoPendente() {
    // Resume state is cleared on every call, so a database with no pending update starts from gate
    // 0 with nothing to replay.
    gateRetomada_ = 0;
    replay_.clear();
    if (!migraMarcadorRetomada()) return false;
    // Requires registro_, which travaBanco has set.
    const auto pendente = registro_->pendente();
    if (!pendente) return true;
    state_.aBuildNoBanco = pendente->buildLida;
    gateRetomada_ = pendente->gateConcluido;
    replay_ = registro_->entradas();
    const std::string texto = "Retomando atualização interrompida, build do banco lida: " +
                              std::to_string(pendente->buildLida);
    op_.logLine(texto);
    op_.progress(texto);
    // A release build of 0 comes from a migrated file marker and is not reported.
    if (pendente->releaseBuild != 0 && pendente->releaseBuild != kBuildRelease)
        op_.logLine("A atualização interrompida era da release " +
                    std::to_string(pendente->releaseBuild));
    return true;
}

bool UpdateRun::migraMarcadorRetomada() {
    if (!existeMarcadorRetomada(state_.Destino)) return true;
    const std::string arquivo = state_.Destino + kArquivoMarcadorRetomada;
    const auto marcador = leMarcadorRetomada(state_.Destino);
    if (!marcador) {
        caixaErro(op_,
                  "Atualização interrompida, o marcador de uma atualização interrompida não "
                  "pôde ser lido: " +
                      arquivo);
        return false;
    }
    // A marker from another database would resume the wrong update, so the run is refused.
    if (marcador->banco != bancoDoMarcador(data_.databaseName())) {
        caixaErro(op_,
                  "Atualização interrompida, o marcador de uma atualização interrompida é de "
                  "outro banco (" +
                      marcador->banco + "): " + arquivo);
        return false;
    }
    // The marker of an older release goes into the database once; an update already recorded
    // there is the newer state.
    if (!registro_->pendente()) registro_->inicia([] {}, {marcador->build, 0, marcador->gate});
    // Removed even when a pending record already existed, so the file is not read again by the
    // next run.
    removeMarcadorRetomada(state_.Destino);
    op_.logLine("Marcador de atualização interrompida migrado para o banco de dados: " + arquivo);
    return true;
}

void UpdateRun::abreRegistro() {
    std::error_code ec;
    // A missing folder is the pre-check's to report (no Conexao.ini).
    if (!fs::is_directory(state_.Destino, ec)) return;
    // A log file that cannot be opened does not stop the run; the failure is only logged.
    if (const auto falha = registroArquivo_.open(state_.Destino))
        op_.logLine("Registro da execução não gravado: " + *falha);
}

void UpdateRun::etapa(EtapaExecucao etapa) {
    if (observadorEtapas) observadorEtapas(etapa);
}

void UpdateRun::terminaSemConcluir(Desfecho desfecho, const std::string& motivo) {
    // The reason is put on one line so the end line stays a single log line.
    fim_ = {desfecho, umaLinha(motivo)};
    op_.logLine(linhaFim(fim_));
}

bool UpdateRun::IniciaIntalacao() {
    fim_ = {};
    // Closes the run's log file on every exit, including the rethrow below.
    struct FechaRegistro {
        RunLogFile& registro;
        ~FechaRegistro() { registro.close(); }
    } fechaRegistro{registroArquivo_};
    try {
        return executaSequencia();
    } catch (const std::exception& e) {
        // Any escaping exception ends the run as Falhou before it reaches the caller.
        terminaSemConcluir(Desfecho::Falhou, mensagemDoErro(e));
        throw;
    }
}

bool UpdateRun::executaSequencia() {
    interrompida_ = false;
    defineCaminhos();
    // A wrong folder would stop the programs and record the build without bringing a file.
    if (!pastaTemRelease(state_.Origem)) {
        caixaErro(op_, kPastaSemRelease + state_.Origem);
        return false;
    }
    // One update at a time per installation folder (the files) and per database (the lock
    // PodeAtualizar takes); the system and the server free them however the run ends.
    bool outraEmAndamento = false;
    std::string falhaTrava;
    // trava lives to the end of this function, so the installation lock covers the whole run.
    const auto trava = travaInstalacao(outraEmAndamento, falhaTrava);
    // The refused run keeps its log too: a file of its own, beside the running one's.
    abreRegistro();
    if (outraEmAndamento) {
        caixaOutraAtualizacao(op_, state_.Destino);
        terminaSemConcluir(Desfecho::Recusada,
                           "outra atualização já está em andamento nesta instalação");
        return false;
    }
    if (!falhaTrava.empty()) {
        caixaErro(op_, kSemTrava + falhaTrava);
        terminaSemConcluir(Desfecho::Recusada,
                           "não foi possível reservar a instalação: " + falhaTrava);
        return false;
    }
    // Declared after trava, so it is destroyed first: the journal and database lock are released
    // before the file lock.
    struct Encerra {
        UpdateRun& run;
        ~Encerra() { run.liberaBanco(); }
    } encerra{*this};
    etapa(EtapaExecucao::Verificacao);
    db::traceMark("stage: pre-check");
    const bool podeAtualizar = PodeAtualizar();
    // Only travaBanco sets this, when the database lock was already held.
    if (outraEmAndamento_) {
        terminaSemConcluir(Desfecho::Recusada,
                           "outra atualização já está em andamento neste banco de dados");
        return false;
    }
    // registro_ exists only when the database lock was taken; interrupted executions are marked
    // before this one is opened with the build to be used.
    if (registro_) {
        registro_->marcaInterrompidas();
        registro_->abreExecucao(state_.aBuildNova, platform::hostName());
        registro_->buildLida(state_.aBuildNoBanco);
    }
    if (!podeAtualizar) {
        if (registro_) registro_->fechaExecucao(kRecusada);
        caixaErro(op_, "Esta release só pode ser usada apartir da build 9100\r\nBuild atual: " +
                           std::to_string(state_.aBuildNoBanco));
    } else {
        // The copy runs only when the database is behind the release and the option is set;
        // re-running at the same build skips it.
        if (state_.aBuildNoBanco < state_.aBuildNova && settings.opcoes.cbxExecutarBackup) {
            etapa(EtapaExecucao::CopiaBanco);
            const std::string texto = "Executando Cópia de Segurança do banco de dados ...";
            ticker_.stage(texto);
            op_.logLine(texto);
            db::traceMark("stage: database copy");
            stages_->databaseCopy(stageContext());
        }
        etapa(EtapaExecucao::FechaProgramas);
        db::traceMark("stage: stop programs");
        stages_->closePrograms(stageContext());
        etapa(EtapaExecucao::Implantacao);
        db::traceMark("stage: deploy");
        stages_->deploy(stageContext());
        etapa(EtapaExecucao::Alinhamento);
        try {
            db::traceMark("stage: build number");
            // Until the alignment has walked every gate, the database keeps the build read here
            // beside the release's, recorded in the same transaction.
            registro_->inicia(
                [&] { UpdateVersaoBanco(runner_, std::to_string(state_.aBuildNova)); },
                {state_.aBuildNoBanco, state_.aBuildNova, gateRetomada_});
            platform::killPointReached("build recorded");
            // A long statement or loader of the alignment shows after this text, not after the
            // last one a step set ("Copiando ImgLayout ...").
            ticker_.stage("Alinha banco de dados ...");
            AlinhaBancoDados(observadorGates);
            // Reached only when every gate ran; the pending record then ends.
            registro_->conclui();
        } catch (const RunRecordError& e) {
            interrompida_ = true;
            registro_->fechaExecucao(kFalhou);
            caixaErro(op_, kRegistroFalhou + e.message());
            terminaSemConcluir(
                Desfecho::Falhou,
                "o registro da atualização não pôde ser gravado no banco de dados (" + e.message() +
                    "); a atualização continua na próxima execução");
            return podeAtualizar;
        } catch (const ParadaPedida&) {
            // The record stays: the next run resumes where this one stopped.
            interrompida_ = true;
            registro_->fechaExecucao(kInterrompida);
            caixaErro(op_, kParadaPedida);
            terminaSemConcluir(Desfecho::Interrompida,
                               "interrompida a pedido (sinal de término); a atualização continua "
                               "na próxima execução");
            return podeAtualizar;
        } catch (const db::ConnectionLostError& e) {
            // The record stays: the next run resumes from the build read here.
            interrompida_ = true;
            registro_->fechaExecucao(kInterrompida);
            caixaErro(op_, kNaoConcluida + e.message());
            terminaSemConcluir(Desfecho::Interrompida,
                               "a conexão com o banco de dados foi perdida (" + e.message() +
                                   "); a atualização continua na próxima execução");
            return podeAtualizar;
        }
        // Closed as completed only after the alignment and its record have ended.
        registro_->fechaExecucao(kConcluida);
        etapa(EtapaExecucao::ServicoPix);
        db::traceMark("stage: PIX service and end");
        stages_->startPixService(stageContext());
        op_.pause(std::chrono::milliseconds(500));
    }
    // Written on refused runs too; they then get their end line from motivoRecusa_.
    op_.logLine("ATUALIZAÇÃO CONCLUÍDA >>>>>>>>>>> ...");
    if (!podeAtualizar)
        terminaSemConcluir(Desfecho::Recusada, motivoRecusa_);
    else
        relataEstruturaPendente();
    return podeAtualizar;
}

namespace {

// For measuring what the run record costs, and for nothing else: QUOR_RUN_RECORD=0 aligns
// without it (a kill then loses the exact resume).
bool semRegistroParaMedicao() {
    // The environment is read once per process; only the exact value "0" turns the record off.
    static const bool sem = [] {
        const char* setting = std::getenv("QUOR_RUN_RECORD");
        return setting != nullptr && std::string_view(setting) == "0";
    }();
    return sem;
}

}  // namespace

void UpdateRun::AlinhaBancoDados(const GateObserver& observer) {
    StepContext ctx = stepContext();
    // Outside an update (no lock taken) the alignment runs without a record.
    RegistroAtualizacao* const registro = semRegistroParaMedicao() ? nullptr : registro_.get();
    // replay_ is moved into the journal and left empty, so a later alignment in the same run
    // replays nothing.
    if (registro) runner_.startJournal(*registro, std::exchange(replay_, {}));
    std::vector<const Gate*> admitidos;
    // Per gate, in order: progress callback, trace mark, kill point, the gate number written to
    // the record, then the caller's observer. The record therefore holds the gate that was
    // started, not one already finished.
    const auto inicio = [&](const Gate& gate) {
        if (observadorProgressoGates) {
            // The admitted list is computed once, on the first gate; a gate third of five admitted
            // reports 3 of 5.
            if (admitidos.empty()) admitidos = gatesAdmitidos(state_.aBuildNoBanco);
            const auto k = std::find(admitidos.begin(), admitidos.end(), &gate) - admitidos.begin();
            observadorProgressoGates(static_cast<int>(k) + 1, static_cast<int>(admitidos.size()),
                                     gate.nome);
        }
        db::traceMark("gate " + std::to_string(gate.numero) + ": " + gate.textoComparacao() + ' ' +
                      gate.nome);
        platform::killPointReached("gate " + std::to_string(gate.numero) + ":");
        if (registro) registro->gate(gate.numero);
        if (observer) observer(gate);
    };
    try {
        release::AlinhaBancoDados(ctx, state_.aBuildNoBanco, inicio, gateRetomada_);
    } catch (...) {
        runner_.stopJournal();
        throw;
    }
    runner_.stopJournal();
}

void UpdateRun::relataEstruturaPendente() {
    try {
        // Passing the build read limits the check to the gates that admit that build, that is, to
        // what this update ran from it.
        const SchemaCheck verificacao = checkSchema(runner_, state_.aBuildNoBanco);
        if (verificacao.findings.empty()) return;
        op_.logLine("Verificação da estrutura: " + std::to_string(verificacao.findings.size()) +
                    " pendência(s) no banco após a atualização:");
        for (const auto& linha : findingLines(verificacao)) op_.logLine(linha);
    } catch (const std::exception& e) {
        op_.logLine(std::string("Verificação da estrutura não concluída: ") + e.what());
    }
}

}  // namespace quor::release
