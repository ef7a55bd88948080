#pragma once
#include <optional>
#include <string>

namespace quor::db {

// What a connection is opened with. `database` is what the client library receives:
// "server/port:path" for a server, a plain path for the embedded engine.
struct ConnectionParams {
    std::string database;
    std::string user = "SYSDBA";
    std::string password;
    std::string charset = "WIN1252";  // WIN1252 or UTF8
    int dialect = 3;
    // How long reaching the server may take; 0 is the client library's default (minutes).
    int connectTimeoutSeconds = 0;

    // "server/port:path"; an empty server gives the plain path (embedded engine).
    static std::string composeDatabase(const std::string& server, const std::string& port,
                                       const std::string& path);
};

// What is wrong with Conexao.ini's three settings before a connection is even tried, named after
// the setting: an empty RETAGUARDA (the database path), a PORTA that is not a whole number from
// 1 to 65535 ("abc", "-1", "1e23"; empty is the server's default port). nullopt when fine.
std::optional<std::string> problemaConexaoIni(const std::string& servidor, const std::string& porta,
                                              const std::string& retaguarda);

}  // namespace quor::db
