/*
 * Checks how TConfiguracaoController::PegaConfiguracao turns an agent folder's Conexao.ini into
 * settings. It covers the server rule that picks the database folder and the backup connection
 * string, empty settings when the file is absent, and a logged AgentError when it cannot be read.
 * It also covers the COFREX section's backup time limit and weekly restore day. Each test writes
 * its own Conexao.ini into a fresh TempDir through platform::IniFile and inspects the returned
 * object; an R2 folder, where created, receives the agent's log, so its contents show whether a
 * warning was written.
 */
#include "config/configuracao.h"

#include <gtest/gtest.h>

#include <fstream>

#include "config/extra_controller.h"
#include "platform/ini_file.h"
#include "support/temp_dir.h"
#include "support/text_file.h"

namespace quor::agent {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
    return quor::test::slurp(file);
}

// One server setup: the three CONEXAO values written, and what PegaConfiguracao must derive from
// them; `name` becomes the instantiated test's suffix.
struct IniCase {
    const char* name;
    const char* ip;
    const char* retaguarda;
    const char* porta;
    bool onAgentFolder;         // FCaminhoServidor is the agent's own folder
    const char* expectedShare;  // otherwise this share path
    const char* expectedIp;
    const char* backupDatabase;  // %s = the agent's folder
};

class ConfiguracaoTest : public ::testing::TestWithParam<IniCase> {};

// In every case the log name, the executable folder and the local server folder are fixed, and the
// path base stays as written; only the server IP, the server folder and the backup string vary.
TEST_P(ConfiguracaoTest, database_folder_follows_the_server_rule) {
    const auto& c = GetParam();
    quor::test::TempDir agent;
    platform::IniFile ini(agent / "Conexao.ini");
    ini.write("CONEXAO", "IP_SERVIDOR", c.ip);
    ini.write("CONEXAO", "RETAGUARDA", c.retaguarda);
    ini.write("CONEXAO", "PORTA", c.porta);
    ini.save();

    const auto vo = TConfiguracaoController::PegaConfiguracao(agent.path());
    // The expected folders end in a slash, so a temporary folder /tmp/x is expected as "/tmp/x/".
    const std::string agentDir = agent.path().string() + "/";
    EXPECT_EQ(vo->FPathExecutavel, agentDir);
    EXPECT_EQ(vo->FCaminhoServidorLocal, agentDir);
    EXPECT_EQ(vo->FNomeArquivoLog, "BackupRetagurda");
    EXPECT_EQ(vo->FServidorIP, c.expectedIp);
    EXPECT_EQ(vo->FServidorPathBase, c.retaguarda);
    EXPECT_EQ(vo->FCaminhoServidor, c.onAgentFolder ? agentDir : std::string(c.expectedShare));
    std::string expectedDatabase = c.backupDatabase;
    if (auto at = expectedDatabase.find("%s"); at != std::string::npos)
        expectedDatabase.replace(at, 2, agentDir);
    EXPECT_EQ(backupDatabaseString(*vo), expectedDatabase);
}

// Loopback or an empty IP puts the database in the agent's folder; with neither IP nor port the
// string is the bare path. A host name or address is uppercased, and the RETAGUARDA path without
// its drive becomes a share on it: "servidor" with C:\TAVIK\QUOR\QUOR.FDB gives
// \\SERVIDOR\TAVIK\QUOR\.
INSTANTIATE_TEST_SUITE_P(
    Servers, ConfiguracaoTest,
    ::testing::Values(IniCase{"loopback", "127.0.0.1", "C:\\TAVIK\\QUOR\\QUOR.FDB", "3050", true,
                              "", "127.0.0.1", "127.0.0.1/3050:%sQUOR.FDB"},
                      IniCase{"server_name_is_remote", "servidor", "C:\\TAVIK\\QUOR\\QUOR.FDB",
                              "3050", false, "\\\\SERVIDOR\\TAVIK\\QUOR\\", "SERVIDOR",
                              "SERVIDOR/3050:\\\\SERVIDOR\\TAVIK\\QUOR\\QUOR.FDB"},
                      IniCase{"address_is_remote", "192.168.0.10", "C:\\TAVIK\\QUOR\\QUOR.FDB",
                              "3050", false, "\\\\192.168.0.10\\TAVIK\\QUOR\\", "192.168.0.10",
                              "192.168.0.10/3050:\\\\192.168.0.10\\TAVIK\\QUOR\\QUOR.FDB"},
                      IniCase{"linux_path_keeps_its_spelling", "127.0.0.1", "/srv/loja/Quor.fdb",
                              "3051", true, "", "127.0.0.1", "127.0.0.1/3051:%sQuor.fdb"},
                      IniCase{"no_server_is_this_machine_embedded", "", "/srv/loja/Quor.fdb", "",
                              true, "", "", "%sQuor.fdb"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without Conexao.ini nothing is raised; every server field and the connection string stay empty.
TEST(Configuracao, missing_ini_gives_empty_settings) {
    quor::test::TempDir agent;
    const auto vo = TConfiguracaoController::PegaConfiguracao(agent.path());
    EXPECT_EQ(vo->FServidorIP, "");
    EXPECT_EQ(vo->FServidorPathBase, "");
    EXPECT_EQ(vo->FServidorPorta, "");
    EXPECT_EQ(connectionDatabaseString(*vo), "");
}

// A directory named Conexao.ini makes the read fail, and the message must still reach a file in R2
// although no configuration is loaded yet.
TEST(Configuracao, unreadable_ini_logs_and_raises) {
    quor::test::TempDir agent;
    fs::create_directories(agent / "R2");
    fs::create_directories(agent / "Conexao.ini");  // exists but cannot be read as a file
    try {
        TConfiguracaoController::PegaConfiguracao(agent.path());
        FAIL() << "expected AgentError";
    } catch (const AgentError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with(
            "Ocorreu um erro ao tentar ler as configurações!\r\n"));
    }
    // Nothing is loaded yet, and still the reason reaches the agent's log.
    bool logged = false;
    // The log file's name is not fixed by this test, so every file in R2 is searched for the ERRO
    // line.
    for (const auto& entry : fs::directory_iterator(agent / "R2"))
        logged |= readAll(entry.path())
                      .find(
                          " - ERRO: Ocorreu um erro ao tentar ler as "
                          "configurações!\r\n") != std::string::npos;
    EXPECT_TRUE(logged);
}

// One LIMITE_BACKUP_MINUTOS value, the limit expected from it and whether a warning is expected in
// R2.
struct LimitCase {
    const char* value;  // COFREX/LIMITE_BACKUP_MINUTOS; nullptr = absent
    std::chrono::milliseconds expected;
    bool logged;
};

TEST(Configuracao, backup_time_limit_comes_from_the_agents_own_section) {
    using std::chrono::hours;
    using std::chrono::minutes;
    // Only plain digits from 1 to 14400 are taken as minutes, and 14400 gives 240 hours. Zero, a
    // sign, a unit, a decimal, an empty value, 14401 or an overflowing number fall back to the
    // 8-hour default with a warning. An absent key takes the default silently.
    for (const auto& c : std::vector<LimitCase>{{nullptr, hours(8), false},
                                                {"90", minutes(90), false},
                                                {"1440", hours(24), false},
                                                {"0", hours(8), true},
                                                {"-5", hours(8), true},
                                                {"2h", hours(8), true},
                                                {"99999999", hours(8), true},
                                                {"", hours(8), true},
                                                {"+5", hours(8), true},
                                                {"5.0", hours(8), true},
                                                {"14401", hours(8), true},
                                                {"14400", hours(240), false}}) {
        // A fresh folder for each value, so R2 holds only what this value logged.
        quor::test::TempDir agent;
        fs::create_directories(agent / "R2");
        platform::IniFile ini(agent / "Conexao.ini");
        ini.write("CONEXAO", "IP_SERVIDOR", "127.0.0.1");
        if (c.value) ini.write("COFREX", "LIMITE_BACKUP_MINUTOS", c.value);
        ini.save();
        const auto vo = TConfiguracaoController::PegaConfiguracao(agent.path());
        const std::string label = c.value ? c.value : "(absent)";
        EXPECT_EQ(vo->FLimiteBackup, c.expected) << label;
        // A non-empty R2 means a warning was written for this value.
        EXPECT_EQ(!fs::is_empty(agent / "R2"), c.logged) << label;
        if (c.logged)  // the message says what it takes
            for (const auto& log : fs::directory_iterator(agent / "R2"))
                EXPECT_NE(quor::test::slurp(log.path()).find("(minutos, de 1 a 14400)"),
                          std::string::npos)
                    << label;
    }
}

// The cases shown give 0 for "dom" and 6 for "sab"; a full name such as "quarta", like an absent
// key, leaves the test restore off.
TEST(Configuracao, weekly_test_restore_is_off_unless_a_weekday_is_named) {
    struct Case {
        const char* value;  // nullptr = absent
        std::optional<unsigned> day;
    };
    for (const auto& c : std::vector<Case>{
             {nullptr, std::nullopt}, {"dom", 0u}, {"sab", 6u}, {"quarta", std::nullopt}}) {
        quor::test::TempDir agent;
        platform::IniFile ini(agent / "Conexao.ini");
        ini.write("CONEXAO", "IP_SERVIDOR", "127.0.0.1");
        if (c.value) ini.write("COFREX", "TESTE_RESTAURACAO_SEMANAL", c.value);
        ini.save();
        EXPECT_EQ(TConfiguracaoController::PegaConfiguracao(agent.path())->FDiaTesteRestauracao,
                  c.day)
            << (c.value ? c.value : "(absent)");
    }
}

}  // namespace
}  // namespace quor::agent
