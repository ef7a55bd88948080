#pragma once
// The updater's own record in the back-office database, in tables the suite's programs never
// read (RELEASE_*): the lock that allows one update per database, the state of an update that
// has recorded the release build and not yet finished its alignment (the build it read, the
// release that runs it, the gate under way), its run record (one entry per statement, read and
// loading unit, written in the same transaction as the work) and the history of every run.
// Kept in the database because that is what every PC of the installation shares and what a
// killed run leaves consistent.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/connection.h"
#include "plumbing/run_journal.h"

namespace quor::release {

// The update under way on a database: begun when the release build was recorded, ended when
// the alignment walked every gate.
struct AtualizacaoPendente {
    int buildLida = 0;      // the build the first run read before recording the release's
    int releaseBuild = 0;   // the release that began it
    int gateConcluido = 0;  // gates up to this one finished (a marker of an older release)
};

// One run, as the history keeps it.
struct ExecucaoHistorico {
    std::string inicio, fim;  // "YYYY-MM-DD HH:MM:SS.ssss"; fim empty while open
    int releaseBuild = 0;
    std::optional<int> buildLida;
    std::string estacao;      // the PC's host name
    std::string situacao;     // kEmAndamento, kConcluida, ...
    std::optional<int> gate;  // the last gate it entered
};

inline constexpr const char* kEmAndamento = "EM ANDAMENTO";
inline constexpr const char* kConcluida = "CONCLUIDA";
inline constexpr const char* kInterrompida = "INTERROMPIDA";
inline constexpr const char* kRecusada = "RECUSADA";
inline constexpr const char* kFalhou = "FALHOU";

class RegistroAtualizacao : public RunJournal {
public:
    // `connection` outlives the record; the record's writes go through it (or the connection a
    // statement ran on, for the run record's entries).
    explicit RegistroAtualizacao(db::Connection& connection);
    ~RegistroAtualizacao() override;

    // Creates the tables that are missing (each in a transaction of its own; another run
    // creating them at the same time is no failure). Throws db::DbError.
    void garanteTabelas();

    // Takes the update lock of the database: a row locked by a transaction of this connection's
    // own that waits for nobody, held until liberaTrava() or until the connection ends (a
    // killed run's lock goes with it). False when another run holds it. Throws db::DbError.
    bool trava();
    void liberaTrava() noexcept;
    // Whether another run holds the lock now (taken and released at once).
    bool emAndamentoNoutra();

    std::optional<AtualizacaoPendente> pendente();
    // The run record of the pending update, in order.
    std::vector<JournalEntry> entradas();
    // The database's identity, made when its record was created.
    std::string identidade();

    // Runs `gravaBuild` (the statement recording the release build) and records the pending
    // update, in one transaction.
    void inicia(const std::function<void()>& gravaBuild, const AtualizacaoPendente& pendente);
    // The alignment finished: the pending update and its run record go, in one transaction.
    void conclui();

    // The gate under way: written with each entry, and into the run's history when the run
    // ends (a run under way or killed shows the last gate its entries name).
    void gate(int numero);

    // The history of the runs: this run's row, begun with the release build.
    void abreExecucao(int releaseBuild, const std::string& estacao);
    void buildLida(int build);
    // Ends this run's row; failures are ignored (a record that cannot be written is already the
    // run's failure).
    void fechaExecucao(const std::string& situacao) noexcept;
    // Rows of runs that were under way when their lock went (killed) are marked interrupted.
    void marcaInterrompidas();
    // Newest first.
    std::vector<ExecucaoHistorico> historico();

    // RunJournal
    void write(db::Connection& connection, long seq, const JournalEntry& entry) override;
    bool sendWithEntry(db::Connection& connection, long seq, const JournalEntry& entry,
                       const std::string& sql) override;
    void discardFrom(db::Connection& connection, long seq) override;

private:
    db::Connection& connection_;
    std::unique_ptr<db::Transaction> trava_;
    std::optional<int> execucao_;
    int gate_ = 0;
};

}  // namespace quor::release
