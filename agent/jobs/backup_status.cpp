#include "jobs/backup_status.h"

#include <fmt/format.h>

#include <fstream>
#include <regex>

#include "config/agent_files.h"
#include "config/extra_controller.h"

namespace quor::agent {

namespace fs = std::filesystem;
namespace chr = std::chrono;

namespace {

std::optional<std::string> lastLine(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::optional<std::string> last;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) last = line;
    }
    return last;
}

std::string moment(chr::system_clock::time_point when) {
    const std::time_t seconds = chr::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", local.tm_mday, local.tm_mon + 1,
                       local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
}

std::string age(chr::system_clock::duration elapsed) {
    const auto minutes = chr::duration_cast<chr::minutes>(elapsed).count();
    return fmt::format("{}h{:02}min", minutes / 60, minutes % 60);
}

std::string size(std::uintmax_t bytes) {
    return fmt::format("{:.1f} MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
}

}  // namespace

EstadoBackups leEstadoBackups(const TConfiguracaoVO& configuracao) {
    EstadoBackups estado;
    const fs::path r2 = combinePath(configuracao.FCaminhoServidor, "R2");
    estado.ultimaFalha = lastLine(combinePath(configuracao.FCaminhoServidor, "backup_error.log"));
    if (!fs::exists(fs::symlink_status(r2))) return estado;

    static const std::regex backup(R"(CopiaSeguranca_[a-z]{3}_Quor\.zip)");
    static const std::regex monthly(R"(XML_NFC?e_\d{8}a\d{2}(\d{2})(\d{4})\.zip)");
    int newestPeriod = -1;
    for (const auto& entry : fs::directory_iterator(r2)) {
        const std::string name = entry.path().filename().string();
        std::smatch period;
        if (std::regex_match(name, backup) && entry.is_regular_file()) {
            const auto written = chr::file_clock::to_sys(entry.last_write_time());
            if (!estado.ultimoBackup || written > estado.ultimoBackup->momento)
                estado.ultimoBackup = BackupArquivado{entry.path(), written, entry.file_size()};
        } else if (std::regex_match(name, period, monthly)) {
            const int code = std::stoi(period[2]) * 100 + std::stoi(period[1]);
            if (code > newestPeriod) {
                newestPeriod = code;
                estado.ultimoPeriodoXml = period[1].str() + "/" + period[2].str();
            }
        }
    }
    return estado;
}

RelatorioStatus relatorioStatus(const TConfiguracaoVO& configuracao, chr::hours maxAge,
                                chr::system_clock::time_point agora) {
    EstadoBackups estado;
    try {
        estado = leEstadoBackups(configuracao);
    } catch (const std::exception& e) {
        return {Situacao::Unknown,
                "UNKNOWN - estado dos backups ilegível: " + escapeControl(reasonOf(e)) + "\n"};
    }
    RelatorioStatus relatorio{Situacao::Critical, {}};
    std::string details;
    if (!estado.ultimoBackup) {
        relatorio.texto =
            "CRITICAL - nenhum backup em " + escapeControl(configuracao.FCaminhoServidor) + "R2\n";
    } else {
        const auto& ultimo = *estado.ultimoBackup;
        const auto elapsed = agora - ultimo.momento;
        relatorio.situacao = elapsed < maxAge ? Situacao::Ok : Situacao::Warning;
        relatorio.texto =
            fmt::format("{} - último backup há {} ({}, {}), limite {}h\n",
                        relatorio.situacao == Situacao::Ok ? "OK" : "WARNING", age(elapsed),
                        escapeControl(ultimo.arquivo.filename().string()), size(ultimo.tamanho),
                        maxAge.count());
        details += fmt::format("Último backup: {} em {}, {} bytes, idade {}\n",
                               escapeControl(ultimo.arquivo.string()), moment(ultimo.momento),
                               ultimo.tamanho, age(elapsed));
    }
    details += "Última falha: " + escapeControl(estado.ultimaFalha.value_or("nenhuma")) + "\n";
    details +=
        "Último período de XML arquivado: " + estado.ultimoPeriodoXml.value_or("nenhum") + "\n";
    relatorio.texto += details;
    return relatorio;
}

}  // namespace quor::agent
