#include "db/fb_api.h"

#include <ibase.h>

#include <vector>

#include "text/encoding.h"

namespace quor::db::fb {

Firebird::IMaster* master() {
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* util() {
    return master()->getUtilInterface();
}

DbError toDbError(const Firebird::IStatus* status, const std::string& statement) {
    char buf[4096];
    util()->formatStatus(buf, sizeof buf, const_cast<Firebird::IStatus*>(status));
    std::string message = text::lenientToUtf8(buf);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    std::vector<intptr_t> codes;
    std::string sqlState;
    const intptr_t* v = const_cast<Firebird::IStatus*>(status)->getErrors();
    for (size_t i = 0; v && v[i] != isc_arg_end;) {
        const intptr_t tag = v[i];
        if (tag == isc_arg_gds) {
            codes.push_back(v[i + 1]);
            i += 2;
        } else if (tag == isc_arg_sql_state) {
            sqlState = reinterpret_cast<const char*>(v[i + 1]);
            i += 2;
        } else if (tag == isc_arg_cstring) {
            i += 3;
        } else {
            i += 2;
        }
    }
    return DbError(std::move(message), std::move(codes), std::move(sqlState), statement);
}

}  // namespace quor::db::fb
