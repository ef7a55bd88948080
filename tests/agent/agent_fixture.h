#pragma once
// An agent beside a real back-office database on the local server: the installation folder is the
// agent's folder (Conexao.ini with IP_SERVIDOR 127.0.0.1 and Quor.fdb) holding a database the
// update brought to build 9175, and a test clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/clock.h"
#include "config/conexao.h"
#include "config/configuracao.h"
#include "config/extra_controller.h"
#include "platform/ini_file.h"
#include "plumbing/build_primitives.h"
#include "sample_installation.h"
#include "support/temp_dir.h"
#include "support/template_database.h"
#include "support/templates/template_databases.h"
#include "support/test_database.h"
#include "support/text_file.h"

namespace quor::agent::test {

namespace fs = std::filesystem;

// A sample installation's Quor.fdb (build 9100, sample rows) brought to the release build by the
// update's alignment, made once per test pass; each installation gets a copy of the file.
inline fs::path updatedDatabase() {
    return quor::test::templates::get(quor::test::templates::kSample9175).database();
}

class AgentInstallation {
public:
    // `folder`: a folder of the temporary one to hold the installation (a name with accents).
    explicit AgentInstallation(bool withEnvioXml = true, const std::string& folder = {})
        : clock_(std::make_shared<TestClock>(makeDateTime(2025, 3, 10, 9, 0, 0))) {
        sample::SampleOptions options;
        options.host = quor::test::testDbHost();
        options.port = quor::test::testDbPort();
        installation_ = sample::createSampleInstallation(root_.path() / folder, options);
        quor::test::copyDatabaseFile(updatedDatabase(), installation_.database);
        {
            auto c = db::Connection::open(installation_.connection);
            if (!withEnvioXml) c->execute("ALTER TABLE PARAMETROS DROP ENVIO_XML");
        }
        setAgentClock(clock_);
    }
    ~AgentInstallation() {
        TInstanciaController::GetInstance().Conexao().Desconectar();
        TExtraController::setEcho({});
        setConfiguracao(nullptr);
        setAgentClock(nullptr);
    }

    const fs::path& dir() const { return installation_.installDir; }
    const fs::path& root() const { return root_.path(); }
    fs::path r2() const { return dir() / "R2"; }
    TestClock& clock() { return *clock_; }
    std::unique_ptr<db::Connection> connect() const {
        return db::Connection::open(installation_.connection);
    }
    const sample::SampleInstallation& installation() const { return installation_; }

    void writeIni(const std::string& ip, const std::string& path, const std::string& port) {
        fs::remove(dir() / "Conexao.ini");
        platform::IniFile ini(dir() / "Conexao.ini");
        ini.write("CONEXAO", "IP_SERVIDOR", ip);
        ini.write("CONEXAO", "RETAGUARDA", path);
        ini.write("CONEXAO", "PORTA", port);
        ini.save();
    }
    // Loads the configuration from the agent's folder into the process-wide slot.
    void loadConfiguration() { setConfiguracao(TConfiguracaoController::PegaConfiguracao(dir())); }
    void createR2() { fs::create_directories(r2()); }

    // The log file's lines for the clock's current month, without CR LF and "-- moment - ".
    std::vector<std::string> logMessages() const {
        std::vector<std::string> messages;
        const auto configuracao = Configuracao();
        std::ifstream in(TExtraController::logFilePath(*configuracao, clock_->now()),
                         std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto cut = line.find(" - ");
            messages.push_back(cut == std::string::npos ? line : line.substr(cut + 3));
        }
        return messages;
    }

private:
    quor::test::TempDir root_;
    sample::SampleInstallation installation_;
    std::shared_ptr<TestClock> clock_;
};

inline std::string readAll(const fs::path& file) {
    return quor::test::slurp(file);
}

inline void writeAll(const fs::path& file, const std::string& content,
                     fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
    std::ofstream(file, std::ios::binary) << content;
    fs::permissions(file, perms | fs::perms::group_read | fs::perms::others_read);
}

}  // namespace quor::agent::test
