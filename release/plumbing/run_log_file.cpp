/*
 * Writes the run log to a file while passing everything on to the wrapped Operator. open() picks a
 * free dated name under the installation's "logs" folder and opens it privately; each logLine and
 * message box is then written and flushed at once. When opening or writing fails, file_ is
 * replaced by an unopened stream, so later writes are skipped and the run carries on, only shown.
 */
#include "plumbing/run_log_file.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <cerrno>
#include <system_error>

#include "platform/files.h"

namespace quor::release {

namespace fs = std::filesystem;

namespace {

std::string motivoDoSistema() {
    // Reads errno, so it must be called straight after the failing call, before anything else can
    // change it.
    return std::error_code(errno, std::generic_category()).message();
}

}  // namespace

std::optional<std::string> RunLogFile::open(const fs::path& installFolder,
                                            std::chrono::system_clock::time_point start) {
    // Any earlier file ends first, so a failed open leaves no file open.
    close();
    const fs::path pasta = installFolder / "logs";
    std::error_code ec;
    fs::create_directories(pasta, ec);
    if (ec) return pasta.string() + ": " + ec.message();
    const std::string nome =
        fmt::format("Release_{:%Y-%m-%d_%H-%M-%S}",
                    fmt::localtime(std::chrono::system_clock::to_time_t(start)));
    fs::path arquivo = pasta / (nome + ".log");
    // When the name is taken, "_2", "_3"... are tried in turn; a failing exists() check also ends
    // the loop.
    for (int n = 2; fs::exists(arquivo, ec); ++n)
        arquivo = pasta / (nome + "_" + std::to_string(n) + ".log");
    // The run log names the shop's data: private from the first byte, never through a link.
    try {
        const platform::PrivateFile privado(arquivo);
        // Cleared so a failed open reports its own errno and not one left from an earlier call.
        errno = 0;
        file_.open(privado.openName(), std::ios::binary | std::ios::out | std::ios::trunc);
    } catch (const std::system_error& e) {
        return arquivo.string() + ": " + e.code().message();
    }
    if (!file_) {
        // A fresh unopened stream, so write() skips every later line.
        file_ = std::ofstream();
        return arquivo.string() + ": " + motivoDoSistema();
    }
    // Set only after success, so path() keeps the last file that really opened.
    path_ = arquivo;
    return std::nullopt;
}

void RunLogFile::close() {
    if (file_.is_open()) file_.close();
}

void RunLogFile::logLine(const std::string& line) {
    shown_.logLine(line);
    write(linhasDoTexto(line));
}

void RunLogFile::messageBox(const MessageBoxRequest& request) {
    // Written before it is shown: the box waits for the operator, the file keeps the order.
    write(linhasDaCaixa(request));
    shown_.messageBox(request);
}

void RunLogFile::boxShownByAWindow(const MessageBoxRequest& request) {
    // Only written to the file; nothing is forwarded to shown_.
    write(linhasDaCaixa(request));
}

void RunLogFile::write(const std::vector<std::string>& linhas) {
    if (!file_.is_open()) return;
    for (const auto& linha : linhas) file_ << linha << '\n';
    // Flushed at every call, so a run that dies keeps every line already written.
    file_.flush();
    if (!file_) {
        const std::string motivo = motivoDoSistema();
        file_ = std::ofstream();
        // Sent straight to shown_ rather than through logLine, so the notice is shown once and
        // never goes to the file that just failed.
        shown_.logLine("Registro da execução interrompido: " + path_->string() + ": " + motivo);
    }
}

}  // namespace quor::release
