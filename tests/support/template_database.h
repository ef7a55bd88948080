#pragma once
// Database files made once per test pass and copied by each test that starts from one. Under
// ctest the setup test `test_templates` makes every template into the folder QUOR_TEST_TEMPLATES
// names before the first test runs; a test run by hand makes the template it needs in its own
// process, once.
#include <filesystem>
#include <functional>
#include <string>

namespace quor::test {

// Fills an empty folder with a template's files.
using TemplateMaker = std::function<void(const std::filesystem::path& folder)>;

// The folder holding the template `name`, made by `make` when no pass made it.
std::filesystem::path templateFolder(const std::string& name, const TemplateMaker& make);
// Makes the template `name` into `root`/`name`, replacing an older one; the folder appears
// complete or not at all.
void makeTemplate(const std::filesystem::path& root, const std::string& name,
                  const TemplateMaker& make);

// Copies a database file to `to`, replacing it, readable and writable by the server's user.
void copyDatabaseFile(const std::filesystem::path& from, const std::filesystem::path& to);
// Copies a folder's files and subfolders into `to`, replacing files of the same name.
void copyFolder(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace quor::test
