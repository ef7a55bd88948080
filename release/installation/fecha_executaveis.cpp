#include "installation/fecha_executaveis.h"

#include <filesystem>

#include "text/encoding.h"

namespace quor::release {

namespace {

// The names a program answers to: its own, and without ".EXE" for the Linux builds.
std::vector<std::string> nomesAceitos(const std::string& nome) {
    std::vector<std::string> nomes{text::toUpperAscii(nome)};
    if (auto semExe = semExtensaoExe(nomes[0])) nomes.push_back(*semExe);
    return nomes;
}

// Runs `acao` and swallows whatever it throws: one failure must not keep the others from
// being stopped.
template <typename Acao>
void protegido(Acao&& acao) {
    try {
        acao();
    } catch (...) {
    }
}

}  // namespace

const std::vector<std::string>& executaveisDaSuite() {
    static const std::vector<std::string> nomes = [] {
        std::vector<std::string> n;
        for (const ProgramaSuite& p : programasDaSuite()) n.push_back(p.executavel);
        return n;
    }();
    return nomes;
}

bool processoCorresponde(const std::string& executable, const std::string& nome) {
    const std::string inteiro = text::toUpperAscii(executable);
    const std::string arquivo =
        text::toUpperAscii(std::filesystem::path(executable).filename().string());
    for (const std::string& aceito : nomesAceitos(nome))
        if (arquivo == aceito || inteiro == aceito) return true;
    return false;
}

namespace {

std::vector<platform::ProcessEntry> correspondentes(const std::string& nome,
                                                    platform::ProcessList& processos) {
    const pid_t proprio = platform::currentProcessId();
    std::vector<platform::ProcessEntry> achados;
    for (const auto& entrada : processos.snapshot())
        if (entrada.pid != proprio && processoCorresponde(entrada.executable, nome))
            achados.push_back(entrada);
    return achados;
}

}  // namespace

bool PrgRodando(const std::string& nome, platform::ProcessList& processos) {
    return !correspondentes(nome, processos).empty();
}

int FechaEXE(const std::string& nome, platform::ProcessList& processos) {
    int resultado = 0;
    for (const auto& entrada : correspondentes(nome, processos))
        resultado = processos.terminate(entrada.pid) ? 1 : 0;
    return resultado;
}

void FechaExecutaveis(platform::ProcessList& processos) {
    for (const std::string& nome : executaveisDaSuite()) {
        bool rodando = false;
        protegido([&] { rodando = PrgRodando(nome, processos); });
        if (rodando) protegido([&] { FechaEXE(nome, processos); });
    }
}

}  // namespace quor::release
