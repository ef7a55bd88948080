#include "update_run/update_run.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "db/statement_trace.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/user_dirs.h"
#include "plumbing/conversao.h"
#include "reference_data/reference_data.h"
#include "reference_data/row_helpers.h"
#include "update_run/marcador_retomada.h"
#include "update_run/schema_check.h"

namespace quor::release {

namespace fs = std::filesystem;

namespace {

const char* const kSemConexaoIni =
    "Atualização interrompida, Arquivo de configuração do banco não encontrado: Conexao.ini";
const char* const kSemConexaoBanco =
    "Atualização interrompida, Não foi possivel conectar com a base de dados!\rErro: ";
const char* const kConectando = "Realizando conexão com banco de dados Quor.FDB..";
const char* const kNaoConcluida =
    "A atualização não foi concluída: a conexão com o banco de dados foi perdida. Ela continua "
    "na próxima execução.\rErro: ";
const char* const kOutraAtualizacao =
    "Atualização interrompida, outra atualização já está em andamento nesta instalação: ";
// The file of the installation folder whose lock marks a run in progress.
const char* const kArquivoTrava = "Release.lock";

void caixaErro(Operator& op, const std::string& texto, bool taskModal = false) {
    op.messageBox({texto, "Erro", MessageIcon::Error, taskModal});
}

}  // namespace

std::string defaultInstallFolder() {
    return platform::kWindows ? "C:\\Tavik\\QUOR" : "/opt/Tavik/QUOR";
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

UpdateRun::UpdateRun(TFDataModule& data, Operator& op, Stages* stages)
    : data_(data),
      registro_(op),
      op_(registro_),
      stages_(stages),
      runner_([this]() -> db::Connection& { return data_.ConexaoRetaguarda(); }, op_),
      rows_(std::make_unique<RowHelpers>(runner_)) {
    static Stages semEtapas;
    if (!stages_) stages_ = &semEtapas;
}

UpdateRun::~UpdateRun() = default;

ReferenceData& UpdateRun::reference() {
    if (!reference_ || reference_->Origem() != state_.Origem)
        reference_ = std::make_unique<ReferenceData>(runner_, state_.Origem);
    return *reference_;
}

StepContext UpdateRun::stepContext() {
    return StepContext{runner_, *rows_, reference(), data_, state_.Origem, state_.Destino};
}

StageContext UpdateRun::stageContext() {
    return StageContext{state_, settings.opcoes, settings.caminhoAtualizacao, op_};
}

void UpdateRun::defineCaminhos() {
    const std::string release =
        settings.pastaRelease.empty() ? platform::executableDir().string() : settings.pastaRelease;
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
    const auto* db = dynamic_cast<const db::DbError*>(&e);
    caixaErro(op_, kSemConexaoBanco + (db ? db->message() : std::string(e.what())), true);
}

bool UpdateRun::conectaInstalacao() {
    if (!fs::exists(state_.Destino + "Conexao.ini")) {
        caixaErro(op_, kSemConexaoIni);
        return false;
    }
    op_.logLine(kConectando);
    data_.ConectaRetaguarda(state_.Destino, op_);
    return true;
}

bool UpdateRun::PodeAtualizar() {
    int& aBuildNoBanco = state_.aBuildNoBanco;
    const int aBuildNova = state_.aBuildNova = kBuildRelease;
    if (!conectaInstalacao()) return false;
    try {
        const std::string build = FnPegaVersaoBuildNoBanco(runner_);
        aBuildNoBanco = StrToInt(build);
        aplicaMarcadorRetomada();
        bool resultado = false;
        if (aBuildNoBanco < 9100)
            caixaErro(op_,
                      "Atualização interrompida, Esta release só pode atualizar o sistema apartir "
                      "da build 9100");
        else
            resultado = aBuildNoBanco <= aBuildNova;
        op_.logLine("Build do banco: " + build + "   Build atual: " + std::to_string(aBuildNova));
        return resultado;
    } catch (const std::exception& e) {
        reportConnectionFailure(e);
        return false;
    }
}

std::unique_ptr<platform::FileLock> UpdateRun::travaInstalacao(bool& outraEmAndamento) {
    outraEmAndamento = false;
    std::error_code ec;
    // A missing folder is the pre-check's to report (no Conexao.ini).
    if (!fs::is_directory(state_.Destino, ec)) return nullptr;
    try {
        auto trava = platform::FileLock::tryLock(state_.Destino + kArquivoTrava);
        outraEmAndamento = !trava;
        return trava;
    } catch (const std::system_error&) {
        // A folder that cannot hold the file (read-only) runs unlocked, as before.
        return nullptr;
    }
}

void UpdateRun::aplicaMarcadorRetomada() {
    const auto marcador = leMarcadorRetomada(state_.Destino);
    if (!marcador) return;
    if (marcador->banco != bancoDoMarcador(data_.databaseName())) {
        op_.logLine("Marcador de atualização interrompida ignorado, é de outro banco: " +
                    marcador->banco);
        return;
    }
    state_.aBuildNoBanco = marcador->build;
    gateRetomada_ = marcador->gate;
    sentencasRetomada_ = marcador->sentencas;
    const std::string texto = "Retomando atualização interrompida, build do banco lida: " +
                              std::to_string(marcador->build);
    op_.logLine(texto);
    op_.progress(texto);
}

void UpdateRun::abreRegistro() {
    std::error_code ec;
    // A missing folder is the pre-check's to report (no Conexao.ini).
    if (!fs::is_directory(state_.Destino, ec)) return;
    if (const auto falha = registro_.open(state_.Destino))
        op_.logLine("Registro da execução não gravado: " + *falha);
}

void UpdateRun::etapa(EtapaExecucao etapa) {
    if (observadorEtapas) observadorEtapas(etapa);
}

bool UpdateRun::IniciaIntalacao() {
    interrompida_ = false;
    defineCaminhos();
    // One update at a time per installation; the system frees the lock however the run ends.
    bool outraEmAndamento = false;
    const auto trava = travaInstalacao(outraEmAndamento);
    if (outraEmAndamento) {
        caixaErro(op_, kOutraAtualizacao + state_.Destino);
        return false;
    }
    abreRegistro();
    struct FechaRegistro {
        RunLogFile& registro;
        ~FechaRegistro() { registro.close(); }
    } fechaRegistro{registro_};
    etapa(EtapaExecucao::Verificacao);
    db::traceMark("stage: pre-check");
    const bool podeAtualizar = PodeAtualizar();
    if (!podeAtualizar) {
        caixaErro(op_, "Esta release só pode ser usada apartir da build 9100\r\nBuild atual: " +
                           std::to_string(state_.aBuildNoBanco));
    } else {
        if (state_.aBuildNoBanco < state_.aBuildNova && settings.opcoes.cbxExecutarBackup) {
            etapa(EtapaExecucao::CopiaBanco);
            const std::string texto = "Executando Cópia de Segurança do banco de dados ...";
            op_.progress(texto);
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
        // Until the alignment has walked every gate, the marker keeps the build read here (and,
        // for a resumed run, where the interrupted one stopped, should this one stop too).
        gravaMarcadorRetomada(state_.Destino,
                              {bancoDoMarcador(data_.databaseName()), state_.aBuildNoBanco,
                               gateRetomada_, sentencasRetomada_});
        try {
            db::traceMark("stage: build number");
            UpdateVersaoBanco(runner_, std::to_string(state_.aBuildNova));
            op_.progress("Alinha banco de dados ...");
            AlinhaBancoDados(observadorGates);
        } catch (const db::ConnectionLostError& e) {
            // The marker stays: the next run resumes from the build read here.
            interrompida_ = true;
            caixaErro(op_, kNaoConcluida + e.message());
            return podeAtualizar;
        }
        removeMarcadorRetomada(state_.Destino);
        etapa(EtapaExecucao::ServicoPix);
        db::traceMark("stage: PIX service and end");
        stages_->startPixService(stageContext());
        op_.pause(std::chrono::milliseconds(500));
    }
    op_.logLine("ATUALIZAÇÃO CONCLUÍDA >>>>>>>>>>> ...");
    if (podeAtualizar) relataEstruturaPendente();
    return podeAtualizar;
}

void UpdateRun::AlinhaBancoDados(const GateObserver& observer) {
    StepContext ctx = stepContext();
    // The marker follows the run statement by statement: a resumed run starts inside the gate
    // that was under way, without sending again what the database had accepted.
    DiarioRetomada diario(state_.Destino, {bancoDoMarcador(data_.databaseName()),
                                           state_.aBuildNoBanco, gateRetomada_});
    std::string replay = sentencasRetomada_;
    const auto inicio = [&](const Gate& gate) {
        db::traceMark("gate " + std::to_string(gate.numero) + ": " + gate.textoComparacao() + ' ' +
                      gate.nome);
        runner_.startJournal(std::exchange(replay, {}),
                             [&](const std::string& sentencas) { diario.sentencas(sentencas); });
        if (observer) observer(gate);
    };
    const auto concluido = [&](const Gate& gate) { diario.gateConcluido(gate.numero); };
    try {
        release::AlinhaBancoDados(ctx, state_.aBuildNoBanco, inicio, gateRetomada_, concluido);
    } catch (...) {
        runner_.stopJournal();
        throw;
    }
    runner_.stopJournal();
}

void UpdateRun::relataEstruturaPendente() {
    try {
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
