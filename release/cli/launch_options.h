#pragma once
// What the command line of Release asks for. The window and the headless run both start from it.
#include <optional>
#include <string>
#include <vector>

namespace quor::release {

struct LaunchOptions {
    bool noGui = false;
    std::optional<std::string> installDir;  // default: defaultInstallFolder()
    std::optional<std::string> releaseDir;  // default: the folder of the Release executable
    bool noBackup = false;                  // clears cbxExecutarBackup
    std::vector<std::string> skipPrograms;  // programs to leave out, "NFe" or "CbxNFe"
    bool verbose = false;  // headless: the database copy's service messages on standard error
    std::optional<std::string> traceSql;  // the statement trace's file (headless runs)
    // Maintenance actions; each runs alone instead of the update.
    bool plan = false;
    bool migrateCostCentres = false;
    bool importIbpt = false;  // IBPT tables of every state from the release folder
    bool history = false;     // the database's update history, newest first
    bool check = false;       // what the database lacks of what its passed gates create
    bool json = false;        // with check: the findings as JSON
};

}  // namespace quor::release
