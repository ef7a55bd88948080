/*
 * Holds the suite's program table and the lookups over it. programasDaSuite builds the table on
 * its first call and hands out the same vector after that. programasComCaixa keeps the rows that
 * have a check box member and orders them by posicaoCaixa, and nomesProgramas caches their box
 * names. programa maps a name to the matching bool inside one OpcoesAtualizacao object. The
 * pointers handed out point into the static table, so they stay valid for the program's life.
 */
#include "plumbing/suite_programs.h"

#include <algorithm>

namespace quor::release {

namespace {

using O = OpcoesAtualizacao;
constexpr auto kComCaixa = CopiaPrograma::ComCaixa;
constexpr auto kSempre = CopiaPrograma::Sempre;
constexpr auto kNunca = CopiaPrograma::Nunca;

}  // namespace

// Rows whose caixa is nullptr never reach the lookups below, which all go through
// programasComCaixa.
const std::vector<ProgramaSuite>& programasDaSuite() {
    static const std::vector<ProgramaSuite> programas{
        {"Vitrine.exe", "DAV", "DAV", 3, "Vitrine.lnk", kComCaixa, &O::CbxDAV},
        {"Quor.exe", "Retaguarda", "Retaguarda", 7, "Quor.lnk", kComCaixa, &O::CbxRetaguarda},
        {"Talao.exe", "NFCe", "NFCe", 5, "Talao.lnk", kComCaixa, &O::CbxNFCe},
        {"Cotacao.exe", "Orcamento", "Orçamento", 2, "Cotacao.lnk", kComCaixa, &O::CbxOrcamento},
        {"Oficina.exe", "OrdemServico", "Ordem de Serviço", 1, "Oficina.lnk", kComCaixa,
         &O::CbxOrdemServico},
        {"Vigia.exe", "", "", -1, "", kNunca, nullptr},
        {"NotaGrande.exe", "NFe", "NFe", 4, "NotaGrande.lnk", kComCaixa, &O::CbxNFe},
        {"Remarca.exe", "AtualizaPreco", "Atualiza Preço", 0, "Remarca.lnk", kComCaixa,
         &O::CbxAtualizaPreco},
        {"Remarka.exe", "", "", -1, "", kNunca, nullptr},
        {"Manifesto.exe", "MDFe", "MDFe", 6, "Manifesto.lnk", kComCaixa, &O::CbxMDFe},
        {"AjusteTalao.exe", "", "", -1, "", kNunca, nullptr},
        {"Crediario.exe", "", "", -1, "", kSempre, nullptr},
        {"NotaServico.exe", "NFSe", "NFSe", 8, "NotaServico.lnk", kComCaixa, &O::CbxNFSe},
        {"Instantaneo.exe", "", "", -1, "", kSempre, nullptr},
        {"Anexador.exe", "", "", -1, "", kSempre, nullptr},
        {"Assinador.exe", "", "", -1, "", kSempre, nullptr},
        // Its shortcut is cleared with the others, but the release brings no copy of it.
        {"Checkout.exe", "", "", -1, "Checkout.lnk", kNunca, nullptr},
        {"Escriba.exe", "", "", -1, "", kNunca, nullptr},
        {"Cofrex.exe", "", "", -1, "", CopiaPrograma::SeInstalado, nullptr},
    };
    return programas;
}

std::string ProgramaSuite::nomeCaixa() const {
    return caixa ? std::string("Cbx") + nome : std::string();
}

std::vector<const ProgramaSuite*> programasComCaixa() {
    std::vector<const ProgramaSuite*> comCaixa;
    for (const auto& p : programasDaSuite())
        if (p.caixa) comCaixa.push_back(&p);
    // The positions 0 to 8 are distinct in the table, so the order is fixed: AtualizaPreco,
    // OrdemServico, Orcamento, DAV, NFe, NFCe, MDFe, Retaguarda, NFSe.
    std::sort(comCaixa.begin(), comCaixa.end(),
              [](const auto* a, const auto* b) { return a->posicaoCaixa < b->posicaoCaixa; });
    return comCaixa;
}

const std::vector<std::string>& OpcoesAtualizacao::nomesProgramas() {
    static const std::vector<std::string> nomes = [] {
        std::vector<std::string> n;
        for (const auto* p : programasComCaixa()) n.push_back(p->nomeCaixa());
        return n;
    }();
    return nomes;
}

bool* OpcoesAtualizacao::programa(const std::string& nome) {
    for (const auto* p : programasComCaixa())
        if (nome == p->nome || nome == p->nomeCaixa()) return &(this->*(p->caixa));
    return nullptr;
}

std::optional<std::string> semExtensaoExe(const std::string& nome) {
    constexpr std::size_t kTamanho = 4;  // ".exe"
    // A name of four characters or fewer is at most the extension itself, so ".exe" gives nullopt
    // rather than an empty name.
    if (nome.size() <= kTamanho) return std::nullopt;
    const std::string fim = nome.substr(nome.size() - kTamanho);
    // OR-ing 0x20 folds an upper-case ASCII letter onto its lower case, so "Quor.EXE" and
    // "Quor.exe" both yield "Quor".
    const bool exe =
        fim[0] == '.' && (fim[1] | 0x20) == 'e' && (fim[2] | 0x20) == 'x' && (fim[3] | 0x20) == 'e';
    if (!exe) return std::nullopt;
    return nome.substr(0, nome.size() - kTamanho);
}

}  // namespace quor::release
