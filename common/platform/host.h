#pragma once
// Facts of the system the program is built for.
#include <string>
#include <string_view>

namespace quor::platform {

#ifdef _WIN32
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif

// A program's file name on this system: "gbak" here, "gbak.exe" on Windows.
inline std::string executableFileName(std::string_view stem) {
    return std::string(stem) + (kWindows ? ".exe" : "");
}

}  // namespace quor::platform
