#include "db/connection_params.h"

namespace quor::db {

std::string ConnectionParams::composeDatabase(const std::string& server, const std::string& port,
                                              const std::string& path) {
    if (server.empty()) return path;
    return server + "/" + port + ":" + path;
}

}  // namespace quor::db
