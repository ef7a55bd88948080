/*
 * Starts the installation's PIX service for the default startPixService stage, trying the program
 * name without, then with, ".exe" in the installation folder.
 */
#include "plumbing/stages.h"

#include <filesystem>

#include "platform/process.h"

namespace quor::release {

namespace fs = std::filesystem;

void Stages::startPixService(const StageContext& stage) {
    IniciaServicoPix(stage.state.Destino);
}

void IniciaServicoPix(const std::string& destino) {
    for (const char* nome : {"Instantaneo", "Instantaneo.exe"}) {
        // Plain concatenation works because Destino ends with a separator.
        const fs::path programa = destino + nome;
        std::error_code ec;
        if (fs::is_regular_file(programa, ec)) {
            platform::startDetached({programa.string()});
            return;
        }
    }
}

}  // namespace quor::release
