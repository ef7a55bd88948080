/*
 * Tests the desktop entry that starts an executable at login. desktopExecValue quotes the path for
 * the Exec key, autostartEntry puts that among the entry's fixed keys, and registerAutostart
 * creates the folder and writes the entry there, reporting failure as false.
 */
#include "ui/autostart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace quor::agent::ui {
namespace {

struct ExecCase {
    const char* executable;
    const char* exec;  // as it stands in the file
};

TEST(AutostartEntry, quotes_the_command_as_the_desktop_entry_format_requires) {
    const ExecCase cases[] = {
        {"/opt/quor/Cofrex", R"("/opt/quor/Cofrex")"},
        {"/home/loja/Área de Trabalho/Cofrex", R"("/home/loja/Área de Trabalho/Cofrex")"},
        {"/opt/100% quor/Cofrex", R"("/opt/100%% quor/Cofrex")"},
        {"/opt/a\"b/Cofrex", R"("/opt/a\\"b/Cofrex")"},
        {"/opt/$HOME`x`/Cofrex", R"("/opt/\\$HOME\\`x\\`/Cofrex")"},
        {"/opt/a\\b/Cofrex", R"("/opt/a\\\\b/Cofrex")"},
    };
    for (const auto& c : cases) EXPECT_EQ(desktopExecValue(c.executable), c.exec) << c.executable;
}

TEST(AutostartEntry, is_named_after_the_executable_and_starts_it_without_arguments) {
    // Name drops the extension, so Cofrex.bin gives Cofrex.
    EXPECT_EQ(autostartEntry("/opt/quor/Cofrex.bin"),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Cofrex\n"
              "Exec=\"/opt/quor/Cofrex.bin\"\n"
              "Terminal=false\n"
              "X-GNOME-Autostart-enabled=true\n");
}

TEST(AutostartEntry, creates_the_folder_and_replaces_the_entry) {
    test::TempDir dir;
    const auto folder = dir.path() / "config" / "autostart";
    ASSERT_TRUE(registerAutostart("/opt/quor/Cofrex", folder));
    ASSERT_TRUE(registerAutostart("/srv/quor/Cofrex", folder));
    EXPECT_EQ(platform::readFile(folder / "Cofrex.desktop"), autostartEntry("/srv/quor/Cofrex"));
    // Registering again overwrites the single file rather than adding another.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST(AutostartEntry, an_unwritable_folder_is_reported_not_thrown) {
    test::TempDir dir;
    std::ofstream(dir.path() / "autostart") << "a file where the folder should be";
    // A plain file where the folder should be makes registration fail, reported as false.
    EXPECT_FALSE(registerAutostart("/opt/quor/Cofrex", dir.path() / "autostart"));
}

}  // namespace
}  // namespace quor::agent::ui
