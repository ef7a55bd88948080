#pragma once
// The agent's log, its error helper and small text and date helpers.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "config/clock.h"
#include "config/configuracao.h"
#include "text/escape.h"

namespace quor::agent {

// The general exception the agent raises (GerarException, failed look-ups).
class AgentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Receives the echo text of each line that reached the log file ("dd/mm hh:nn:ss:zzz - msg"). It
// runs on the thread that logged, inside the log's lock (so echoes keep the file's order): it must
// not block or log; a window hands the text over to its own thread (queued call).
using LogEcho = std::function<void(const std::string& echoText)>;

class TExtraController {
public:
    // Appends "-- dd/mm hh:nn:ss:zzz - Msg" CR LF to R2/BackupRetagurda_MM_YYYY.log of the
    // agent's folder, then echoes. Appends are serialised within the process. Never throws: a
    // line that cannot be written (no configuration yet, no R2 folder) is lost, echo included.
    // The same error logged again and again is written once and then summarised with its count
    // every LogThrottle::kCalmInterval (config/log_throttle.h).
    static void GravaLog(const std::string& Msg);
    // A failure's reason: logged like GravaLog, and it reaches the operator even when the log
    // file cannot be written: through the failure output when one is set (standard error when
    // headless), else through the echo (the window's memo). `destino` names the configuration
    // whose log receives it when the process-wide one is not loaded yet.
    static void GravaFalha(const std::string& Msg, const TConfiguracaoVO* destino = nullptr);
    // GravaFalha("ERRO: " + Msg + CR LF + E) with E as escapeKeepingLines leaves it; unless
    // ExceptTratato, throws AgentError with the same text (Msg + CR LF + E).
    static void GerarException(const std::string& Msg, const std::string& E, bool ExceptTratato,
                               const TConfiguracaoVO* destino = nullptr);

    // Where echoes go (the window's label and memo, or standard output); empty = nowhere.
    // `unwrittenToo`: also the lines that could not be written to the log file (headless, where
    // the output is all an operator may see: a run started outside the agent's folder has no R2).
    static void setEcho(LogEcho echo, bool unwrittenToo = false);
    // Where failures go instead of the echo (standard error when headless); empty = the echo.
    static void setFailureOutput(LogEcho output);
    // The log file for a moment.
    static std::filesystem::path logFilePath(const TConfiguracaoVO& configuracao,
                                             LocalDateTime moment);

    // "yyyy-mm-dd" -> "dd/mm/yyyy".
    static std::string AjustarFormatoData(const std::string& data);
    static std::string PontoPorVirg(std::string valor);
    // Accented Portuguese letters to their plain forms; other characters stay. UTF-8 in and out.
    static std::string RemoveAcentosGeral(const std::string& Str);

    static int ExtrAno(LocalDate Data);
    static int ExtrMes(LocalDate Data);
    // The 1st of the month; with lSabDom a Sunday 1st gives the 2nd, a Saturday 1st the 3rd.
    static LocalDate FirstDayOfMonth(LocalDate Data, bool lSabDom);
    // The month's last day; with lSabDom a Sunday moves back 2 days, a Saturday 1.
    static LocalDate LastDayOfMonth(LocalDate Data, bool lSabDom);
    // The same day next month, clamped to that month's last day.
    static LocalDate NextMonth(LocalDate Data);
    // Dia/Mes/Ano, or the month's last day when Dia is past it. Dia >= 1.
    static LocalDate MenorDataValida(uint16_t Ano, uint16_t Mes, uint16_t Dia);
};

// A value read from the database or a file, as a log line may hold it (text/escape.h).
using text::escapeControl;
// A failure's reason as a log entry holds it: the lines it has, each ended by CR LF but the
// last; other control characters as escapeControl writes them; a line that starts like a log
// line ("-- ") with that "-" as \x2D, so the reason can never pass for an entry of its own.
std::string escapeKeepingLines(std::string_view value);

// "dd/mm hh:nn:ss:zzz", the moment format of log lines and echoes.
std::string formatLogMoment(LocalDateTime moment);
// The Portuguese short weekday name without accents: dom seg ter qua qui sex sab.
std::string weekdayAbbreviation(LocalDate date);

}  // namespace quor::agent
