#pragma once
// What a run has established once its pre-check ran (builds and folders), and the stages of a
// run that other layers provide (the database copy, stopping the programs, the deploy stage, the
// PIX service start). The run sequence calls them in its order.
#include <string>

#include "plumbing/operator.h"
#include "plumbing/suite_programs.h"

namespace quor::release {

// The run's state: written by the pre-check and the folder setup, read by the stages.
struct RunState {
    int aBuildNoBanco = 0;       // the stored build the pre-check read
    int aBuildNova = 0;          // the build of this release
    std::string Origem;          // release folder, trailing separator
    std::string Destino;         // installation folder, trailing separator
    std::string DestinoDesktop;  // desktop folder, trailing separator
};

// What a stage works with.
struct StageContext {
    const RunState& state;
    const OpcoesAtualizacao& opcoes;
    // The installation folder as the folder box holds it (no separator added).
    const std::string& caminhoAtualizacao;
    Operator& op;
};

// The defaults do nothing, except startPixService, which starts the installation's PIX service
// (IniciaServicoPix).
class Stages {
public:
    virtual ~Stages() = default;
    // The database copy; returns when the copy (and its window, if any) has finished.
    virtual void databaseCopy(const StageContext&) {}
    // Stops the suite's running programs.
    virtual void closePrograms(const StageContext&) {}
    // Deletes and copies program and support files; writes its own run-log and progress texts.
    virtual void deploy(const StageContext&) {}
    virtual void startPixService(const StageContext& stage);
};

// Starts Destino + "Instantaneo" (or "Instantaneo.exe") without waiting; failures are ignored.
void IniciaServicoPix(const std::string& destino);

}  // namespace quor::release
