#include "plumbing/cobranca_copies.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace quor::release {

namespace fs = std::filesystem;

void CopiarArquivosPasta(const std::string& source, const std::string& target) {
    std::error_code ec;
    fs::create_directories(target, ec);
    for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryEc;
        if (it->is_directory(entryEc)) continue;
        // Each file goes in under a temporary name, so an interrupted copy leaves no half file.
        try {
            platform::copyFileAtomic(it->path(), fs::path(target) / it->path().filename());
        } catch (const std::exception&) {
            // a file that cannot be copied is skipped, like the others' failures
        }
    }
}

void CopiarCobrancaLogo(const std::string& origem, const std::string& destino) {
    CopiarArquivosPasta(origem + "Cobranca/Logos", destino + "Cobranca/Logos");
}

void CopiarCobrancaImgLayout(const std::string& origem, const std::string& destino) {
    CopiarArquivosPasta(origem + "Cobranca/ImgLayout", destino + "Cobranca/ImgLayout");
}

}  // namespace quor::release
