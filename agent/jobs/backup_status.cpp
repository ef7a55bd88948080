/*
 * Builds a monitoring report on the agent's backups. leEstadoBackups scans R2 for the newest
 * backup archive and the latest monthly XML archive, and reads the last line of backup_error.log.
 * lePeriodoRegistrado reads the XML period stored in the database. relatorioStatus receives that
 * reading as an argument and combines it with the scan into a situation and a text. The text's
 * first line starts with OK, WARNING, CRITICAL or UNKNOWN, and detail lines follow.
 */
#include "jobs/backup_status.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <regex>

#include "config/agent_files.h"
#include "config/extra_controller.h"
#include "db/connection.h"

namespace quor::agent {

namespace fs = std::filesystem;
namespace chr = std::chrono;

namespace {

// Returns the last non-empty line, with a trailing CR stripped from CRLF files. A missing or
// unreadable file, or one with only blank lines, yields nullopt because the stream reads nothing.
std::optional<std::string> lastLine(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::optional<std::string> last;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) last = line;
    }
    return last;
}

// Formats in the local time zone as dd/mm/yyyy hh:mm:ss.
std::string moment(chr::system_clock::time_point when) {
    const std::time_t seconds = chr::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", local.tm_mday, local.tm_mon + 1,
                       local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
}

// Truncates to whole minutes, so 125 min 59 s gives "2h05min".
std::string age(chr::system_clock::duration elapsed) {
    const auto minutes = chr::duration_cast<chr::minutes>(elapsed).count();
    return fmt::format("{}h{:02}min", minutes / 60, minutes % 60);
}

// A backup stamped a little ahead of this clock (a file server's clock) is still taken as new.
constexpr chr::minutes kRelogioAdiantado{5};

// Divides by 1024², so 1572864 bytes gives "1.5 MB".
std::string size(std::uintmax_t bytes) {
    return fmt::format("{:.1f} MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
}

}  // namespace

EstadoBackups leEstadoBackups(const TConfiguracaoVO& configuracao) {
    EstadoBackups estado;
    const fs::path r2 = combinePath(configuracao.FCaminhoServidor, "R2");
    estado.ultimaFalha = lastLine(combinePath(configuracao.FCaminhoServidor, "backup_error.log"));
    // With no R2, not even a dangling link, there is no backup to report, but the last failure is
    // still returned.
    if (!fs::exists(fs::symlink_status(r2))) return estado;

    static const std::regex backup(R"(CopiaSeguranca_[a-z]{3}_Quor\.zip)");
    static const std::regex monthly(R"(XML_NFC?e_\d{8}a\d{2}(\d{2})(\d{4})\.zip)");
    int newestPeriod = -1;
    for (const auto& entry : fs::directory_iterator(r2)) {
        const std::string name = entry.path().filename().string();
        std::smatch period;
        // Among matching regular files the newest modification time wins, whatever weekday the
        // name holds.
        if (std::regex_match(name, backup) && entry.is_regular_file()) {
            const auto written = chr::file_clock::to_sys(entry.last_write_time());
            if (!estado.ultimoBackup || written > estado.ultimoBackup->momento)
                estado.ultimoBackup = BackupArquivado{entry.path(), written, entry.file_size()};
        } else if (std::regex_match(name, period, monthly)) {
            // For XML_NFe_12345678a01032024.zip the groups are "03" and "2024". The code is
            // 2024*100+3 = 202403, and the stored text is "03/2024", so a later year always ranks
            // higher.
            const int code = std::stoi(period[2]) * 100 + std::stoi(period[1]);
            if (code > newestPeriod) {
                newestPeriod = code;
                estado.ultimoPeriodoXml = period[1].str() + "/" + period[2].str();
            }
        }
    }
    return estado;
}

PeriodoRegistrado lePeriodoRegistrado(const TConfiguracaoVO& configuracao) {
    try {
        // A configuration problem is reported without trying to connect.
        if (auto problema = problemaConexao(configuracao)) return {std::nullopt, *problema};
        db::ConnectionParams params;
        params.database = connectionDatabaseString(configuracao);
        params.password = agentDbPassword();
        params.charset = "UTF8";
        params.connectTimeoutSeconds = 10;  // a monitoring check must not hang on a dead server
        const auto connection = db::Connection::open(params);
        const auto rows = connection->query("SELECT ENVIO_XML FROM PARAMETROS");
        if (rows.empty()) return {std::nullopt, "PARAMETROS não tem registro"};
        // A NULL column reads as an empty string, which the size check below turns into "nenhum".
        const std::string codigo = rows.front()[0].isNull() ? "" : rows.front()[0].asString();
        // Any value not exactly six characters long reads as "nenhum" with no error; "032024"
        // gives "03/2024".
        if (codigo.size() != 6) return {std::string("nenhum"), {}};
        return {codigo.substr(0, 2) + "/" + codigo.substr(2), {}};
    } catch (const db::DbError& e) {
        return {std::nullopt, e.message()};
    } catch (const std::exception& e) {
        return {std::nullopt, e.what()};
    }
}

RelatorioStatus relatorioStatus(const TConfiguracaoVO& configuracao, chr::hours maxAge,
                                chr::system_clock::time_point agora,
                                const PeriodoRegistrado& registrado) {
    EstadoBackups estado;
    try {
        estado = leEstadoBackups(configuracao);
    } catch (const std::exception& e) {
        // A failing directory scan, such as one without read rights on R2, gives UNKNOWN instead
        // of an exception.
        return {Situacao::Unknown,
                "UNKNOWN - estado dos backups ilegível: " + escapeControl(e.what()) + "\n"};
    }
    RelatorioStatus relatorio{Situacao::Critical, {}};
    std::string details;
    if (!estado.ultimoBackup) {
        relatorio.texto =
            "CRITICAL - nenhum backup em " + escapeControl(configuracao.FCaminhoServidor) + "R2\n";
    } else {
        const auto& ultimo = *estado.ultimoBackup;
        const auto elapsed = agora - ultimo.momento;
        // Only a backup more than 5 minutes in the future is flagged. One 3 minutes ahead has
        // elapsed −3 min, shows as 0h00min and is judged against maxAge as usual.
        if (elapsed < -kRelogioAdiantado) {
            // A clock set wrong (here or on the server that wrote it) says nothing of its age.
            relatorio.situacao = Situacao::Warning;
            relatorio.texto = fmt::format("WARNING - último backup com data no futuro: {} ({})\n",
                                          moment(ultimo.momento),
                                          escapeControl(ultimo.arquivo.filename().string()));
        } else {
            // The comparison is strict: with maxAge 26h, an age of 25h59min is OK and 26h is
            // WARNING.
            relatorio.situacao = elapsed < maxAge ? Situacao::Ok : Situacao::Warning;
            relatorio.texto = fmt::format("{} - último backup há {} ({}, {}), limite {}h\n",
                                          relatorio.situacao == Situacao::Ok ? "OK" : "WARNING",
                                          age(std::max<chr::system_clock::duration>(elapsed, {})),
                                          escapeControl(ultimo.arquivo.filename().string()),
                                          size(ultimo.tamanho), maxAge.count());
        }
        details += fmt::format("Último backup: {} em {}, {} bytes, idade {}\n",
                               escapeControl(ultimo.arquivo.string()), moment(ultimo.momento),
                               ultimo.tamanho, age(elapsed));
    }
    details += "Última falha: " + escapeControl(estado.ultimaFalha.value_or("nenhuma")) + "\n";
    details +=
        "Último período de XML arquivado: " + estado.ultimoPeriodoXml.value_or("nenhum") + "\n";
    // The database line appears only when a period or an error was read; a PeriodoRegistrado with
    // neither leaves it out.
    if (registrado.periodo || !registrado.erro.empty())
        details += "Período de XML registrado no banco: " +
                   (registrado.periodo ? *registrado.periodo
                                       : "ilegível (" + escapeControl(registrado.erro) + ")") +
                   "\n";
    // The details come after the status line, so the first line alone carries the situation.
    relatorio.texto += details;
    return relatorio;
}

}  // namespace quor::agent
