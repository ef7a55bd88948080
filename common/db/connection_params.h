#pragma once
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

    // "server/port:path"; an empty server gives the plain path (embedded engine).
    static std::string composeDatabase(const std::string& server, const std::string& port,
                                       const std::string& path);
};

}  // namespace quor::db
