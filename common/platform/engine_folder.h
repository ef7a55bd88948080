#pragma once
// The embedded database engine's lock and temporary folder of one installation.
#include <filesystem>
#include <optional>

namespace quor::platform {

// The folder, inside the installation folder, that every program of the installation uses for
// the embedded engine's lock and temporary files.
inline constexpr const char* kEngineFolderName = ".firebird";

// Makes `installation`/.firebird the embedded engine's lock and temporary folder (FIREBIRD_LOCK,
// FIREBIRD_TMP) of this process, so the service, root's runs and the technician's runs that open
// the installation's database without a server share one lock table and never lock each other
// out. A missing folder is created with the installation folder's group, mode 2770 and a default
// ACL that gives that group read and write on every file the engine creates there (the engine
// running as root hands its lock files to the user firebird when that user exists). Call it
// before the client library is first used; later calls change nothing the engine reads.
// Settings already present in the environment are kept. Returns the folder in use, or nullopt
// (the engine's own default stays) when the installation folder is missing or the folder cannot
// be created.
std::optional<std::filesystem::path> useInstallationEngineFolder(
    const std::filesystem::path& installation);

}  // namespace quor::platform
