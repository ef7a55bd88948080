#pragma once
// The marker file an older release wrote beside Conexao.ini while an update was under way (the
// database now keeps that state: registro_atualizacao.h). A run that finds one takes it over
// into the database once and removes it.
#include <optional>
#include <string>

namespace quor::release {

inline constexpr const char* kArquivoMarcadorRetomada = "Release.retomada";

struct MarcadorRetomada {
    std::string banco;  // the database the interrupted run updated, as Conexao.ini named it
    int build = 0;      // the build it read before recording the release's
    int gate = 0;       // the last gate whose content finished (0: none yet)
};

// The database as the marker names it: the connection's database name without the port, so a
// server restarted on another port is still the same database ("HOST/3050:/p" -> "HOST:/p").
std::string bancoDoMarcador(const std::string& databaseName);

// Whether the installation folder `destino` (with its separator) holds a marker.
bool existeMarcadorRetomada(const std::string& destino);
// The marker in `destino`; nullopt when there is none or it cannot be read whole.
std::optional<MarcadorRetomada> leMarcadorRetomada(const std::string& destino);
void removeMarcadorRetomada(const std::string& destino);

}  // namespace quor::release
