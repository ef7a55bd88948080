/*
 * Attaches to the service manager with the request's user and password, starts a verbose backup of
 * the database into the backup file, then polls the service for output lines until it reports no
 * more, passing each one to onLine as UTF-8. Attaching is guarded under the manager's name, the
 * later steps under the database path. The service is detached on every exit, including when
 * starting or polling throws.
 */
#include "db/service_backup.h"

#include <ibase.h>

#include "db/fb_api.h"
#include "text/encoding.h"

namespace quor::db {

using namespace Firebird;

void runServiceBackup(const ServiceBackupRequest& r,
                      const std::function<void(const std::string&)>& onLine) {
    fb::Status st;
    // An empty host names the local service manager; "server/3050" becomes
    // "server/3050:service_mgr".
    const std::string manager = r.host.empty() ? "service_mgr" : r.host + ":service_mgr";
    fb::Ref<IService> service = fb::guard(manager, [&] {
        fb::Ref<IXpbBuilder> spb(
            fb::util()->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0));
        spb->insertString(&st, isc_spb_user_name, r.user.c_str());
        spb->insertString(&st, isc_spb_password, r.password.c_str());
        fb::Ref<IProvider> provider(fb::master()->getDispatcher());
        return fb::Ref<IService>(provider->attachServiceManager(
            &st, manager.c_str(), spb->getBufferLength(&st), spb->getBuffer(&st)));
    });

    // Detached whether the backup succeeds or not, so the server frees the service at once.
    struct Detach {
        fb::Ref<IService>& service;
        ~Detach() { fb::detach(service); }
    } detach{service};
    fb::guard(r.database, [&] {
        fb::Ref<IXpbBuilder> start(
            fb::util()->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0));
        start->insertTag(&st, isc_action_svc_backup);
        start->insertString(&st, isc_spb_dbname, r.database.c_str());
        start->insertString(&st, isc_spb_bkp_file, r.backupFile.c_str());
        start->insertTag(&st, isc_spb_verbose);
        service->start(&st, start->getBufferLength(&st), start->getBuffer(&st));

        // One line per query; an empty line with isc_info_end means the service is done.
        const unsigned char items[] = {isc_info_svc_line};
        std::vector<unsigned char> result(8192);
        for (;;) {
            service->query(&st, 0, nullptr, sizeof items, items, result.size(), result.data());
            const unsigned char* p = result.data();
            if (*p != isc_info_svc_line) break;
            // Each reply holds the item tag, then the line's length in two bytes, low byte first,
            // then the text: bytes 0x2A and 0x01 give a length of 298.
            const unsigned len = p[1] | (p[2] << 8);
            if (len == 0) break;
            onLine(
                text::lenientToUtf8(std::string_view(reinterpret_cast<const char*>(p + 3), len)));
        }
    });
}

}  // namespace quor::db
