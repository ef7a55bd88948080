/*
 * Gives each test its own database file, test.fdb, in a temporary folder: either created empty on
 * the server or embedded, or copied from a template file and opened on the server. The parameters
 * are kept so connect can attach again with another character set. At destruction the file is
 * either moved to the keepAs path once its connection is closed, or dropped.
 */
#include "support/test_database.h"

#include <cstdlib>

#include "db/password_setting.h"
#include "db/sql_script.h"
#include "support/template_database.h"

namespace quor::test {

namespace {
std::string env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    // An empty variable counts as unset, so QUOR_TEST_DB_HOST="" still gives 127.0.0.1.
    return v && *v ? v : fallback;
}
}  // namespace

std::string testDbHost() {
    return env("QUOR_TEST_DB_HOST", "127.0.0.1");
}
std::string testDbPort() {
    return env("QUOR_TEST_DB_PORT", "3050");
}
std::string testDbPassword() {
    return db::configuredDatabasePassword();
}

TestDatabase::TestDatabase(Engine engine, std::string charset) {
    file_ = dir_ / "test.fdb";
    params_.database = engine == Engine::Server ? db::ConnectionParams::composeDatabase(
                                                      testDbHost(), testDbPort(), file_.string())
                                                : file_.string();
    params_.password = testDbPassword();
    params_.charset = std::move(charset);
    connection_ = db::Connection::create(params_, {.forcedWrites = false});
}

TestDatabase::TestDatabase(const std::filesystem::path& copyOf, std::string charset) {
    file_ = dir_ / "test.fdb";
    // The copy is made before attaching, so only the copy is opened and the shared template file
    // is left as it was.
    copyDatabaseFile(copyOf, file_);
    params_.database =
        db::ConnectionParams::composeDatabase(testDbHost(), testDbPort(), file_.string());
    params_.password = testDbPassword();
    params_.charset = std::move(charset);
    connection_ = db::Connection::open(params_);
}

TestDatabase::~TestDatabase() {
    if (!keepAs_.empty()) {
        connection_.reset();  // the last attachment: the server writes every page and closes
        std::filesystem::rename(file_, keepAs_);
        return;
    }
    // A destructor must not throw, so a failed drop is swallowed.
    try {
        connection_->dropDatabase();
    } catch (...) {
        // the folder goes anyway
    }
}

std::unique_ptr<db::Connection> TestDatabase::connect(const std::string& charset) const {
    auto p = params_;
    p.charset = charset;
    return db::Connection::open(p);
}

void TestDatabase::run(const std::string& script) {
    for (const auto& s : db::splitSqlScript(script)) connection_->execute(s);
}

}  // namespace quor::test
