#include "update_run/update_run.h"

#include <filesystem>

#include "catalogue/catalogue.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/process.h"
#include "platform/user_dirs.h"
#include "reference_data/reference_data.h"
#include "reference_data/row_helpers.h"
#include "update_run/alinha_banco_dados.h"
#include "update_run/conversao.h"

namespace quor::release {

namespace fs = std::filesystem;

namespace {

const char* const kSemConexaoIni =
    "Atualização interrompida, Arquivo de configuração do banco não encontrado: Conexao.ini";
const char* const kSemConexaoBanco =
    "Atualização interrompida, Não foi possivel conectar com a base de dados!\rErro: ";
const char* const kConectando = "Realizando conexão com banco de dados Quor.FDB..";

void caixaErro(Operator& op, const std::string& texto, bool taskModal = false) {
    op.messageBox({texto, "Erro", MessageIcon::Error, taskModal});
}

}  // namespace

std::string defaultInstallFolder() {
    return platform::kWindows ? "C:\\Tavik\\QUOR" : "/opt/Tavik/QUOR";
}

const std::vector<std::string>& OpcoesAtualizacao::nomesProgramas() {
    static const std::vector<std::string> nomes{
        "CbxAtualizaPreco", "CbxOrdemServico", "CbxOrcamento",  "CbxDAV", "CbxNFe",
        "CbxNFCe",          "CbxMDFe",         "CbxRetaguarda", "CbxNFSe"};
    return nomes;
}

bool* OpcoesAtualizacao::programa(const std::string& nome) {
    bool* caixas[] = {&CbxAtualizaPreco, &CbxOrdemServico, &CbxOrcamento,  &CbxDAV, &CbxNFe,
                      &CbxNFCe,          &CbxMDFe,         &CbxRetaguarda, &CbxNFSe};
    const auto& nomes = nomesProgramas();
    for (size_t i = 0; i < nomes.size(); ++i)
        if (nomes[i] == nome) return caixas[i];
    return nullptr;
}

void Stages::startPixService(UpdateRun& run) {
    IniciaServicoPix(run.Destino);
}

void IniciaServicoPix(const std::string& destino) {
    for (const char* nome : {"Instantaneo", "Instantaneo.exe"}) {
        const fs::path programa = destino + nome;
        std::error_code ec;
        if (fs::is_regular_file(programa, ec)) {
            platform::startDetached({programa.string()});
            return;
        }
    }
}

UpdateRun::UpdateRun(TFDataModule& data, Operator& op, Stages* stages)
    : data_(data),
      op_(op),
      stages_(stages),
      runner_([this]() -> db::Connection& { return data_.ConexaoRetaguarda(); }, op),
      rows_(std::make_unique<RowHelpers>(runner_)) {
    static Stages semEtapas;
    if (!stages_) stages_ = &semEtapas;
    pegaPathDesktop = [] { return platform::desktopDir().string(); };
}

UpdateRun::~UpdateRun() = default;

ReferenceData& UpdateRun::reference() {
    if (!reference_ || reference_->Origem() != Origem)
        reference_ = std::make_unique<ReferenceData>(runner_, Origem);
    return *reference_;
}

StepContext& UpdateRun::stepContext() {
    ReferenceData& ref = reference();
    context_ =
        std::make_unique<StepContext>(StepContext{runner_, *rows_, ref, data_, Origem, Destino});
    return *context_;
}

void UpdateRun::defineCaminhos() {
    const std::string release =
        pastaRelease.empty() ? platform::executableDir().string() : pastaRelease;
    Origem = platform::withTrailingSeparator(release);
    Destino = platform::withTrailingSeparator(caminhoAtualizacao);
    DestinoDesktop = platform::withTrailingSeparator(pegaPathDesktop ? pegaPathDesktop() : "");
}

bool UpdateRun::conectaInstalacao() {
    if (!fs::exists(Destino + "Conexao.ini")) {
        caixaErro(op_, kSemConexaoIni);
        return false;
    }
    op_.logLine(kConectando);
    data_.ConectaRetaguarda(Destino, op_);
    return true;
}

bool UpdateRun::PodeAtualizar() {
    aBuildNova = kBuildRelease;
    if (!conectaInstalacao()) return false;
    try {
        const std::string build = FnPegaVersaoBuildNoBanco();
        aBuildNoBanco = StrToInt(build);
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
        caixaErro(op_, std::string(kSemConexaoBanco) + e.what(), true);
        return false;
    }
}

bool UpdateRun::IniciaIntalacao() {
    defineCaminhos();
    const bool podeAtualizar = PodeAtualizar();
    if (!podeAtualizar) {
        caixaErro(op_, "Esta release só pode ser usada apartir da build 9100\r\nBuild atual: " +
                           std::to_string(aBuildNoBanco));
    } else {
        if (aBuildNoBanco < aBuildNova && opcoes.cbxExecutarBackup) {
            const std::string texto = "Executando Cópia de Segurança do banco de dados ...";
            op_.progress(texto);
            op_.logLine(texto);
            stages_->databaseCopy(*this);
        }
        stages_->closePrograms(*this);
        stages_->deploy(*this);
        UpdateVersaoBanco(std::to_string(aBuildNova));
        op_.progress("Alinha banco de dados ...");
        AlinhaBancoDados(observadorGates);
        stages_->startPixService(*this);
        op_.pause(std::chrono::milliseconds(500));
    }
    op_.logLine("ATUALIZAÇÃO CONCLUÍDA >>>>>>>>>>> ...");
    return podeAtualizar;
}

std::string UpdateRun::FnPegaVersaoBuildNoBanco() {
    const auto rows =
        runner_.readRows("select COALESCE(VERSAO_BANCO,0) as vVERSAO_BANCO from PARAMETROS");
    return rows.empty() ? std::string() : rows.front()["vVERSAO_BANCO"].asString();
}

void UpdateRun::UpdateVersaoBanco(const std::string& build) {
    runner_.execute("update PARAMETROS SET VERSAO_BANCO = " + build);
}

// Both primitives log the statement as the query holds it: its text and a closing line break,
// which shows as an empty line after it.
void UpdateRun::ComparaCampoNovosNoBancoDados(const std::string& tabela,
                                              const std::string& /*campo*/,
                                              const std::string& definicao) {
    const std::string sql = "ALTER TABLE " + tabela + " ADD " + definicao;
    runner_.guarded(sql, "SQL ... " + sql + "\n");
}

void UpdateRun::UpdateGenericoNoBancoDados(const std::string& tabela, const std::string& atribuicao,
                                           const std::string& condicao) {
    const std::string sql = "update " + tabela + " SET " + atribuicao + " " + condicao;
    runner_.guarded(sql, "Update SQL ... " + sql + "\n");
}

void UpdateRun::AlinhaBancoDados(const GateObserver& observer) {
    for (const Gate* gate : gatesAdmitidos(aBuildNoBanco)) {
        if (observer) observer(*gate);
        gate->conteudo(*this);
    }
}

bool UpdateRun::Button2Click() {
    Destino = platform::withTrailingSeparator(caminhoAtualizacao);
    if (!conectaInstalacao()) return false;
    try {
        rows_->MigraCentroCustoPlanoContas();
    } catch (const std::exception& e) {
        caixaErro(op_, std::string(kSemConexaoBanco) + e.what(), true);
        return false;
    }
    op_.messageBox({"Atualização realizada com sucesso", "Ok", MessageIcon::Error});
    return true;
}

void UpdateRun::Button3Click() {
    defineCaminhos();
    PodeAtualizar();
    CriaEstruturaTabelas9129(stepContext());
}

}  // namespace quor::release
