#pragma once
// The default rows step 9114 writes into empty tables, as INSERT statements in their order.
#include <string>
#include <vector>

namespace quor::release {

// The eleven banks of BANCO, in ID order (there is no ID 9).
std::vector<std::string> insertsBanco();
// The 43 default accounts of PLANO_CONTAS, in ID order.
std::vector<std::string> insertsPlanoContas();

}  // namespace quor::release
