/*
 * Writes a headless run's output as plain text: the run log to the out stream, progress and
 * message boxes to err. linhasDoTexto splits each text into lines, the prefix goes once before the
 * first line, and each call ends with a flush.
 */
#include "cli/console_operator.h"

#include <thread>
#include <vector>

#include "plumbing/pauses.h"

namespace quor::release {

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
    escreveLinhas(err_, legendaDaCaixa(request) + ": ", request.text);
}

void ConsoleOperator::pause(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(pauseLength(duration));
}

}  // namespace quor::release
