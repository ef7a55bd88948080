#pragma once
// The SYSDBA password of the suite's installations: one setting for both programs, the tools and
// the tests. Never logged or shown.
#include <string>

namespace quor::db {

// QUOR_DB_PASSWORD when set and not empty, else the suite's installation default.
std::string configuredDatabasePassword();

}  // namespace quor::db
