#include "config/extra_controller.h"

#include <fmt/format.h>

#include <array>
#include <mutex>

#include "config/agent_files.h"
#include "platform/files.h"

namespace quor::agent {

namespace chr = std::chrono;

namespace {

// One lock for the file append and the echo: lines from the window's thread and the backup
// thread never interleave, and echoes arrive in the file's order.
std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}

LogEcho& echoTarget() {
    static LogEcho echo;
    return echo;
}

std::string slice(const std::string& s, size_t from, size_t count) {
    return from < s.size() ? s.substr(from, count) : std::string();
}

}  // namespace

void TExtraController::GravaLog(const std::string& Msg) {
    try {
        const auto configuracao = Configuracao();
        if (!configuracao) return;
        const auto now = agentNow();
        const std::string echoText = formatLogMoment(now) + " - " + Msg;
        std::lock_guard lock(logMutex());
        platform::appendToFile(logFilePath(*configuracao, now), "-- " + echoText + "\r\n");
        if (echoTarget()) echoTarget()(echoText);
    } catch (...) {
        // A line that cannot be written is lost, on the window too.
    }
}

void TExtraController::GerarException(const std::string& Msg, const std::string& E,
                                      bool ExceptTratato) {
    const std::string text = Msg + "\r\n" + E;
    GravaLog("ERRO: " + text);
    if (!ExceptTratato) throw AgentError(text);
}

void TExtraController::setEcho(LogEcho echo) {
    std::lock_guard lock(logMutex());
    echoTarget() = std::move(echo);
}

std::filesystem::path TExtraController::logFilePath(const TConfiguracaoVO& configuracao,
                                                    LocalDateTime moment) {
    const auto parts = splitDateTime(moment);
    return std::filesystem::path(configuracao.FPathExecutavel) / "R2" /
           fmt::format("{}_{:02}_{:04}.log", configuracao.FNomeArquivoLog, parts.month, parts.year);
}

std::string TExtraController::AjustarFormatoData(const std::string& data) {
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
    if (day == chr::Sunday) return LocalDate{first + chr::days(1)};
    if (day == chr::Saturday) return LocalDate{first + chr::days(2)};
    return LocalDate{first};
}

LocalDate TExtraController::LastDayOfMonth(LocalDate Data, bool lSabDom) {
    const chr::sys_days last{Data.year() / Data.month() / chr::last};
    if (!lSabDom) return LocalDate{last};
    const chr::weekday day{last};
    if (day == chr::Sunday) return LocalDate{last - chr::days(2)};
    if (day == chr::Saturday) return LocalDate{last - chr::days(1)};
    return LocalDate{last};
}

LocalDate TExtraController::NextMonth(LocalDate Data) {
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

std::string formatLogMoment(LocalDateTime moment) {
    const auto p = splitDateTime(moment);
    return fmt::format("{:02}/{:02} {:02}:{:02}:{:02}:{:03}", p.day, p.month, p.hour, p.minute,
                       p.second, p.millisecond);
}

std::string weekdayAbbreviation(LocalDate date) {
    static constexpr std::array<const char*, 7> names{"dom", "seg", "ter", "qua",
                                                      "qui", "sex", "sab"};
    return names[chr::weekday{chr::sys_days{date}}.c_encoding()];
}

}  // namespace quor::agent
