#pragma once
// The run log kept: an Operator that hands everything on to the one it wraps and also writes
// each run-log line and each message box (linhasDaCaixa) to a dated file in the installation's
// "logs" folder, so that what a run did, and what it told the operator, can be read after its
// window has closed.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "plumbing/operator.h"

namespace quor::release {

class RunLogFile : public Operator {
public:
    // `shown` outlives this.
    explicit RunLogFile(Operator& shown) : shown_(shown) {}

    // Starts a new file installFolder/logs/Release_YYYY-MM-DD_HH-MM-SS.log (local time of
    // `start`, "_2", "_3"... added when the name is taken), creating "logs" when missing.
    // When that fails nothing is written and the reason is returned; the run goes on.
    std::optional<std::string> open(
        const std::filesystem::path& installFolder,
        std::chrono::system_clock::time_point start = std::chrono::system_clock::now());
    // Ends the file; later lines are only shown.
    void close();
    // The file of the current or the last run; empty before the first open() that worked.
    const std::optional<std::filesystem::path>& path() const { return path_; }

    // Shows the line, then writes its lines (linhasDoTexto) to the file, UTF-8, each ended by
    // "\n" and flushed. A write that fails ends the file and says so once in the run log.
    void logLine(const std::string& line) override;
    void progress(const std::string& text) override { shown_.progress(text); }
    // Writes the box's lines (linhasDaCaixa) to the file, then shows it.
    void messageBox(const MessageBoxRequest& request) override;
    void pause(std::chrono::milliseconds duration) override { shown_.pause(duration); }
    void boxShownByAWindow(const MessageBoxRequest& request) override;

private:
    void write(const std::vector<std::string>& linhas);

    Operator& shown_;
    std::ofstream file_;
    std::optional<std::filesystem::path> path_;
};

}  // namespace quor::release
