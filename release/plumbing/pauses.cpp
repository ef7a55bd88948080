/*
 * Reads QUOR_RUN_PAUSES at the first call only; exactly "0" makes every pause zero.
 */
#include "plumbing/pauses.h"

#include <cstdlib>
#include <string_view>

namespace quor::release {

std::chrono::milliseconds pauseLength(std::chrono::milliseconds given) {
    // Later changes to the environment are not seen.
    static const bool skipped = [] {
        const char* setting = std::getenv("QUOR_RUN_PAUSES");
        return setting != nullptr && std::string_view(setting) == "0";
    }();
    return skipped ? std::chrono::milliseconds(0) : given;
}

}  // namespace quor::release
