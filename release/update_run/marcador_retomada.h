#pragma once
// The marker of an update that has recorded the release's build but not yet walked every gate
// of the alignment: written beside Conexao.ini before the build is recorded, removed once the
// alignment is complete. A run that finds it for the same database resumes from the build the
// interrupted run read, so a killed run or a lost server never leaves a database marked as
// updated with steps missing.
#include <optional>
#include <string>

namespace quor::release {

struct MarcadorRetomada {
    std::string banco;  // the database the interrupted run updated, as Conexao.ini names it
    int build = 0;      // the build it read before recording the release's
    int gate = 0;       // the last gate whose content finished (0: none yet)
    // The outcomes ('+' accepted, '-' refused) of the statements sent so far in the gate after
    // it, so a resumed run does not send an accepted statement again.
    std::string sentencas;
};

// The marker in the installation folder `destino` (with its separator); nullopt when there is
// none or it cannot be read.
// The database as the marker names it: the connection's database name without the port, so a
// server restarted on another port is still the same database ("HOST/3050:/p" -> "HOST:/p").
std::string bancoDoMarcador(const std::string& databaseName);

std::optional<MarcadorRetomada> leMarcadorRetomada(const std::string& destino);
// Written under a temporary name and renamed into place. Throws std::runtime_error.
void gravaMarcadorRetomada(const std::string& destino, const MarcadorRetomada& marcador);
// Rewrites the marker when there is one (an alignment run outside an update leaves none).
void avancaMarcadorRetomada(const std::string& destino, const MarcadorRetomada& marcador);
void removeMarcadorRetomada(const std::string& destino);

// The marker as the alignment moves it on, when there is one. A statement's outcome is appended
// to the file (SENTENCAS is its last value) without waiting for the disk: a killed run or a lost
// server still finds it, a system crash may lose it and that statement is sent again. A
// rewrite of the whole marker, which a finished gate makes, is flushed. (Flushing after every
// statement took most of a whole update's time.)
class DiarioRetomada {
public:
    DiarioRetomada(std::string destino, MarcadorRetomada marcador);
    // The outcomes of the gate under way so far, as the statement runner's journal reports them.
    void sentencas(const std::string& resultados);
    // The gate's content finished.
    void gateConcluido(int numero);

private:
    void reescreve();

    std::string destino_;
    MarcadorRetomada marcador_;
    bool anexavel_ = false;  // the file holds marcador_ as this diary last wrote it
};

}  // namespace quor::release
