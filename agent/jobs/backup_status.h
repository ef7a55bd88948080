#pragma once
// The state of the agent's output as someone watching many shops needs it (`Cofrex --status`):
// the newest backup archive in R2, the last backup failure and the last archived invoice period,
// judged with the exit codes of monitoring plugins.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "config/configuracao.h"

namespace quor::agent {

struct BackupArquivado {
    std::filesystem::path arquivo;
    std::chrono::system_clock::time_point momento;  // when it was written
    std::uintmax_t tamanho = 0;
};

struct EstadoBackups {
    std::optional<BackupArquivado> ultimoBackup;  // the newest CopiaSeguranca_*_Quor.zip
    std::optional<std::string> ultimaFalha;       // the last line of backup_error.log
    std::optional<std::string> ultimoPeriodoXml;  // "03/2025": the newest monthly XML archive
};

// Reads the state from the backup folder R2 and the error file beside it. Throws
// std::runtime_error (or AgentError for a share path) when R2 exists but cannot be read; a
// missing R2 holds nothing.
EstadoBackups leEstadoBackups(const TConfiguracaoVO& configuracao);

// Monitoring-plugin exit codes.
enum class Situacao { Ok = 0, Warning = 1, Critical = 2, Unknown = 3 };

struct RelatorioStatus {
    Situacao situacao;
    std::string texto;  // "OK - ..." first, then the details, one per line
};

// The archived period PARAMETROS.ENVIO_XML records ("03/2025", "nenhum" when empty), read
// through a connection of its own that gives up after a few seconds; or why it could not be read.
// Neither (the default): not asked, no line.
struct PeriodoRegistrado {
    std::optional<std::string> periodo;
    std::string erro;
};
PeriodoRegistrado lePeriodoRegistrado(const TConfiguracaoVO& configuracao);

// OK when the newest backup is younger than maxAge, WARNING when older or dated more than five
// minutes after `agora` (with its date), CRITICAL when there is none; UNKNOWN when the state
// cannot be read.
RelatorioStatus relatorioStatus(const TConfiguracaoVO& configuracao, std::chrono::hours maxAge,
                                std::chrono::system_clock::time_point agora,
                                const PeriodoRegistrado& registrado = {});

}  // namespace quor::agent
