/*
 * Writes the agent's monthly log and passes each line on to optional echo and failure outputs,
 * alongside small date and text helpers. GravaLog and GravaFalha both go through writeLog. It
 * picks the loaded configuration, or the given one before loading, then runs the message through a
 * LogThrottle. Each admitted line is appended under one lock in a LogState that is never freed.
 * GerarException logs a failure and may rethrow it, and escapeKeepingLines keeps a multi-line
 * reason from looking like separate entries.
 */
#include "config/extra_controller.h"

#include <fmt/format.h>

#include <array>
#include <mutex>

#include "config/agent_files.h"
#include "config/log_throttle.h"
#include "platform/files.h"

namespace quor::agent {

namespace chr = std::chrono;

namespace {

// One lock for the throttle, the file append and the echo: lines from the window's thread and the
// backup thread never interleave, and echoes arrive in the file's order.
struct LogState {
    std::mutex mutex;
    LogEcho echo;
    // When set, lines that could not be written to the file are still echoed.
    bool echoUnwritten = false;
    // When set, failures go here instead of the echo.
    LogEcho failureOutput;
    LogThrottle throttle;
    std::filesystem::path throttledFile;  // each log file starts with every error in full
};

LogState& logState() {
    static LogState* state = new LogState();  // outlives detached backup threads at exit
    return *state;
}

// Gives an empty piece when the start lies past the end, so a short date string yields empty parts
// instead of throwing.
std::string slice(const std::string& s, size_t from, size_t count) {
    return from < s.size() ? s.substr(from, count) : std::string();
}

// Writes one admitted message; false when the file could not be written.
bool appendLine(const TConfiguracaoVO* configuracao, LocalDateTime now, const std::string& text) {
    // Without a configuration or its folder there is no log path, so the line counts as unwritten.
    if (!configuracao || configuracao->FPathExecutavel.empty()) return false;
    try {
        platform::appendToFile(TExtraController::logFilePath(*configuracao, now),
                               "-- " + text + "\r\n");
        return true;
    } catch (...) {
        return false;
    }
}

void writeLog(const std::string& Msg, bool failure, const TConfiguracaoVO* destino) {
    try {
        const auto loaded = Configuracao();
        // The process-wide configuration wins once it is set, and destino serves only start-up
        // before that.
        const TConfiguracaoVO* configuracao = loaded ? loaded.get() : destino;
        const auto now = agentNow();
        auto& state = logState();
        std::lock_guard lock(state.mutex);
        auto file = configuracao ? TExtraController::logFilePath(*configuracao, now)
                                 : std::filesystem::path();
        // A change of file, such as the month turning from 03 to 04, resets the throttle's counts.
        if (file != state.throttledFile) {
            state.throttle = LogThrottle();
            state.throttledFile = std::move(file);
        }
        // Each line that admit returns is stamped with the same moment, written, then echoed.
        for (const auto& message : state.throttle.admit(Msg, now)) {
            const std::string echoText = formatLogMoment(now) + " - " + message;
            const bool written = appendLine(configuracao, now, echoText);
            // A line that cannot be written is lost, on the window too, unless it is a failure:
            // its reason must reach the operator.
            if (failure && state.failureOutput) {
                state.failureOutput(echoText);
            } else if ((written || failure || state.echoUnwritten) && state.echo) {
                state.echo(echoText);
            }
        }
    } catch (...) {
        // Logging never raises.
    }
}

}  // namespace

void TExtraController::GravaLog(const std::string& Msg) {
    writeLog(Msg, false, nullptr);
}

void TExtraController::GravaFalha(const std::string& Msg, const TConfiguracaoVO* destino) {
    writeLog(Msg, true, destino);
}

void TExtraController::GerarException(const std::string& Msg, const std::string& E,
                                      bool ExceptTratato, const TConfiguracaoVO* destino) {
    // The thrown text has no "ERRO: " prefix. The line is logged before the throw, so the log
    // holds it even if the caller lets the exception escape.
    const std::string text = Msg + "\r\n" + escapeKeepingLines(E);
    GravaFalha("ERRO: " + text, destino);
    if (!ExceptTratato) throw AgentError(text);
}

void TExtraController::setEcho(LogEcho echo, bool unwrittenToo) {
    auto& state = logState();
    std::lock_guard lock(state.mutex);
    state.echo = std::move(echo);
    state.echoUnwritten = unwrittenToo;
}

void TExtraController::setFailureOutput(LogEcho output) {
    auto& state = logState();
    std::lock_guard lock(state.mutex);
    state.failureOutput = std::move(output);
}

std::filesystem::path TExtraController::logFilePath(const TConfiguracaoVO& configuracao,
                                                    LocalDateTime moment) {
    const auto parts = splitDateTime(moment);
    // March 2025 with the default name gives R2/BackupRetagurda_03_2025.log under the agent's
    // folder.
    return std::filesystem::path(configuracao.FPathExecutavel) / "R2" /
           fmt::format("{}_{:02}_{:04}.log", configuracao.FNomeArquivoLog, parts.month, parts.year);
}

std::string TExtraController::AjustarFormatoData(const std::string& data) {
    // "2025-03-01" gives "01/03/2025" by fixed offsets, without checking the separators.
    return slice(data, 8, 2) + "/" + slice(data, 5, 2) + "/" + slice(data, 0, 4);
}

std::string TExtraController::PontoPorVirg(std::string valor) {
    for (auto& c : valor)
        if (c == '.') c = ',';
    return valor;
}

std::string TExtraController::RemoveAcentosGeral(const std::string& Str) {
    // Every accented letter of the table is two bytes in UTF-8.
    static constexpr std::string_view accented = "àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ";
    static constexpr std::string_view plain = "aaeouaoaeioucuAAEOUAOAEIOUCU";
    static_assert(accented.size() == 2 * plain.size());
    std::string out;
    out.reserve(Str.size());
    // Each byte pair is compared with each pair of the table. On a match the plain letter is
    // written and the second byte is skipped, so "ção" becomes "cao".
    for (size_t i = 0; i < Str.size(); ++i) {
        bool replaced = false;
        if (i + 1 < Str.size()) {
            for (size_t k = 0; k < plain.size(); ++k) {
                if (Str[i] == accented[2 * k] && Str[i + 1] == accented[2 * k + 1]) {
                    out += plain[k];
                    ++i;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += Str[i];
    }
    return out;
}

int TExtraController::ExtrAno(LocalDate Data) {
    return static_cast<int>(Data.year());
}

int TExtraController::ExtrMes(LocalDate Data) {
    return static_cast<int>(unsigned(Data.month()));
}

LocalDate TExtraController::FirstDayOfMonth(LocalDate Data, bool lSabDom) {
    const chr::sys_days first{Data.year() / Data.month() / 1};
    if (!lSabDom) return LocalDate{first};
    const chr::weekday day{first};
    // March 2025 starts on a Saturday, so with lSabDom this returns the 3rd, a Monday.
    if (day == chr::Sunday) return LocalDate{first + chr::days(1)};
    if (day == chr::Saturday) return LocalDate{first + chr::days(2)};
    return LocalDate{first};
}

LocalDate TExtraController::LastDayOfMonth(LocalDate Data, bool lSabDom) {
    const chr::sys_days last{Data.year() / Data.month() / chr::last};
    if (!lSabDom) return LocalDate{last};
    const chr::weekday day{last};
    // August 2025 ends on a Sunday, so with lSabDom this returns Friday the 29th.
    if (day == chr::Sunday) return LocalDate{last - chr::days(2)};
    if (day == chr::Saturday) return LocalDate{last - chr::days(1)};
    return LocalDate{last};
}

LocalDate TExtraController::NextMonth(LocalDate Data) {
    // Counting from the 1st keeps the day valid while the month is added, and December rolls into
    // January of the next year. The day is clamped afterwards, so 31 January 2025 gives 28
    // February.
    const auto next = Data.year() / Data.month() / 1 + chr::months(1);
    return MenorDataValida(static_cast<uint16_t>(int(next.year())),
                           static_cast<uint16_t>(unsigned(next.month())),
                           static_cast<uint16_t>(unsigned(Data.day())));
}

LocalDate TExtraController::MenorDataValida(uint16_t Ano, uint16_t Mes, uint16_t Dia) {
    const chr::year_month_day_last last{chr::year(Ano) / chr::month(Mes) / chr::last};
    const chr::day day{Dia};
    return LocalDate{chr::year(Ano), chr::month(Mes), day > last.day() ? last.day() : day};
}

std::string escapeKeepingLines(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    size_t start = 0;
    // Using <= lets a trailing line break produce a final empty line, so "a" followed by LF
    // becomes "a" followed by CR LF.
    while (start <= value.size()) {
        const size_t end = value.find_first_of("\r\n", start);
        std::string_view line = value.substr(start, end - start);  // npos: to the end
        if (line.starts_with("-- ")) {
            out += "\\x2D";
            // Only the first "-" is replaced, so "-- x" is written as \x2D followed by "- x".
            line.remove_prefix(1);
        }
        out += escapeControl(line);
        if (end == std::string_view::npos) break;
        out += "\r\n";
        // CR LF counts as one break, and so does a lone CR or LF; each comes out as CR LF.
        start = end + (value.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return out;
}

std::string formatLogMoment(LocalDateTime moment) {
    const auto p = splitDateTime(moment);
    // 1 March at 09:05:07.042 gives "01/03 09:05:07:042".
    return fmt::format("{:02}/{:02} {:02}:{:02}:{:02}:{:03}", p.day, p.month, p.hour, p.minute,
                       p.second, p.millisecond);
}

std::string weekdayAbbreviation(LocalDate date) {
    static constexpr std::array<const char*, 7> names{"dom", "seg", "ter", "qua",
                                                      "qui", "sex", "sab"};
    // c_encoding numbers Sunday as 0, matching the table's order.
    return names[chr::weekday{chr::sys_days{date}}.c_encoding()];
}

}  // namespace quor::agent
