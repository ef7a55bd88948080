#include "reference_data/ibpt_table.h"

#include "reference_data/line_script.h"

namespace quor::release {

bool IbptTable::AbrirTabela(const std::string& path) {
    csv_ = parseIbptCsv(readReleaseTextFile(path));
    return !csv_.itens.empty();
}

}  // namespace quor::release
