#include "db/db_error.h"

#include <ibase.h>

#include <algorithm>
#include <regex>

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

namespace {

// The message's last line, and where it begins.
std::string_view lastLine(const std::string& message, size_t& start) {
    const size_t newline = message.rfind('\n');
    start = newline == std::string::npos ? 0 : newline + 1;
    return std::string_view(message).substr(start);
}

// A stack position of its own ("-At block line: ...") or the last line of a longer stack.
const std::regex kBlockPosition(R"(^-?At block line: (\d+), col: \d+$)");

}  // namespace

int blockLine(const DbError& e) {
    size_t start = 0;
    const std::string line(lastLine(e.message(), start));
    std::smatch m;
    if (!std::regex_match(line, m, kBlockPosition)) return 0;
    return std::stoi(m[1].str());
}

DbError withoutBlockPosition(const DbError& e, std::string statement) {
    if (blockLine(e) == 0) return DbError(e.message(), e.codes(), e.sqlState(), statement);
    size_t start = 0;
    const std::string_view line = lastLine(e.message(), start);
    std::string message = e.message().substr(0, start == 0 ? 0 : start - 1);
    std::vector<intptr_t> codes = e.codes();
    // A position of its own came with a stack code of its own; the last line of a longer stack
    // (a trigger's position above it) shares the stack's code.
    if (line.front() == '-' || start == 0) {
        const auto stack = std::find(codes.rbegin(), codes.rend(), isc_stack_trace);
        if (stack != codes.rend()) codes.erase(std::next(stack).base());
    }
    return DbError(std::move(message), std::move(codes), e.sqlState(), std::move(statement));
}

}  // namespace quor::db
