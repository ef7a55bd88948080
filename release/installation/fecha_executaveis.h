#pragma once
// Stopping the suite's running programs before their executables are replaced. A process
// matches a name when, upper-cased, the file-name part of its executable or its whole executable
// text equals the upper-cased name; a name "X.exe" also matches an executable "X" (the suite's
// Linux builds carry no extension). Termination is immediate (SIGKILL): no polite request, no
// wait, no retry. The program never matches itself.
#include <string>
#include <vector>

#include "platform/process_list.h"
#include "plumbing/suite_programs.h"

namespace quor::release {

// The suite's executables (programasDaSuite) in the order FechaExecutaveis stops them.
const std::vector<std::string>& executaveisDaSuite();

// True when `executable` (a path or a command name) is the program `nome`.
bool processoCorresponde(const std::string& executable, const std::string& nome);

// True when at least one process of the snapshot matches `nome`.
bool PrgRodando(const std::string& nome, platform::ProcessList& processos);

// Terminates every process that matches `nome`; returns the success flag (1 or 0) of the last
// termination attempted, 0 when nothing matched.
int FechaEXE(const std::string& nome, platform::ProcessList& processos);

// For each executable of the suite, in order: when PrgRodando, FechaEXE. Each test and each
// termination swallows its own failure; nothing is logged or shown.
void FechaExecutaveis(platform::ProcessList& processos);

}  // namespace quor::release
