/*
 * Starts folder-tree copies on their own threads and keeps every thread in one process-wide
 * registry so they can be joined. They are joined either explicitly through
 * aguardaCopiasEmSegundoPlano or by the registry's destructor during static destruction. Each copy
 * absorbs its errors file by file.
 */
#include "installation/copias_segundo_plano.h"

#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/files.h"

namespace quor::release {

namespace fs = std::filesystem;

namespace {

// The threads of the copies; destroyed with the program's statics, and joined then.
class Registro {
public:
    ~Registro() { aguarda(); }

    void inicia(std::thread copia) {
        std::lock_guard lock(mutex_);
        copias_.push_back(std::move(copia));
    }

    void aguarda() {
        std::vector<std::thread> pendentes;
        {
            std::lock_guard lock(mutex_);
            // Swapping under the lock and joining outside it lets new copies register in the
            // meantime; those are not awaited by this call.
            pendentes.swap(copias_);
        }
        for (auto& copia : pendentes) copia.join();
    }

private:
    std::mutex mutex_;
    std::vector<std::thread> copias_;
};

Registro& registro() {
    static Registro r;
    return r;
}

void copiaArvore(const fs::path& origem, const fs::path& destino) {
    std::error_code ec;
    fs::create_directories(destino, ec);
    const auto opcoes = fs::directory_options::skip_permission_denied;
    // An error opening or advancing the iterator ends the walk, while folders that cannot be read
    // are skipped.
    for (fs::recursive_directory_iterator it(origem, opcoes, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code entradaEc;
        const fs::path alvo = destino / fs::relative(it->path(), origem, entradaEc);
        if (entradaEc) continue;
        // Folders are created even when they are empty.
        if (it->is_directory(entradaEc)) {
            fs::create_directories(alvo, entradaEc);
            continue;
        }
        try {
            platform::copyFileAtomic(it->path(), alvo);
        } catch (const std::exception&) {
            // The file stays as it was; the rest of the tree is still copied.
        }
    }
}

}  // namespace

bool CopiarPastaSubpasta(const std::string& origem, const std::string& destino) {
    try {
        registro().inicia(std::thread(copiaArvore, fs::path(origem), fs::path(destino)));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void aguardaCopiasEmSegundoPlano() {
    registro().aguarda();
}

}  // namespace quor::release
