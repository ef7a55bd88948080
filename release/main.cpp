// Release: the suite's updater. The window by default; --no-gui and the maintenance actions run
// headless. A build without the windows hands a run that asks for one over to the window program
// of the same installation, when it is installed.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/display.h"
#ifdef QUOR_WITH_GUI
#include "ui/run_window.h"
#else
#include "platform/exec.h"
#endif

int main(int argc, char** argv) {
    using namespace quor::release;
    LaunchOptions options;
    if (const auto fim = parseLaunchOptions(argc, argv, options)) return *fim;
    const bool manutencao =
        options.plan || options.migrateCostCentres || options.importIbpt || options.check;
    if (options.noGui || manutencao) return runHeadless(options, standardConsole());
    if (!quor::platform::hasGraphicalDisplay()) {
        std::cerr << "Release: no display to open the window on (DISPLAY is not set); run with "
                     "--no-gui\n";
        return kExitUso;
    }
#ifdef QUOR_WITH_GUI
    return ui::runWindow(argc, argv, options);
#else
    const std::filesystem::path janela = QUOR_WINDOW_PROGRAM;
    std::error_code ec;
    if (std::filesystem::exists(janela, ec)) {
        const std::string falha =
            quor::platform::execProgram(janela, std::vector<std::string>(argv + 1, argv + argc));
        std::cerr << "Release: " << janela.string() << ": " << falha << '\n';
        return kExitFalha;
    }
    std::cerr << "Release: this build has no window; run with --no-gui (see --help)\n";
    return kExitUso;
#endif
}
