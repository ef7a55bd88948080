#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine_folder.h"

namespace fs = std::filesystem;

namespace quor::platform {
namespace {

bool environmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// New files in `folder` give group `gid` read and write whatever their owner and group become.
void grantGroupOnNewFiles(const fs::path& folder, gid_t gid) {
    const std::string text = "u::rwx,g::rwx,g:" + std::to_string(gid) + ":rwx,m::rwx,o::---";
    acl_t acl = acl_from_text(text.c_str());
    if (!acl) return;
    // A file system without ACLs keeps the setgid group alone: still enough unless root runs.
    acl_set_file(folder.c_str(), ACL_TYPE_DEFAULT, acl);
    acl_free(acl);
}

// A folder made while the installation belonged to another group (the group of a copied or
// restored installation changes afterwards) would keep granting that group: where we may (its
// owner, or root), the folder and what it holds follow the installation's group again.
void realignWithGroup(const fs::path& folder, gid_t gid) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
    if (::geteuid() != 0 && st.st_uid != ::geteuid()) return;
    if (st.st_gid != gid && ::chown(folder.c_str(), static_cast<uid_t>(-1), gid) != 0) return;
    grantGroupOnNewFiles(folder, gid);
    const std::string text = "u::rw-,g::rw-,g:" + std::to_string(gid) + ":rw-,m::rw-,o::---";
    acl_t access = acl_from_text(text.c_str());
    if (!access) return;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        struct stat file {};
        if (::lstat(entry.path().c_str(), &file) == 0 && S_ISREG(file.st_mode))
            acl_set_file(entry.path().c_str(), ACL_TYPE_ACCESS, access);
    }
    acl_free(access);
}

// Creates the folder for the installation's group; false when it neither exists nor could be
// created.
bool prepareFolder(const fs::path& folder, const fs::path& installation) {
    struct stat owner {};
    if (::stat(installation.c_str(), &owner) != 0 || !S_ISDIR(owner.st_mode)) return false;
    if (::mkdir(folder.c_str(), 0700) != 0) {
        if (errno != EEXIST) return false;
        realignWithGroup(folder, owner.st_gid);
        return true;
    }
    // Not through the umask: the group must be able to write (a service runs with 0027).
    if (::chown(folder.c_str(), static_cast<uid_t>(-1), owner.st_gid) != 0) {
        // Not a member of the installation's group: the folder keeps ours.
    }
    ::chmod(folder.c_str(), S_ISGID | S_IRWXU | S_IRWXG);
    grantGroupOnNewFiles(folder, owner.st_gid);
    return true;
}

}  // namespace

std::optional<fs::path> useInstallationEngineFolder(const fs::path& installation) {
    if (environmentSet("FIREBIRD_LOCK")) return fs::path(std::getenv("FIREBIRD_LOCK"));
    std::error_code ec;
    const fs::path absolute = fs::absolute(installation, ec);
    if (ec) return std::nullopt;
    const fs::path folder = absolute / kEngineFolderName;
    if (!prepareFolder(folder, absolute)) return std::nullopt;
    ::setenv("FIREBIRD_LOCK", folder.c_str(), 1);
    if (!environmentSet("FIREBIRD_TMP")) ::setenv("FIREBIRD_TMP", folder.c_str(), 1);
    return folder;
}

}  // namespace quor::platform
