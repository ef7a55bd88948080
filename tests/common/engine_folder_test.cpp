// The embedded engine's folder of an installation, as the programs set it before the client
// library's first use. Sharing it between users is checked by the package test, with the
// installed programs run as root and as an unprivileged user.
#include "platform/engine_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace quor::platform {
namespace {

namespace fs = std::filesystem;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The settings start empty (as for a program started without them) and are restored after.
struct EngineEnvironment {
    test::ScopedEnv lock{"FIREBIRD_LOCK", ""};
    test::ScopedEnv tmp{"FIREBIRD_TMP", ""};
};

TEST(EngineFolder, is_created_in_the_installation_for_its_group_and_set_for_the_engine) {
    EngineEnvironment env;
    test::TempDir installation;
    const auto folder = useInstallationEngineFolder(installation.path());
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, fs::absolute(installation.path()) / ".firebird");
    EXPECT_EQ(environment("FIREBIRD_LOCK"), folder->string());
    EXPECT_EQ(environment("FIREBIRD_TMP"), folder->string());
    struct stat made {
    }, parent{};
    ASSERT_EQ(::stat(folder->c_str(), &made), 0);
    ASSERT_EQ(::stat(installation.path().c_str(), &parent), 0);
    EXPECT_EQ(made.st_gid, parent.st_gid);
    // The group writes whatever the umask; new files keep the installation's group.
    EXPECT_EQ(made.st_mode & 07777, static_cast<mode_t>(S_ISGID | 0770));

    // A second program of the installation uses the folder as it is.
    EngineEnvironment again;
    EXPECT_EQ(useInstallationEngineFolder(installation.path()), folder);
}

TEST(EngineFolder, settings_the_environment_already_has_are_kept) {
    test::ScopedEnv lock{"FIREBIRD_LOCK", "/var/tmp/other-lock"};
    test::ScopedEnv tmp{"FIREBIRD_TMP", "/var/tmp/other-tmp"};
    test::TempDir installation;
    EXPECT_EQ(useInstallationEngineFolder(installation.path()), fs::path("/var/tmp/other-lock"));
    EXPECT_EQ(environment("FIREBIRD_TMP"), "/var/tmp/other-tmp");
    EXPECT_FALSE(fs::exists(installation.path() / ".firebird"));
}

TEST(EngineFolder, a_missing_installation_folder_leaves_the_engine_its_default) {
    EngineEnvironment env;
    test::TempDir scratch;
    EXPECT_FALSE(useInstallationEngineFolder(scratch.path() / "missing"));
    EXPECT_EQ(environment("FIREBIRD_LOCK"), "");
    EXPECT_FALSE(fs::exists(scratch.path() / "missing"));
}

}  // namespace
}  // namespace quor::platform
