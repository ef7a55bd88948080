#pragma once
// A table the catalogue creates together with its generator <table>_GEN and key trigger
// <table>_ID: three guarded statements, each followed by the step's own run-log line.
#include <string>

#include "update_run/statement_runner.h"

namespace quor::release {

struct LinhasTabelaComChave {
    std::string tabela;
    std::string generator;
    std::string trigger;
};

// Runs `createTable`, then the generator and the key trigger of `tabela`, each in its own guard:
// a table that already exists leaves the generator and trigger to be tried all the same.
void criaTabelaComChave(StatementRunner& run, const std::string& tabela,
                        const std::string& createTable, const LinhasTabelaComChave& linhas);

}  // namespace quor::release
