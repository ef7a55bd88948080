#pragma once
// Databases for tests: created on the tests' server (QUOR_TEST_DB_HOST / QUOR_TEST_DB_PORT, which
// scripts/run-tests.sh exports for the server it starts; 127.0.0.1:3050 when unset; password
// QUOR_DB_PASSWORD) or embedded, in a temporary folder, and dropped at the end.
#include <filesystem>
#include <memory>
#include <string>

#include "db/connection.h"
#include "support/temp_dir.h"

namespace quor::test {

enum class Engine { Server, Embedded };

std::string testDbHost();
std::string testDbPort();
std::string testDbPassword();

class TestDatabase {
public:
    // An empty database (default character set NONE) on the given engine.
    explicit TestDatabase(Engine engine = Engine::Server, std::string charset = "WIN1252");
    // A copy of a database file (a template the tests share) on the tests' server.
    explicit TestDatabase(const std::filesystem::path& copyOf, std::string charset = "WIN1252");
    ~TestDatabase();

    const db::ConnectionParams& params() const { return params_; }
    db::Connection& connection() { return *connection_; }
    // A second, independent connection with another character set.
    std::unique_ptr<db::Connection> connect(const std::string& charset) const;
    const std::filesystem::path& file() const { return file_; }
    const TempDir& dir() const { return dir_; }
    // Runs an isql-style script.
    void run(const std::string& script);
    // At the end, the file is moved to `path` (closed, a template for other tests) instead of
    // being dropped.
    void keepAs(std::filesystem::path path) { keepAs_ = std::move(path); }

private:
    TempDir dir_;
    std::filesystem::path file_;
    db::ConnectionParams params_;
    std::unique_ptr<db::Connection> connection_;
    std::filesystem::path keepAs_;
};

}  // namespace quor::test
