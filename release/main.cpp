// Release: the suite's updater. The window by default; --no-gui and the maintenance actions run
// headless.
#include <iostream>

#include "cli/cli.h"
#ifdef QUOR_WITH_GUI
#include "ui/run_window.h"
#endif

int main(int argc, char** argv) {
    using namespace quor::release;
    LaunchOptions options;
    if (const auto fim = parseLaunchOptions(argc, argv, options)) return *fim;
    const bool manutencao =
        options.plan || options.migrateCostCentres || options.importIbpt || options.check;
    if (options.noGui || manutencao) return runHeadless(options, standardConsole());
#ifdef QUOR_WITH_GUI
    return ui::runWindow(argc, argv, options);
#else
    std::cerr << "Release: this build has no window; run with --no-gui (see --help)\n";
    return kExitUso;
#endif
}
