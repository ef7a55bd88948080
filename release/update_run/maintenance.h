#pragma once
// The maintenance entries of Release, run alone instead of an update (the window's hidden
// buttons and the command line's maintenance actions). Each works through the run's settings.
#include <optional>
#include <string>
#include <vector>

#include "update_run/schema_check.h"
#include "update_run/update_run.h"

namespace quor::release {

class Maintenance {
public:
    // `run` outlives the entries.
    explicit Maintenance(UpdateRun& run) : run_(run) {}

    // Moves the debit cost centres into the chart of accounts, with its own message boxes.
    // True when it succeeded.
    bool migrateCostCentres();
    // Reloads the IBPT tables of every state from the release folder; the first failure
    // raises.
    void reloadIbptTables();
    // The headless IBPT import (runImportIbpt) under the database's update lock: 2 with the
    // "outra atualização" box while an update is under way.
    int importIbpt();
    // The pre-check, then the gates an update would run, one line each ("Gate 4: < 9105 ...");
    // nullopt when the pre-check refused (its boxes shown). Changes nothing.
    std::optional<std::vector<std::string>> plan();
    // The update history the database keeps, newest first, one line per run; nullopt (the
    // connection's box shown) when the database cannot be reached.
    std::optional<std::vector<std::string>> history();
    // The pre-check, then the step of build 9129 (ICMS relief columns, the discount modules)
    // outside any guard, whatever the pre-check returned.
    void rerunStep9129();
    // Connects through the installation's Conexao.ini and compares the database's structure with
    // what the gates its stored build has passed create. nullopt when the database cannot be
    // read: the reason has been told through the operator.
    std::optional<SchemaCheck> checkSchema();

private:
    UpdateRun& run_;
};

}  // namespace quor::release
