#include "update_run/marcador_retomada.h"

#include <charconv>
#include <filesystem>

#include "platform/files.h"
#include "platform/ini_file.h"

namespace quor::release {

namespace {

constexpr const char* kArquivo = "Release.retomada";
constexpr const char* kSecao = "RETOMADA";

// The whole text as a decimal integer.
bool inteiro(const std::string& texto, int& valor) {
    const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    return !texto.empty() && r.ec == std::errc() && r.ptr == texto.data() + texto.size();
}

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
        MarcadorRetomada m{ini.read(kSecao, "BANCO"), 0, 0};
        if (m.banco.empty() || !inteiro(ini.read(kSecao, "BUILD"), m.build)) return std::nullopt;
        // A marker of an earlier release has no gate: every gate of the build runs again.
        const std::string gate = ini.read(kSecao, "GATE");
        if (!gate.empty() && !inteiro(gate, m.gate)) return std::nullopt;
        // Outcomes that cannot be read are dropped: the gate then runs again whole.
        m.sentencas = ini.read(kSecao, "SENTENCAS");
        if (m.sentencas.find_first_not_of("+-") != std::string::npos) m.sentencas.clear();
        return m;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void gravaMarcadorRetomada(const std::string& destino, const MarcadorRetomada& m) {
    // SENTENCAS last and without a line break after it: outcomes are appended to it.
    platform::writeFileAtomic(
        destino + kArquivo, std::string("[") + kSecao + "]\nBANCO=" + m.banco +
                                "\nBUILD=" + std::to_string(m.build) +
                                "\nGATE=" + std::to_string(m.gate) + "\nSENTENCAS=" + m.sentencas);
}

void avancaMarcadorRetomada(const std::string& destino, const MarcadorRetomada& marcador) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(destino + kArquivo, ec))
        gravaMarcadorRetomada(destino, marcador);
}

void removeMarcadorRetomada(const std::string& destino) {
    std::error_code ec;
    std::filesystem::remove(destino + kArquivo, ec);
}

DiarioRetomada::DiarioRetomada(std::string destino, MarcadorRetomada marcador)
    : destino_(std::move(destino)), marcador_(std::move(marcador)) {}

void DiarioRetomada::sentencas(const std::string& resultados) {
    const bool umaMais = anexavel_ && resultados.size() == marcador_.sentencas.size() + 1 &&
                         resultados.starts_with(marcador_.sentencas);
    marcador_.sentencas = resultados;
    if (!umaMais) return reescreve();
    std::error_code ec;
    if (std::filesystem::is_regular_file(destino_ + kArquivo, ec))
        platform::appendToFile(destino_ + kArquivo, resultados.substr(resultados.size() - 1));
}

void DiarioRetomada::gateConcluido(int numero) {
    marcador_.gate = numero;
    marcador_.sentencas.clear();
    reescreve();
}

void DiarioRetomada::reescreve() {
    avancaMarcadorRetomada(destino_, marcador_);
    anexavel_ = true;
}

}  // namespace quor::release
