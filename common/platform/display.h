#pragma once
// Whether the program can open a window here.
namespace quor::platform {

// True when a window can be shown: DISPLAY or WAYLAND_DISPLAY is set, or QT_QPA_PLATFORM names
// a display plugin (offscreen included).
bool hasGraphicalDisplay();

}  // namespace quor::platform
