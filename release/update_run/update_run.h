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
#include "plumbing/progress_ticker.h"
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
class RegistroAtualizacao;
struct JournalEntry;

// The "Erro" box of a run refused because another update holds the database.
void caixaOutraAtualizacao(Operator& op, const std::string& destino);

// The installation folder offered by default.
std::string defaultInstallFolder();
// The release folder by default: the package's (/var/lib/quor/release) for a Release installed
// with it, else the folder that holds Release (a release unpacked with its own Release).
std::string defaultReleaseFolder();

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

// How a run ended. A run that did not finish says why in the last line of its run log
// (linhaFim), after the end text where the run still writes it.
enum class Desfecho { Concluida, Recusada, Interrompida, Falhou };
struct FimExecucao {
    Desfecho desfecho = Desfecho::Concluida;
    std::string motivo;  // one line; empty for a finished run
};
// "ATUALIZAÇÃO RECUSADA: " + motivo, "ATUALIZAÇÃO INTERROMPIDA: " + motivo or
// "ATUALIZAÇÃO FALHOU: " + motivo; empty for a finished run.
std::string linhaFim(const FimExecucao& fim);

// What a run is asked to do, as the window's controls or the command line hold it.
struct RunSettings {
    // The folder box's text (edCaminhoAtualizacao); Destino is built from it.
    std::string caminhoAtualizacao = defaultInstallFolder();
    // Where the release was unpacked; Origem is built from it. Empty: defaultReleaseFolder().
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
    // Told of each gate the alignment enters as its place among the gates the run admits
    // (k of n, from 1) and its name; may be empty.
    std::function<void(int k, int n, const std::string& nome)> observadorProgressoGates;
    // Told of each stage IniciaIntalacao begins; may be empty.
    std::function<void(EtapaExecucao)> observadorEtapas;
    // True when the last run lost the server after recording the build: its "Erro" box has been
    // shown, the end text not written, and the next run resumes it.
    bool interrompida() const { return interrompida_; }
    // Builds and folders, as the pre-check and defineCaminhos left them.
    const RunState& state() const { return state_; }

    // The pre-check: connect, take the database's update lock (refused with the "outra
    // atualização" box while another run, from any PC, holds it), read the stored build, or the
    // build an interrupted update read (it is then resumed). True when the database may be
    // updated. The lock is held until the run ends (liberaBanco()).
    bool PodeAtualizar();
    // True when the last pre-check found another update under way on the database.
    bool outraEmAndamento() const { return outraEmAndamento_; }
    // Connects and takes the lock as the pre-check does (its boxes included); for the
    // maintenance entries. True when the lock was taken.
    bool conectaETrava();
    // Where the database stands now, in a phrase for the run's summary: up to date at its build,
    // or an update left to finish by the next run; empty when it cannot be read.
    std::string situacaoBanco();
    // Releases the database's lock and the record.
    void liberaBanco() noexcept;
    // The database's record (lock, pending update, history); nullptr until the lock is taken.
    RegistroAtualizacao* registro() { return registro_.get(); }
    // The whole run. A release folder without any of the suite's programs or line scripts is
    // refused first (an "Erro" box naming it, false, nothing stopped or written). Its run log is
    // also kept in a dated file of the installation's "logs" folder (RunLogFile), from the
    // pre-check to the end text, with the run's boxes; a file that cannot be created is named in
    // the run log and the run goes on. Refuses at once (an "Erro" box, false, no end text) while
    // another run holds the installation. Returns the pre-check's result; the end text is written
    // in both cases. An unguarded failure (recording the release build, a stage's own unguarded
    // failure) propagates and the end text is not written. A run that did not finish ends its run
    // log with linhaFim(fim()).
    bool IniciaIntalacao();
    // How the last IniciaIntalacao ended.
    const FimExecucao& fim() const { return fim_; }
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
    const std::optional<std::filesystem::path>& arquivoRegistro() const {
        return registroArquivo_.path();
    }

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
    // nullptr too when the folder is missing, or (falha set) when the file cannot be locked.
    std::unique_ptr<platform::FileLock> travaInstalacao(bool& outraEmAndamento, std::string& falha);
    // The database's lock; false (its box shown, outraEmAndamento_ set) when another run has it.
    // Throws db::DbError.
    bool travaBanco();
    // An interrupted update of this database: its build replaces the stored one and its record
    // is replayed. False (its box shown) when an older release's marker cannot be taken over.
    bool aplicaAtualizacaoPendente();
    bool migraMarcadorRetomada();

    // IniciaIntalacao without the failure's end line and the closing of the kept run log.
    bool executaSequencia();
    // The run did not finish: says why as the last line of the run log.
    void terminaSemConcluir(Desfecho desfecho, const std::string& motivo);
    // Starts the kept run log in Destino when the folder exists.
    void abreRegistro();
    void etapa(EtapaExecucao etapa);

    TFDataModule& data_;
    RunLogFile registroArquivo_;  // wraps the operator handed in; everything goes through it
    ProgressTicker ticker_;       // over registroArquivo_: a long statement's progress text moves
    Operator& op_;
    Stages* stages_;
    RunState state_;
    StatementRunner runner_;
    std::unique_ptr<RowHelpers> rows_;
    std::unique_ptr<ReferenceData> reference_;
    std::unique_ptr<RegistroAtualizacao> registro_;
    bool interrompida_ = false;
    FimExecucao fim_;
    std::string motivoRecusa_;  // why the last pre-check refused
    bool outraEmAndamento_ = false;
    // The last gate an older release's interrupted run finished; the alignment starts after it.
    int gateRetomada_ = 0;
    std::vector<JournalEntry> replay_;  // the interrupted update's record
};

}  // namespace quor::release
