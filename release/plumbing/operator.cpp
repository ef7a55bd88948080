#include "plumbing/operator.h"

namespace quor::release {

std::vector<std::string> linhasDoTexto(const std::string& text) {
    std::vector<std::string> linhas(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            linhas.emplace_back();
        } else {
            linhas.back() += c;
        }
    }
    return linhas;
}

}  // namespace quor::release
