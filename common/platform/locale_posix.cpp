#include "platform/locale.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <mutex>

namespace quor::platform {

void useUtf8FileNames() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The user's own locale when it is a UTF-8 one, else the C library's built-in one.
        if (std::setlocale(LC_CTYPE, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
            return;
        std::setlocale(LC_CTYPE, "C.UTF-8");
    });
}

std::string utf8LocaleName() {
    useUtf8FileNames();
    const char* name = std::setlocale(LC_CTYPE, nullptr);
    return name ? name : "C.UTF-8";
}

}  // namespace quor::platform
