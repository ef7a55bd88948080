/*
 * Builds template folders so they appear whole, caches one built copy per name in this process,
 * and copies database files and folders out of them for tests.
 */
#include "support/template_database.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include "support/temp_dir.h"

namespace quor::test {

namespace fs = std::filesystem;

void makeTemplate(const fs::path& root, const std::string& name, const TemplateMaker& make) {
    const auto folder = root / name;
    // The template is filled under a ".partial" name and renamed only after make returns, so an
    // exception leaves nothing under the final name.
    const auto partial = root / (name + ".partial");
    fs::remove_all(folder);
    fs::remove_all(partial);
    fs::create_directories(partial);
    fs::permissions(partial, fs::perms::all, fs::perm_options::replace);
    make(partial);
    fs::rename(partial, folder);
}

fs::path templateFolder(const std::string& name, const TemplateMaker& make) {
    // A folder already present under QUOR_TEST_TEMPLATES is used as it stands; a missing one falls
    // through to building here.
    if (const char* pass = std::getenv("QUOR_TEST_TEMPLATES"); pass != nullptr && *pass) {
        const auto folder = fs::path(pass) / name;
        if (fs::is_directory(folder)) return folder;
    }
    static std::mutex mutex;
    static std::map<std::string, fs::path> made;
    // The static TempDir removes the templates made here at program exit; the mutex keeps
    // concurrent callers from making one name twice.
    static TempDir own;
    std::lock_guard lock(mutex);
    if (const auto it = made.find(name); it != made.end()) return it->second;
    makeTemplate(own.path(), name, make);
    return made[name] = own / name;
}

void copyDatabaseFile(const fs::path& from, const fs::path& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::group_write | fs::perms::others_read |
                            fs::perms::others_write);
}

void copyFolder(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace quor::test
