/*
 * Reports a display when DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM is set to non-empty text.
 */
#include <cstdlib>

#include "platform/display.h"

namespace quor::platform {
namespace {

bool environmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

bool hasGraphicalDisplay() {
    return environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY") ||
           environmentSet("QT_QPA_PLATFORM");
}

}  // namespace quor::platform
