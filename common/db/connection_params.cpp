/*
 * Builds the string the client library attaches to and checks the Conexao.ini settings before any
 * connection is tried, using only string work with no database access.
 */
#include "db/connection_params.h"

#include <algorithm>

#include "text/escape.h"

namespace quor::db {

std::string ConnectionParams::composeDatabase(const std::string& server, const std::string& port,
                                              const std::string& path) {
    // With server "db1", port "3050" and path "/d/x.fdb" the result is "db1/3050:/d/x.fdb"; an
    // empty server gives the path alone.
    if (server.empty()) return path;
    return server + "/" + port + ":" + path;
}

std::optional<std::string> problemaConexaoIni(const std::string& servidor, const std::string& porta,
                                              const std::string& retaguarda) {
    if (retaguarda.find_first_not_of(" \t") == std::string::npos)
        return "Conexao.ini: CONEXAO/RETAGUARDA está vazio (o caminho do banco de dados)";
    // The limit of five digits keeps std::stoi in range, so "1e23" or a 20-digit value fails the
    // digit test instead of throwing, while "99999" passes it and fails the range test.
    const bool digits = !porta.empty() && porta.size() <= 5 &&
                        std::all_of(porta.begin(), porta.end(),
                                    [](unsigned char c) { return c >= '0' && c <= '9'; });
    // The port is checked only when a server is named and the port is not empty, because with no
    // server composeDatabase() drops the port.
    if (!servidor.empty() && !porta.empty() &&
        (!digits || std::stoi(porta) < 1 || std::stoi(porta) > 65535))
        return "Conexao.ini: CONEXAO/PORTA inválida: \"" + text::escapeControl(porta) +
               "\" (um número de 1 a 65535)";
    return std::nullopt;
}

}  // namespace quor::db
