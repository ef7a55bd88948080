#pragma once
// The test restore of a backup archive (`Cofrex --verify [ARCHIVE]`): the archive's backup is
// restored by the backup tool into a scratch database in a temporary folder, opened, its tables
// counted, and the database dropped. The result goes to the monthly log.
#include <filesystem>
#include <optional>

namespace quor::agent {

class TTesteRestauracaoController {
public:
    // Restores `arquivo`, or without one the newest backup archive in R2. True when the restored
    // database opened and listed its tables. Logs "Teste de restauracao concluido: ..." or the
    // failure's "ERRO: " line with its reason. Never throws.
    static bool Executa(const std::optional<std::filesystem::path>& arquivo = std::nullopt);
    // After a scheduled backup wrote its archive: the test restore of the newest archive when
    // the configuration names today's weekday and none ran today in this process.
    static void ExecutaSemanal();
};

}  // namespace quor::agent
