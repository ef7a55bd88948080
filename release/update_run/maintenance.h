#pragma once
// The maintenance entries of Release, run alone instead of an update (the window's hidden
// buttons and the command line's maintenance actions). Each works through the run's settings.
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
    // The pre-check, then the step of build 9129 (ICMS relief columns, the discount modules)
    // outside any guard, whatever the pre-check returned.
    void rerunStep9129();

private:
    UpdateRun& run_;
};

}  // namespace quor::release
