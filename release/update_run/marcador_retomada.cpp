#include "update_run/marcador_retomada.h"

#include <charconv>
#include <filesystem>

#include "platform/files.h"
#include "platform/ini_file.h"

namespace quor::release {

namespace {

constexpr const char* kArquivo = "Release.retomada";
constexpr const char* kSecao = "RETOMADA";

}  // namespace

std::string bancoDoMarcador(const std::string& databaseName) {
    const auto dois = databaseName.find(':');
    const auto barra = databaseName.rfind('/', dois);
    if (dois == std::string::npos || barra == std::string::npos || barra + 1 == dois)
        return databaseName;
    for (auto i = barra + 1; i < dois; ++i)
        if (databaseName[i] < '0' || databaseName[i] > '9') return databaseName;
    return databaseName.substr(0, barra) + databaseName.substr(dois);
}

std::optional<MarcadorRetomada> leMarcadorRetomada(const std::string& destino) {
    const std::filesystem::path arquivo = destino + kArquivo;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(arquivo, ec)) return std::nullopt;
    try {
        platform::IniFile ini(arquivo);
        MarcadorRetomada m{ini.read(kSecao, "BANCO"), 0};
        const std::string build = ini.read(kSecao, "BUILD");
        const auto r = std::from_chars(build.data(), build.data() + build.size(), m.build);
        if (m.banco.empty() || r.ec != std::errc() || r.ptr != build.data() + build.size())
            return std::nullopt;
        return m;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void gravaMarcadorRetomada(const std::string& destino, const MarcadorRetomada& m) {
    platform::writeFileAtomic(destino + kArquivo, std::string("[") + kSecao +
                                                      "]\nBANCO=" + m.banco +
                                                      "\nBUILD=" + std::to_string(m.build) + "\n");
}

void removeMarcadorRetomada(const std::string& destino) {
    std::error_code ec;
    std::filesystem::remove(destino + kArquivo, ec);
}

}  // namespace quor::release
