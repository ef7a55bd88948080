#include "installation/implantacao.h"

#include <filesystem>
#include <span>
#include <vector>

#include "installation/copias_segundo_plano.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "plumbing/cobranca_copies.h"

namespace quor::release {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

namespace {

// Files beside the programs: deleted with them (the first), always copied (both).
constexpr const char* kListaNcms = "jsonNCMsReceitaFederal.json";
constexpr const char* kGbak = "gbak.exe";

// Copied only where the installation does not have them yet, in this order; the folder imgCL
// is created after the first five.
constexpr const char* kApoioAntesImgCL[] = {"Logo/LogoRevenda.png", "Logo/Carteirinha.jpg",
                                            "Img/ImagemFundoBrancoNFCe.jpg",
                                            "Img/ImagemFundoPretoNFCe.jpg", "PDF/troca.pdf"};
constexpr const char* kApoioDepoisImgCL[] = {
    "WebView2Loader.dll", "ssleay32.dll",         "libeay32.dll",
    "msvcr120.dll",       "libcrypto-1_1.dll",    "libssl-1_1.dll",
    "protecao_tela.html", "logotipo_corvane.png", "logotipo_cliente.png"};

constexpr const char* kGtin = "gtin.dll";
constexpr const char* kApoioNFSe[] = {"icon14.ico", "Cnae_X_Item_Lista_Servicos.pdf"};

// Folders copied whole (their files, not their subfolders), with their run-log lines; NFS-e's
// schemas are copied with their subfolders.
struct PastaCopiada {
    const char* pasta;
    const char* linha;
};
constexpr PastaCopiada kPastasSchemas[] = {{"Schemas/NFe", "Copiando Schemas NFe ..."},
                                           {"Schemas/MDFe", "Copiando Schemas MDFe ..."},
                                           {"Schemas/GTIN", "Copiando Schemas GTIN ..."}};
constexpr const char* kPastaReport = "Report";
constexpr const char* kPastaDllsSat = "DLLs/dlls SAT";
constexpr const char* kPastaSchemasNFSe = "Schemas/NFSe";

// The file names a program file has here: its own, and for "X.exe" also "X", the name the
// suite's Linux builds carry. Deleting or copying the name that is absent does nothing.
std::vector<std::string> nomesDoArquivo(const std::string& nome) {
    std::vector<std::string> nomes{nome};
    if (auto semExe = semExtensaoExe(nome)) nomes.push_back(*semExe);
    return nomes;
}

void exclui(const fs::path& arquivo) {
    std::error_code ec;
    if (!fs::is_directory(arquivo, ec)) fs::remove(arquivo, ec);
}

void copia(const fs::path& origem, const fs::path& destino) {
    try {
        platform::copyFileAtomic(origem, destino);
    } catch (const std::exception&) {
        // A missing source or a locked target leaves the file as it was.
    }
}

void copiaSeFaltar(const fs::path& origem, const fs::path& destino) {
    std::error_code ec;
    if (!fs::exists(destino, ec) && !ec) copia(origem, destino);
}

void excluiPrograma(const std::string& pasta, const std::string& nome) {
    for (const auto& n : nomesDoArquivo(nome)) exclui(pasta + n);
}

bool existe(const std::string& arquivo) {
    std::error_code ec;
    return fs::is_regular_file(arquivo, ec);
}

// Whether the release folder holds the file under one of its names.
bool releaseTraz(const Implantacao& i, const std::string& nome) {
    for (const auto& n : nomesDoArquivo(nome))
        if (existe(i.Origem + n)) return true;
    return false;
}

// Whether the deploy stage copies the program back after deleting it.
bool voltaDaRelease(const ProgramaSuite& p, const OpcoesAtualizacao& opcoes) {
    return p.copia == CopiaPrograma::Sempre ||
           (p.copia == CopiaPrograma::ComCaixa && opcoes.*p.caixa);
}

// A file the stage would delete and copy back is deleted only when the release brings its
// replacement: an empty or incomplete release folder must not leave the shop without it.
// Returns false, after naming the file in the run log, when it stays in place.
bool podeSubstituir(const Implantacao& i, const std::string& nome, Operator& op) {
    if (releaseTraz(i, nome)) return true;
    op.logLine("Arquivo não encontrado na pasta da atualização, mantido o atual: " + nome);
    return false;
}

void copiaPrograma(const std::string& origem, const std::string& destino, const std::string& nome) {
    for (const auto& n : nomesDoArquivo(nome)) {
        std::error_code ec;
        if (fs::exists(origem + n, ec)) copia(origem + n, destino + n);
    }
}

// Settings writes fail silently, like the profile functions they stand for.
void escreveIni(const std::string& arquivo, const std::string& secao, const std::string& chave,
                const std::string& valor) {
    try {
        platform::IniFile::writeValue(arquivo, secao, chave, valor);
    } catch (const std::exception&) {
    }
}

void criaPasta(const std::string& pasta) {
    std::error_code ec;
    fs::create_directories(pasta, ec);
}

void excluiExecutaveis(const Implantacao& i, Operator& op) {
    op.logLine("Excluido Arquivos EXE ...");
    op.progress("Excluido Arquivos EXE ...");
    for (const ProgramaSuite& p : programasDaSuite()) {
        // Replaced in place by the copy below, where the installation has it at all.
        if (p.copia == CopiaPrograma::SeInstalado) continue;
        if (!voltaDaRelease(p, i.opcoes) || podeSubstituir(i, p.executavel, op))
            excluiPrograma(i.Destino, p.executavel);
    }
    if (podeSubstituir(i, kListaNcms, op)) excluiPrograma(i.Destino, kListaNcms);
    op.pause(milliseconds(1000));
}

void excluiAtalhos(const Implantacao& i, Operator& op) {
    op.logLine("Excluido atalhos ...");
    // Without a desktop folder the names would resolve against the working folder.
    if (!i.DestinoDesktop.empty())
        for (const ProgramaSuite& p : programasDaSuite())
            if (*p.atalho && (!voltaDaRelease(p, i.opcoes) || podeSubstituir(i, p.atalho, op)))
                exclui(i.DestinoDesktop + p.atalho);
    op.pause(milliseconds(1000));
}

void copiaExecutaveis(const Implantacao& i, Operator& op) {
    op.logLine("Atualizando arquivos EXE ...");
    op.progress("Copiando novos arquivos EXE ...");
    for (const ProgramaSuite& p : programasDaSuite()) {
        if (p.copia != CopiaPrograma::ComCaixa || !(i.opcoes.*p.caixa)) continue;
        copiaPrograma(i.Origem, i.Destino, p.executavel);
        if (!i.DestinoDesktop.empty()) copia(i.Origem + p.atalho, i.DestinoDesktop + p.atalho);
    }
    for (const char* nome : {kListaNcms, kGbak}) copiaPrograma(i.Origem, i.Destino, nome);
    for (const ProgramaSuite& p : programasDaSuite()) {
        if (p.copia == CopiaPrograma::Sempre) copiaPrograma(i.Origem, i.Destino, p.executavel);
        if (p.copia == CopiaPrograma::SeInstalado)
            for (const auto& n : nomesDoArquivo(p.executavel))
                if (existe(i.Destino + n)) copiaPrograma(i.Origem, i.Destino, n);
    }
}

void copiaArquivosDeApoio(const Implantacao& i, Operator& op) {
    op.logLine("Atualizando arquivos de apoio ...");
    op.progress("Atualizando arquivos de apoio ...");
    for (const char* nome : kApoioAntesImgCL) copiaSeFaltar(i.Origem + nome, i.Destino + nome);
    criaPasta(i.Destino + "imgCL");
    for (const char* nome : kApoioDepoisImgCL) copiaSeFaltar(i.Origem + nome, i.Destino + nome);
}

void escreveConfiguracoesPorBuild(const Implantacao& i, Operator& op) {
    if (i.aBuildNoBanco < 9135) {
        escreveIni(i.Destino + "Conexao.ini", "GERAL", "COR_FUNDO_FIXO", "Branco");
        copiaSeFaltar(i.Origem + kGtin, i.Destino + kGtin);
    }
    if (i.aBuildNoBanco < 9170) escreveIni(i.Destino + "ArquivoAuxiliar.ini", "SAT", "XMLLib", "4");
    op.pause(milliseconds(500));
}

void copiaArquivosNFSe(const Implantacao& i) {
    if (i.aBuildNoBanco > 9151) return;
    criaPasta(i.Destino + kPastaSchemasNFSe);
    CopiarPastaSubpasta(i.Origem + kPastaSchemasNFSe, i.Destino + kPastaSchemasNFSe);
    for (const char* nome : kApoioNFSe) copiaSeFaltar(i.Origem + nome, i.Destino + nome);
}

}  // namespace

void CopiarSchemas(const std::string& origem, const std::string& destino, Operator& op) {
    for (const PastaCopiada& p : kPastasSchemas) {
        op.logLine(p.linha);
        CopiarArquivosPasta(origem + p.pasta, destino + p.pasta);
    }
}

void CopiarReports(const std::string& origem, const std::string& destino) {
    CopiarArquivosPasta(origem + kPastaReport, destino + kPastaReport);
}

void CopiarDLLsSAT(const std::string& origem, const std::string& destino) {
    CopiarArquivosPasta(origem + kPastaDllsSat, destino);
}

std::vector<std::string> arquivosDeApoio() {
    std::vector<std::string> nomes{kListaNcms, kGbak, kGtin};
    for (const auto& lista : {std::span<const char* const>(kApoioAntesImgCL),
                              std::span<const char* const>(kApoioDepoisImgCL),
                              std::span<const char* const>(kApoioNFSe)})
        nomes.insert(nomes.end(), lista.begin(), lista.end());
    return nomes;
}

std::vector<std::string> pastasDaRelease() {
    std::vector<std::string> pastas{kPastaReport, kPastaDllsSat, kPastaSchemasNFSe};
    for (const PastaCopiada& p : kPastasSchemas) pastas.push_back(p.pasta);
    return pastas;
}

void ImplantaArquivos(const Implantacao& i, Operator& op) {
    excluiExecutaveis(i, op);
    excluiAtalhos(i, op);
    copiaExecutaveis(i, op);
    copiaArquivosDeApoio(i, op);
    escreveConfiguracoesPorBuild(i, op);

    op.logLine("Atualizando Schemas ...");
    op.progress("Copiando Schemas ...");
    CopiarSchemas(i.Origem, i.Destino, op);

    op.logLine("Atualizando Reports ...");
    op.progress("Copiando Reports ...");
    CopiarReports(i.Origem, i.Destino);

    CopiarDLLsSAT(i.Origem, i.Destino);
    copiaArquivosNFSe(i);
    op.pause(milliseconds(500));
}

}  // namespace quor::release
