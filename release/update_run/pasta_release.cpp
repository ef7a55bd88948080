/*
 * Decides whether a folder is an unpacked release. It looks for any suite program, under either
 * name, or for any of six reference-data scripts. The first file found ends the search.
 */
#include "update_run/pasta_release.h"

#include <filesystem>

#include "plumbing/suite_programs.h"
#include "reference_data/release_files.h"

namespace quor::release {

namespace {

bool existe(const std::string& arquivo) {
    std::error_code ec;
    return std::filesystem::is_regular_file(arquivo, ec);
}

}  // namespace

bool pastaTemRelease(const std::string& origem) {
    for (const ProgramaSuite& p : programasDaSuite()) {
        if (existe(origem + p.executavel)) return true;
        // The second name is tried only when semExtensaoExe yields one.
        if (const auto semExe = semExtensaoExe(p.executavel); semExe && existe(origem + *semExe))
            return true;
    }
    for (const char* script :
         {arquivos::kCodigosBeneficioFiscal, arquivos::kCodigoBenfGO, arquivos::kCodigoBenfDF,
          arquivos::kTabelaNcmSh, arquivos::kNovaIbpt2023, arquivos::kIbptSefaz})
        if (existe(origem + script)) return true;
    // Nothing found: the folder holds no release, even if it has other files.
    return false;
}

}  // namespace quor::release
