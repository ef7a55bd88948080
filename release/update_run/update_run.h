#pragma once
// The run sequence of Release without its window: the run state of the updater (stored and
// release builds, release/installation/desktop folders, the program check boxes), the pre-check,
// the stages in their order, the build number and the two schema primitives, the alignment, and
// the hidden maintenance entries. It reaches the operator only through Operator.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/step_context.h"
#include "update_run/data_module.h"
#include "update_run/operator.h"
#include "update_run/statement_runner.h"

namespace quor::release {

class RowHelpers;
class ReferenceData;
class UpdateRun;
struct Gate;

// The build of this release.
inline constexpr int kBuildRelease = 9175;
// The installation folder offered by default.
std::string defaultInstallFolder();

// The check boxes of the window, named as there. The nine program boxes choose which
// executables and shortcuts the deploy stage copies; cbxExecutarBackup gates the database copy.
struct OpcoesAtualizacao {
    bool cbxExecutarBackup = true;
    bool CbxAtualizaPreco = true;
    bool CbxOrdemServico = true;
    bool CbxOrcamento = true;
    bool CbxDAV = true;
    bool CbxNFe = true;
    bool CbxNFCe = true;
    bool CbxMDFe = true;
    bool CbxRetaguarda = true;
    bool CbxNFSe = true;

    // The nine program check boxes' names, in the window's order.
    static const std::vector<std::string>& nomesProgramas();
    // The program check box of that name (case-sensitive); nullptr when there is none.
    bool* programa(const std::string& nome);
};

// The stages of a run that other layers provide. The defaults do nothing, except
// startPixService, which starts the installation's PIX service (IniciaServicoPix).
class Stages {
public:
    virtual ~Stages() = default;
    // The database copy; returns when the copy (and its window, if any) has finished.
    virtual void databaseCopy(UpdateRun&) {}
    // Stops the suite's running programs.
    virtual void closePrograms(UpdateRun&) {}
    // Deletes and copies program and support files; writes its own run-log and progress texts.
    virtual void deploy(UpdateRun&) {}
    virtual void startPixService(UpdateRun& run);
};

// Called with each gate of the alignment whose content is about to run.
using GateObserver = std::function<void(const Gate&)>;

class UpdateRun {
public:
    // `stages` must outlive the run; nullptr uses the default stages.
    UpdateRun(TFDataModule& data, Operator& op, Stages* stages = nullptr);
    ~UpdateRun();
    UpdateRun(const UpdateRun&) = delete;
    UpdateRun& operator=(const UpdateRun&) = delete;

    // --- What the window's controls hold -------------------------------------------------
    // The folder box's text (edCaminhoAtualizacao); Destino is built from it.
    std::string caminhoAtualizacao = defaultInstallFolder();
    // Where the release was unpacked; Origem is built from it. Default: the executable's folder.
    std::string pastaRelease;
    // The desktop folder (PegaPathDestop); replaceable for tests.
    std::function<std::string()> pegaPathDesktop;
    OpcoesAtualizacao opcoes;
    // Told of each gate the run's alignment enters (for tests and diagnostics); may be empty.
    GateObserver observadorGates;

    // --- Run state -----------------------------------------------------------------------
    int aBuildNoBanco = 0;
    int aBuildNova = 0;
    std::string Origem;          // release folder, trailing separator
    std::string Destino;         // installation folder, trailing separator
    std::string DestinoDesktop;  // desktop folder, trailing separator

    // --- Run sequence --------------------------------------------------------------------
    // The pre-check: connect, read the stored build. True when the database may be updated.
    bool PodeAtualizar();
    // The whole run. Returns the pre-check's result; the end text is written in both cases.
    // An unguarded failure (recording the release build, a stage's own unguarded failure)
    // propagates and the end text is not written.
    bool IniciaIntalacao();
    // Sets Origem, Destino and DestinoDesktop from the settings above.
    void defineCaminhos();

    // --- Build number and primitives -----------------------------------------------------
    // The stored build as text ("" when PARAMETROS has no row). Errors reach the caller.
    std::string FnPegaVersaoBuildNoBanco();
    // Writes the build into every PARAMETROS row. Errors reach the caller.
    void UpdateVersaoBanco(const std::string& build);
    // "ALTER TABLE " + tabela + " ADD " + definicao, guarded; logs "SQL ... " + statement.
    void ComparaCampoNovosNoBancoDados(const std::string& tabela, const std::string& campo,
                                       const std::string& definicao);
    // "update " + tabela + " SET " + atribuicao + " " + condicao, guarded; logs
    // "Update SQL ... " + statement.
    void UpdateGenericoNoBancoDados(const std::string& tabela, const std::string& atribuicao,
                                    const std::string& condicao);

    // --- Alignment -----------------------------------------------------------------------
    // Runs every gate that admits aBuildNoBanco, in order, each content in its own guard.
    void AlinhaBancoDados(const GateObserver& observer = {});

    // --- Hidden maintenance entries --------------------------------------------------------
    // Cost-centre migration with its own message boxes. True when it succeeded.
    bool Button2Click();
    // Pre-check, then step 9129 whatever the pre-check returned.
    void Button3Click();

    // --- What the steps work with ----------------------------------------------------------
    TFDataModule& data() { return data_; }
    Operator& op() { return op_; }
    StatementRunner& runner() { return runner_; }
    RowHelpers& rows() { return *rows_; }
    ReferenceData& reference();
    // The context handed to catalogue steps (folders as currently set).
    StepContext& stepContext();

private:
    // The opening both entries share: Conexao.ini must exist in Destino (else its box and
    // false), then the connection line and the connection, whose result decides nothing.
    bool conectaInstalacao();

    TFDataModule& data_;
    Operator& op_;
    Stages* stages_;
    StatementRunner runner_;
    std::unique_ptr<RowHelpers> rows_;
    std::unique_ptr<ReferenceData> reference_;
    std::unique_ptr<StepContext> context_;
};

// Starts Destino + "Instantaneo" (or "Instantaneo.exe") without waiting; failures are ignored.
void IniciaServicoPix(const std::string& destino);

}  // namespace quor::release
