#pragma once
// The alignment's gates: one ordered table of (threshold, comparison, content), beside the steps
// they run. A gate admits the stored build the pre-check read; the release build recorded
// before the alignment plays no part.
#include <functional>
#include <string>
#include <vector>

#include "catalogue/step_context.h"

namespace quor::release {

enum class Comparacao { Menor, MenorOuIgual, Igual };

struct Gate {
    int numero;  // 1..76, the order of execution
    Comparacao comparacao;
    int limite;
    std::string nome;  // what it runs, e.g. "CriaEstruturaTabelas9114"
    std::function<void(StepContext&)> conteudo;

    bool admite(int buildNoBanco) const;
    // "< 9102", "<= 9115", "= 9160".
    std::string textoComparacao() const;
};

// The 76 gates in execution order.
const std::vector<Gate>& gatesAlinhamento();
// The gates that admit the build, in order.
std::vector<const Gate*> gatesAdmitidos(int buildNoBanco);

// Called with each gate of the alignment whose content is about to run.
using GateObserver = std::function<void(const Gate&)>;

// The alignment: runs the content of every gate that admits buildNoBanco, in order, each step in
// a guard of its own. Gates numbered up to `skipThrough` are passed over (they ran in an
// interrupted run); `finished` is told of each gate whose content has returned.
void AlinhaBancoDados(StepContext& ctx, int buildNoBanco, const GateObserver& observer = {},
                      int skipThrough = 0, const GateObserver& finished = {});

}  // namespace quor::release
