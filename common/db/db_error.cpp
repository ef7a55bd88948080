#include "db/db_error.h"

#include <ibase.h>

#include <algorithm>

namespace quor::db {

DbError::DbError(std::string message, std::vector<intptr_t> codes, std::string sqlState,
                 std::string statement)
    : std::runtime_error(message),
      message_(std::move(message)),
      codes_(std::move(codes)),
      sqlState_(std::move(sqlState)),
      statement_(std::move(statement)) {}

bool DbError::hasCode(intptr_t code) const {
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

ErrorCategory DbError::category() const {
    static constexpr intptr_t kLost[] = {
        isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection,
        isc_conn_lost,     isc_shutdown,     isc_att_shutdown,  335544722L /* net_connect_err */,
        335544723L /* net_connect_listen_err */};
    for (auto c : kLost)
        if (hasCode(c)) return ErrorCategory::ConnectionLost;
    if (hasCode(isc_login)) return ErrorCategory::LoginFailed;
    if (hasCode(isc_unique_key_violation) && hasCode(isc_no_meta_update))
        return ErrorCategory::ObjectExists;
    // "unsuccessful metadata update / ... already exists" (dsql_... codes of the 3360xxxxx range)
    if (hasCode(isc_no_meta_update) && message_.find("already exists") != std::string::npos)
        return ErrorCategory::ObjectExists;
    if (hasCode(isc_lock_conflict) || hasCode(isc_update_conflict))
        return ErrorCategory::LockConflict;
    if (hasCode(isc_io_error) || hasCode(335544344L)) return ErrorCategory::NotFound;
    return ErrorCategory::Other;
}

}  // namespace quor::db
