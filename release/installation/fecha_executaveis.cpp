/*
 * Finds the suite's processes of one installation in a process snapshot and stops them. Each is
 * asked to end, all are waited for together, and those still running are killed. A match needs
 * both the name test of processoCorresponde and the folder test of executavelNaPasta, and the
 * program's own process is skipped. Every step that may throw runs inside protegido, so one
 * failure still leaves the others to be handled.
 */
#include "installation/fecha_executaveis.h"

#include <algorithm>
#include <filesystem>

#include "text/encoding.h"

namespace quor::release {

namespace fs = std::filesystem;

namespace {

// The names a program answers to: its own, and without ".EXE" for the Linux builds.
std::vector<std::string> nomesAceitos(const std::string& nome) {
    // Upper-cased here so that processoCorresponde compares both sides in the same case.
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

std::vector<platform::ProcessEntry> correspondentes(const std::string& nome,
                                                    const std::string& pasta,
                                                    platform::ProcessList& processos) {
    const pid_t proprio = platform::currentProcessId();
    std::vector<platform::ProcessEntry> achados;
    // Takes a fresh snapshot on each call; a process must pass both the name test and the folder
    // test.
    for (const auto& entrada : processos.snapshot())
        if (entrada.pid != proprio && processoCorresponde(entrada.executable, nome) &&
            executavelNaPasta(entrada.executable, pasta))
            achados.push_back(entrada);
    return achados;
}

// Asks the program's processes to end; those asked are added to `pedidos`.
int pedeFechamento(const std::string& nome, const std::string& pasta,
                   platform::ProcessList& processos, std::vector<platform::ProcessEntry>& pedidos) {
    int resultado = 0;
    for (const auto& entrada : correspondentes(nome, pasta, processos)) {
        // Overwritten on each match, so the result reflects only the last request.
        resultado = processos.askToEnd(entrada.pid) ? 1 : 0;
        if (resultado) pedidos.push_back(entrada);
    }
    return resultado;
}

}  // namespace

const std::vector<std::string>& executaveisDaSuite() {
    // Built on the first call and kept; the order follows programasDaSuite.
    static const std::vector<std::string> nomes = [] {
        std::vector<std::string> n;
        for (const ProgramaSuite& p : programasDaSuite()) n.push_back(p.executavel);
        return n;
    }();
    return nomes;
}

bool processoCorresponde(const std::string& executable, const std::string& nome) {
    const std::string inteiro = text::toUpperAscii(executable);
    // The whole text matches a bare command name and the file name matches a full path:
    // "/opt/loja/pdv.exe" gives "PDV.EXE".
    const std::string arquivo = text::toUpperAscii(fs::path(executable).filename().string());
    for (const std::string& aceito : nomesAceitos(nome))
        if (arquivo == aceito || inteiro == aceito) return true;
    return false;
}

bool executavelNaPasta(const std::string& executable, const std::string& pasta) {
    const fs::path programa(executable);
    // A bare command name carries no folder, so it never counts as inside one.
    if (!programa.is_absolute() || pasta.empty()) return false;
    std::error_code ec;
    // Resolves links and dot parts of the folder, while the executable below is only normalized
    // lexically.
    fs::path raiz = fs::weakly_canonical(pasta, ec);
    if (ec) return false;
    if (!raiz.has_filename()) raiz = raiz.parent_path();  // a trailing separator
    // Compares the parent folder, so a program in a subfolder of the installation also counts.
    const fs::path pai = programa.lexically_normal().parent_path();
    // Compared part by part: "/srv/loja2" is not under "/srv/loja".
    return std::mismatch(raiz.begin(), raiz.end(), pai.begin(), pai.end()).first == raiz.end();
}

bool PrgRodando(const std::string& nome, const std::string& pasta,
                platform::ProcessList& processos) {
    return !correspondentes(nome, pasta, processos).empty();
}

int FechaEXE(const std::string& nome, const std::string& pasta, platform::ProcessList& processos) {
    std::vector<platform::ProcessEntry> pedidos;
    return pedeFechamento(nome, pasta, processos, pedidos);
}

void FechaExecutaveis(const std::string& pasta, platform::ProcessList& processos, Operator& op,
                      std::chrono::milliseconds prazo) {
    std::vector<platform::ProcessEntry> pedidos;
    for (const std::string& nome : executaveisDaSuite()) {
        bool rodando = false;
        protegido([&] { rodando = PrgRodando(nome, pasta, processos); });
        // pedeFechamento takes its own snapshot, so a process that ended after PrgRodando is
        // simply not found.
        if (rodando) protegido([&] { pedeFechamento(nome, pasta, processos, pedidos); });
    }
    if (pedidos.empty()) return;
    std::vector<pid_t> pids;
    for (const auto& p : pedidos) pids.push_back(p.pid);
    std::vector<pid_t> restantes;
    // One wait of `prazo` covers every program that was asked, not one wait per program.
    protegido([&] { restantes = processos.waitForEnd(pids, prazo); });
    std::vector<pid_t> mortos;
    for (const auto& p : pedidos) {
        if (std::find(restantes.begin(), restantes.end(), p.pid) == restantes.end()) {
            op.logLine("Programa fechado: " + p.executable);
            continue;
        }
        protegido([&] {
            // Only processes that terminate reports as ended are waited for below.
            if (processos.terminate(p.pid)) mortos.push_back(p.pid);
        });
        op.logLine("Programa não fechou no prazo, encerrado à força: " + p.executable);
    }
    // The deploy stage replaces their files next: the killed ones get a moment to be gone.
    if (!mortos.empty()) protegido([&] { processos.waitForEnd(mortos, std::chrono::seconds(2)); });
}

}  // namespace quor::release
