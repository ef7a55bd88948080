#pragma once
// The process's character set for file names.
#include <string>

namespace quor::platform {

// Makes the process read and write file names as UTF-8 (LC_CTYPE only; numbers and messages keep
// their locale). The database client converts a database path from the process's character set
// to UTF-8, and in the "C" locale that set is ASCII, so a path such as ".../Gestão/Quor.FDB" was
// refused ("Cannot transliterate character between character sets"). Idempotent.
void useUtf8FileNames();

// The UTF-8 locale useUtf8FileNames() chose, for a child process that opens the same paths (the
// backup tool converts them as the client library does): an LC_ALL value.
std::string utf8LocaleName();

}  // namespace quor::platform
