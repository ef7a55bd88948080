#include "db/password_setting.h"

#include <cstdlib>

namespace quor::db {

namespace {
// The password every installation of the suite is set up with unless the shop changed it.
constexpr const char* kInstallationDefault = "plumvexor";
}  // namespace

std::string configuredDatabasePassword() {
    const char* configured = std::getenv("QUOR_DB_PASSWORD");
    return configured && *configured ? configured : kInstallationDefault;
}

}  // namespace quor::db
