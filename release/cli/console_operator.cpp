#include "cli/console_operator.h"

#include <thread>
#include <vector>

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

namespace {

void escreveLinhas(std::ostream& os, const std::string& prefixo, const std::string& text) {
    os << prefixo;
    for (const auto& linha : linhasDoTexto(text)) {
        os << linha << '\n';
    }
    os.flush();
}

}  // namespace

void ConsoleOperator::logLine(const std::string& line) {
    escreveLinhas(out_, "", line);
}

void ConsoleOperator::progress(const std::string& text) {
    escreveLinhas(err_, "> ", text);
}

void ConsoleOperator::messageBox(const MessageBoxRequest& request) {
    escreveLinhas(err_, (request.caption.empty() ? "Release" : request.caption) + ": ",
                  request.text);
}

void ConsoleOperator::pause(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

}  // namespace quor::release
