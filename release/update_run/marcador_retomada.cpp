/*
 * Detects, reads and deletes the resume marker, an INI file named by kArquivoMarcadorRetomada
 * inside the installation folder. It also normalises database names so they can be compared with
 * the marker's. Filesystem errors are absorbed through std::error_code. Reading yields nullopt for
 * a marker that is incomplete or malformed.
 */
#include "update_run/marcador_retomada.h"

#include <charconv>
#include <filesystem>

#include "platform/files.h"
#include "platform/ini_file.h"

namespace quor::release {

namespace {

constexpr const char* kArquivo = kArquivoMarcadorRetomada;
constexpr const char* kSecao = "RETOMADA";

// The whole text as a decimal integer.
bool inteiro(const std::string& texto, int& valor) {
    const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    // The parse must consume the whole text: "12a", " 12" and "" all fail. Only then is the value
    // usable.
    return !texto.empty() && r.ec == std::errc() && r.ptr == texto.data() + texto.size();
}

}  // namespace

std::string bancoDoMarcador(const std::string& databaseName) {
    const auto dois = databaseName.find(':');
    // The search runs backwards from the colon, so a slash inside the path after it is never taken
    // as the port's. For "HOST/3050:/p", dois is 9 and barra is 4.
    const auto barra = databaseName.rfind('/', dois);
    // No colon, no slash, or an empty port between them leaves the name unchanged.
    if (dois == std::string::npos || barra == std::string::npos || barra + 1 == dois)
        return databaseName;
    for (auto i = barra + 1; i < dois; ++i)
        if (databaseName[i] < '0' || databaseName[i] > '9') return databaseName;
    // "HOST" + ":/p" gives "HOST:/p". A port with any non-digit returns the name unchanged.
    return databaseName.substr(0, barra) + databaseName.substr(dois);
}

bool existeMarcadorRetomada(const std::string& destino) {
    std::error_code ec;
    return std::filesystem::exists(destino + kArquivo, ec);
}

std::optional<MarcadorRetomada> leMarcadorRetomada(const std::string& destino) {
    const std::filesystem::path arquivo = destino + kArquivo;
    std::error_code ec;
    // A missing file or a directory gives nullopt without throwing.
    if (!std::filesystem::is_regular_file(arquivo, ec)) return std::nullopt;
    try {
        platform::IniFile ini(arquivo);
        MarcadorRetomada m{ini.read(kSecao, "BANCO"), 0, 0};
        // Written with its outcomes last: a marker without them was cut short (or is of a release
        // older still, which said less) and cannot be taken over as written.
        if (!ini.has(kSecao, "SENTENCAS")) return std::nullopt;
        // BANCO must be non-empty, BUILD an integer of at least 9100, and GATE any whole integer.
        // Any failure discards the marker.
        if (m.banco.empty() || !inteiro(ini.read(kSecao, "BUILD"), m.build) || m.build < 9100 ||
            !inteiro(ini.read(kSecao, "GATE"), m.gate))
            return std::nullopt;
        return m;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void removeMarcadorRetomada(const std::string& destino) {
    std::error_code ec;
    // A marker that is already gone is no error.
    std::filesystem::remove(destino + kArquivo, ec);
}

}  // namespace quor::release
