#pragma once
// A verbose backup through the server's services API (the equivalent of gbak -b -v run by the
// server itself). The server writes the backup file, so its folder must be writable by the
// server's user.
#include <functional>
#include <string>

#include "db/db_error.h"

namespace quor::db {

struct ServiceBackupRequest {
    std::string host;  // "localhost", "server/3050"; empty = the embedded engine's service manager
    std::string user = "SYSDBA";
    std::string password;
    std::string database;    // database path as the server sees it
    std::string backupFile;  // backup file path as the server sees it
};

// Calls onLine with each verbose line as the service reports it (UTF-8). Throws DbError when
// the service cannot be reached or the backup fails.
void runServiceBackup(const ServiceBackupRequest& request,
                      const std::function<void(const std::string&)>& onLine);

}  // namespace quor::db
