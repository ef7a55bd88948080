/*
 * Turns logged texts and message boxes into run-log lines: a text splits at any line break, and
 * each line of a box is prefixed with its caption.
 */
#include "plumbing/operator.h"

namespace quor::release {

std::vector<std::string> linhasDoTexto(const std::string& text) {
    // Starts with one line, so an empty text still yields one empty line.
    std::vector<std::string> linhas(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // A "\r\n" pair counts as one break, so "a\r\nb" gives {"a", "b"}.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            linhas.emplace_back();
        } else {
            linhas.back() += c;
        }
    }
    return linhas;
}

std::string legendaDaCaixa(const MessageBoxRequest& request) {
    return request.caption.empty() ? "Release" : request.caption;
}

std::vector<std::string> linhasDaCaixa(const MessageBoxRequest& request) {
    const std::string marca = "[caixa " + legendaDaCaixa(request) + "] ";
    std::vector<std::string> linhas = linhasDoTexto(request.text);
    for (auto& linha : linhas) linha = marca + linha;
    return linhas;
}

}  // namespace quor::release
