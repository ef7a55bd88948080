#pragma once
// The alignment's gates: one ordered table of (threshold, comparison, content). A gate admits
// the stored build the pre-check read; the release build recorded before the alignment plays
// no part.
#include <functional>
#include <string>
#include <vector>

namespace quor::release {

class UpdateRun;

enum class Comparacao { Menor, MenorOuIgual, Igual };

struct Gate {
    int numero;  // 1..76, the order of execution
    Comparacao comparacao;
    int limite;
    std::string nome;  // what it runs, e.g. "CriaEstruturaTabelas9114"
    std::function<void(UpdateRun&)> conteudo;

    bool admite(int buildNoBanco) const;
    // "< 9102", "<= 9115", "= 9160".
    std::string textoComparacao() const;
};

// The 76 gates in execution order.
const std::vector<Gate>& gatesAlinhamento();
// The gates that admit the build, in order.
std::vector<const Gate*> gatesAdmitidos(int buildNoBanco);

}  // namespace quor::release
