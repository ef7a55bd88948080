/*
 * Sets up the process-wide master interface once, turns a failed call's status into DbError, and
 * builds the parameter blocks for attaching, creating a database and starting a transaction.
 * master() is the entry every other helper goes through, so its first call also switches file
 * names to UTF-8 and registers the shutdown callback. liveCount is shared by all threads through
 * countObjects(), which Ref calls when it takes or drops an object.
 */
#include "db/fb_api.h"

#include <ibase.h>

#include <atomic>
#include <vector>

#include "platform/locale.h"
#include "text/encoding.h"

namespace quor::db::fb {

using namespace Firebird;

namespace {

// The client library answers SIGINT and SIGTERM itself once a database was used: it shuts down
// every attachment ("connection shutdown") and refuses any later one, without ending the
// program. This refusal of that shutdown leaves a signal to the program's own handling
// (platform/termination_signal.h); a shutdown for exit() goes ahead.
int refuseShutdownOnSignal(const int reason, const int, void*) {
    // Returns 1 only for fb_shutrsn_signal and 0 for every other reason.
    return reason == fb_shutrsn_signal ? 1 : 0;
}

}  // namespace

IMaster* master() {
    // The lambda initialises a function-local static, so it runs once, on the first call from any
    // thread.
    static IMaster* m = [] {
        platform::useUtf8FileNames();  // database paths are UTF-8, whatever the locale
        IMaster* loaded = fb_get_master_interface();
        ISC_STATUS_ARRAY status;
        fb_shutdown_callback(status, refuseShutdownOnSignal, fb_shut_confirmation, nullptr);
        return loaded;
    }();
    return m;
}

IUtil* util() {
    return master()->getUtilInterface();
}

namespace {
std::atomic<long> liveCount{0};
}  // namespace

long liveObjects() {
    return liveCount.load();
}

void countObjects(long delta) {
    // Ref passes +1 when it takes a non-null object and -1 in forget(), so the running sum is the
    // number of objects held right now.
    liveCount.fetch_add(delta);
}

DbError toDbError(const IStatus* status, const std::string& statement) {
    char buf[4096];
    // formatStatus writes at most sizeof buf bytes, and the text is decoded leniently because it
    // need not be valid UTF-8.
    util()->formatStatus(buf, sizeof buf, const_cast<IStatus*>(status));
    std::string message = text::lenientToUtf8(buf);
    // Trailing line breaks are dropped so that the message ends on the server's last line, which
    // blockLine() reads.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    std::vector<intptr_t> codes;
    std::string sqlState;
    const intptr_t* v = const_cast<IStatus*>(status)->getErrors();
    // The status vector holds tag and argument entries up to isc_arg_end: isc_arg_gds carries an
    // ISC code, isc_arg_sql_state a C string, isc_arg_cstring a length and a pointer (three
    // slots), and any other tag a single argument.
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

Ref<IAttachment> attach(const ConnectionParams& p, const CreateSettings* create) {
    Status st;
    Ref<IXpbBuilder> dpb(util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
    dpb->insertString(&st, isc_dpb_user_name, p.user.c_str());
    dpb->insertString(&st, isc_dpb_password, p.password.c_str());
    dpb->insertString(&st, isc_dpb_lc_ctype, p.charset.c_str());
    dpb->insertInt(&st, isc_dpb_sql_dialect, p.dialect);
    // A value of 0 or less adds no entry, which leaves the client library's default.
    if (p.connectTimeoutSeconds > 0)
        dpb->insertInt(&st, isc_dpb_connect_timeout, p.connectTimeoutSeconds);
    Ref<IProvider> provider(master()->getDispatcher());
    // Page size and forced writes go into the same DPB after the common entries, and only when
    // creating a database.
    if (create) {
        dpb->insertInt(&st, isc_dpb_page_size, create->pageSize);
        dpb->insertInt(&st, isc_dpb_force_write, create->forcedWrites ? 1 : 0);
        return Ref<IAttachment>(provider->createDatabase(
            &st, p.database.c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st)));
    }
    return Ref<IAttachment>(provider->attachDatabase(
        &st, p.database.c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st)));
}

Ref<ITransaction> startTransaction(IAttachment* attachment, bool autocommit, bool wait) {
    Status st;
    Ref<IXpbBuilder> tpb(util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0));
    // With wait=false this gives read committed, record version, nowait and write, so a statement
    // that meets a locked row fails at once.
    for (int tag : {isc_tpb_read_committed, isc_tpb_rec_version,
                    wait ? isc_tpb_wait : isc_tpb_nowait, isc_tpb_write})
        tpb->insertTag(&st, tag);
    if (autocommit) tpb->insertTag(&st, isc_tpb_autocommit);
    return Ref<ITransaction>(
        attachment->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st)));
}

}  // namespace quor::db::fb
