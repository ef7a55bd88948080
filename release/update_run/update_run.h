#pragma once
// The run sequence of Release without its window: the pre-check, the stages in their order, the
// build number and the alignment. What the run was asked to do (RunSettings), what it has found
// out (RunState) and the maintenance entries (maintenance.h) live apart from it. It reaches the
// operator only through Operator.
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "catalogue/alinha_banco_dados.h"
#include "catalogue/step_context.h"
#include "plumbing/build_primitives.h"
#include "plumbing/data_module.h"
#include "plumbing/operator.h"
#include "plumbing/run_log_file.h"
#include "plumbing/stages.h"
#include "plumbing/statement_runner.h"
#include "plumbing/suite_programs.h"

namespace quor::platform {
class FileLock;
}

namespace quor::release {

class RowHelpers;
class ReferenceData;

// The installation folder offered by default.
std::string defaultInstallFolder();

// The stages of a run in their order, as a watcher sees each begin. The alignment includes
// recording the release build.
enum class EtapaExecucao {
    Verificacao,
    CopiaBanco,
    FechaProgramas,
    Implantacao,
    Alinhamento,
    ServicoPix
};
// "verificação do banco", "cópia do banco", ...
const char* nomeEtapa(EtapaExecucao etapa);

// What a run is asked to do, as the window's controls or the command line hold it.
struct RunSettings {
    // The folder box's text (edCaminhoAtualizacao); Destino is built from it.
    std::string caminhoAtualizacao = defaultInstallFolder();
    // Where the release was unpacked; Origem is built from it. Empty: the executable's folder.
    std::string pastaRelease;
    // The desktop folder (PegaPathDestop); empty: the user's desktop.
    std::function<std::string()> pegaPathDesktop;
    OpcoesAtualizacao opcoes;
};

class UpdateRun {
public:
    // `stages` must outlive the run; nullptr uses the default stages.
    UpdateRun(TFDataModule& data, Operator& op, Stages* stages = nullptr);
    ~UpdateRun();
    UpdateRun(const UpdateRun&) = delete;
    UpdateRun& operator=(const UpdateRun&) = delete;

    RunSettings settings;
    // Told of each gate the run's alignment enters (for tests and diagnostics); may be empty.
    GateObserver observadorGates;
    // Told of each stage IniciaIntalacao begins; may be empty.
    std::function<void(EtapaExecucao)> observadorEtapas;
    // True when the last run lost the server after recording the build: its "Erro" box has been
    // shown, the end text not written, and the next run resumes it.
    bool interrompida() const { return interrompida_; }
    // Builds and folders, as the pre-check and defineCaminhos left them.
    const RunState& state() const { return state_; }

    // The pre-check: connect, read the stored build. True when the database may be updated.
    bool PodeAtualizar();
    // The whole run. Its run log is also kept in a dated file of the installation's "logs"
    // folder (RunLogFile), from the pre-check to the end text; a file that cannot be created is
    // named in the run log and the run goes on. Refuses at once (an "Erro" box, false, no end text)
    // while another run holds the installation. Returns the pre-check's result; the end text is
    // written in both cases. An unguarded failure (recording the release build, a stage's own
    // unguarded failure) propagates and the end text is not written.
    bool IniciaIntalacao();
    // Sets Origem, Destino and DestinoDesktop from the settings.
    void defineCaminhos();
    // Destino from the folder box alone (what the maintenance entries need).
    void defineDestino();
    // The opening the run and the maintenance entries share: Conexao.ini must exist in Destino
    // (else its box and false), then the connection line and the connection, whose result
    // decides nothing.
    bool conectaInstalacao();
    // The "Erro" box of a database that cannot be reached, with the error's message.
    void reportConnectionFailure(const std::exception& e);
    // Runs every gate that admits the stored build, in order, each content in its own guard.
    void AlinhaBancoDados(const GateObserver& observer = {});
    // After the end text of an update: when the database lacks something that the gates this
    // run walked create, one summary line and then one line per finding; nothing when it lacks
    // nothing. (Release --check also holds the database to the gates passed before the run.)
    void relataEstruturaPendente();

    // The kept run log of the last IniciaIntalacao; empty when none could be written.
    const std::optional<std::filesystem::path>& arquivoRegistro() const { return registro_.path(); }

    // What the steps work with.
    TFDataModule& data() { return data_; }
    Operator& op() { return op_; }
    StatementRunner& runner() { return runner_; }
    RowHelpers& rows() { return *rows_; }
    ReferenceData& reference();
    // The context handed to catalogue steps (folders as currently set).
    StepContext stepContext();

private:
    StageContext stageContext();
    // The lock of Destino's run file; nullptr (outraEmAndamento set) when another run holds it,
    // nullptr too when the folder is missing or cannot hold the file.
    std::unique_ptr<platform::FileLock> travaInstalacao(bool& outraEmAndamento);
    // An interrupted update of the same database: its build replaces the stored one.
    void aplicaMarcadorRetomada();

    // Starts the kept run log in Destino when the folder exists.
    void abreRegistro();
    void etapa(EtapaExecucao etapa);

    TFDataModule& data_;
    RunLogFile registro_;  // wraps the operator handed in; everything of the run goes through it
    Operator& op_;
    Stages* stages_;
    RunState state_;
    StatementRunner runner_;
    std::unique_ptr<RowHelpers> rows_;
    std::unique_ptr<ReferenceData> reference_;
    bool interrompida_ = false;
    // The last gate an interrupted run finished; a resumed alignment starts after it.
    int gateRetomada_ = 0;
    std::string sentencasRetomada_;  // outcomes of the interrupted gate's statements
};

}  // namespace quor::release
