#pragma once
// The suite's programs as the updater knows them, in one table: their executables, check boxes,
// desktop shortcuts and what the deploy stage does with them. Stopping the programs, the deploy
// stage, the run options and the window all read it.
#include <optional>
#include <string>
#include <vector>

namespace quor::release {

// The check boxes of the window, named as there. The nine program boxes choose which
// executables and shortcuts the deploy stage copies; cbxExecutarBackup gates the database copy.
struct OpcoesAtualizacao {
    bool cbxExecutarBackup = true;
    bool CbxAtualizaPreco = true;
    bool CbxOrdemServico = true;
    bool CbxOrcamento = true;
    bool CbxDAV = true;
    bool CbxNFe = true;
    bool CbxNFCe = true;
    bool CbxMDFe = true;
    bool CbxRetaguarda = true;
    bool CbxNFSe = true;

    // The program check boxes' names, in the window's order ("CbxAtualizaPreco", ...).
    static const std::vector<std::string>& nomesProgramas();
    // The check box of the program named `nome` or of the box named `nome` ("NFe" or "CbxNFe",
    // case-sensitive); nullptr when there is none.
    bool* programa(const std::string& nome);
};

// What the deploy stage does with a program's executable once it has deleted it. SeInstalado:
// not deleted, but replaced where the installation holds it (the backup agent, which a server
// may run from the system's package instead of the installation folder).
enum class CopiaPrograma { ComCaixa, Sempre, Nunca, SeInstalado };

struct ProgramaSuite {
    const char* executavel;  // its Windows name, "NotaGrande.exe"
    const char* nome;        // its name on the command line, "NFe"; "" without a check box
    const char* textoCaixa;  // its check box's text in the window; "" without one
    int posicaoCaixa;        // its check box's place in the window, from 0; -1 without one
    const char* atalho;      // its desktop shortcut, "NotaGrande.lnk"; "" without one
    CopiaPrograma copia;
    bool OpcoesAtualizacao::*caixa;  // its check box; nullptr without one

    // The check box's name: "Cbx" + nome ("CbxNFe"); "" without a check box.
    std::string nomeCaixa() const;
};

// Every program of the suite, in the order they are stopped. Not in it: the database server's
// tools and Release itself.
const std::vector<ProgramaSuite>& programasDaSuite();
// The programs with a check box, in the window's order.
std::vector<const ProgramaSuite*> programasComCaixa();

// `nome` without its final ".exe" (in any case): the name the suite's Linux builds carry.
// nullopt when `nome` has no such extension or is nothing but it.
std::optional<std::string> semExtensaoExe(const std::string& nome);

}  // namespace quor::release
