#include "db/password_setting.h"

#include <cstdlib>

// QUOR_DB_PASSWORD_DEFAULT: the password every installation of the suite is set up with unless
// the shop changed it, from config/db-password.default (set by the build).

namespace quor::db {

std::string configuredDatabasePassword() {
    const char* configured = std::getenv("QUOR_DB_PASSWORD");
    return configured && *configured ? configured : QUOR_DB_PASSWORD_DEFAULT;
}

}  // namespace quor::db
