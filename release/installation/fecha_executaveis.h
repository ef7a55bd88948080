#pragma once
// Stopping the suite's running programs of one installation before their executables are
// replaced. A process is one of them when its executable (the resolved path the system reports)
// lies under the installation folder and, upper-cased, its file name or its whole executable
// text equals the upper-cased name; a name "X.exe" also matches an executable "X" (the suite's
// Linux builds carry no extension). Processes whose executable cannot be read (another user's)
// and those of other folders (another installation on the same server) are never touched, nor
// is the program itself. Each is asked to end first (SIGTERM) and killed only when it is still
// running after a grace period.
#include <chrono>
#include <string>
#include <vector>

#include "platform/process_list.h"
#include "plumbing/operator.h"
#include "plumbing/suite_programs.h"

namespace quor::release {

// How long the programs have to end after the request, before they are killed.
inline constexpr std::chrono::seconds kPrazoFechamento{5};

// The suite's executables (programasDaSuite) in the order FechaExecutaveis stops them.
const std::vector<std::string>& executaveisDaSuite();

// True when `executable` (a path or a command name) is the program `nome`.
bool processoCorresponde(const std::string& executable, const std::string& nome);

// True when `executable` is an absolute path under the folder `pasta` (resolved first).
bool executavelNaPasta(const std::string& executable, const std::string& pasta);

// True when at least one process of the snapshot is the program `nome` of the installation in
// `pasta`.
bool PrgRodando(const std::string& nome, const std::string& pasta,
                platform::ProcessList& processos);

// Asks every process of the program `nome` of the installation in `pasta` to end; returns the
// success flag (1 or 0) of the last request, 0 when nothing matched.
int FechaEXE(const std::string& nome, const std::string& pasta, platform::ProcessList& processos);

// For each executable of the suite, in order: when PrgRodando, asks its processes to end; then
// waits up to `prazo` and kills those still running. The run log names each program closed
// ("Programa fechado: " + executable) and each killed ("Programa não fechou no prazo, encerrado à
// força: " + executable). Each step swallows its own failure.
void FechaExecutaveis(const std::string& pasta, platform::ProcessList& processos, Operator& op,
                      std::chrono::milliseconds prazo = kPrazoFechamento);

}  // namespace quor::release
