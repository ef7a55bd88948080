#pragma once
// The national list of services subject to ISS, as enacted in 2003 (without later additions or
// rewordings), and the service-code rows the NFS-e step builds from it.
#include <string>
#include <vector>

namespace quor::release {

struct ItemServico {
    std::string codigo;     // the item number as the list writes it ("1.01")
    std::string descricao;  // its text with accents and final full stop; "(VETADO)" when vetoed
};

// The 198 items in the list's order, vetoed items included.
const std::vector<ItemServico>& listaServicos2003();

// One row per code, in the list's order: a vetoed item takes as its text the veto marks followed
// by the next items' numbers and texts (each number followed by an en dash) up to the first item
// that is not vetoed, which then has no row of its own.
std::vector<ItemServico> codigosServico(const std::vector<ItemServico>& lista);

}  // namespace quor::release
