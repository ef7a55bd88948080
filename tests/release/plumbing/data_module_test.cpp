// The back-office connection read from Conexao.ini.
#include "plumbing/data_module.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ini_file.h"
#include "release/update_run/update_run_fixture.h"

namespace quor::release::test {
namespace {

using quor::test::Engine;

// Writes one key of the CONEXAO section in the installation's Conexao.ini.
void writeConexao(const Installation& inst, const std::string& key, const std::string& value) {
    platform::IniFile::writeValue(inst.sample.installDir / "Conexao.ini", "CONEXAO", key, value);
}

// The installation folder with a trailing slash, the form both connect calls take.
std::string destino(const Installation& inst) {
    return inst.installDir() + "/";
}

TEST(ConectaRetaguarda, upper_cases_server_and_port_and_keeps_the_path_spelling) {
    Installation inst(9150);
    writeConexao(inst, "IP_SERVIDOR", "localhost");
    RecordingOperator op;
    TFDataModule data;
    EXPECT_TRUE(data.ConectaRetaguarda(destino(inst), op));
    // databaseName is HOST/PORT:path: "localhost" becomes "LOCALHOST", while the database path
    // keeps its spelling.
    EXPECT_EQ(data.databaseName(),
              "LOCALHOST/" + quor::test::testDbPort() + ":" + inst.sample.database.string());
    EXPECT_EQ(data.ConexaoRetaguarda().scalar("select VERSAO_BANCO from PARAMETROS")->asInt(),
              9150);
    EXPECT_TRUE(op.boxes.empty());
}

TEST(ConectaRetaguarda, missing_port_leaves_nothing_between_slash_and_colon) {
    Installation inst(9150);
    writeConexao(inst, "PORTA", "");
    RecordingOperator op;
    TFDataModule data;
    data.ConectaRetaguarda(destino(inst), op);
    // An empty PORTA gives "HOST/:path", e.g. "host/:/data/q.fdb".
    EXPECT_EQ(data.databaseName(), quor::test::testDbHost() + "/:" + inst.sample.database.string());
}

// A setting that cannot work is named as the setting, before the client library turns it into
// a misleading text (a port blamed on the host, an empty path as a file named "").
TEST(ConectaRetaguarda, a_setting_that_cannot_work_is_named) {
    Installation inst(9150);
    const struct {
        const char* key;
        const char* value;
        std::string said;
    } cases[] = {
        {"PORTA", "abc", "Conexao.ini: CONEXAO/PORTA inválida: \"ABC\" (um número de 1 a 65535)"},
        {"PORTA", "-1", "Conexao.ini: CONEXAO/PORTA inválida: \"-1\" (um número de 1 a 65535)"},
        {"PORTA", "1e23", "Conexao.ini: CONEXAO/PORTA inválida: \"1E23\" (um número de 1 a 65535)"},
        {"PORTA", "70000",
         "Conexao.ini: CONEXAO/PORTA inválida: \"70000\" (um número de 1 a 65535)"},
        {"RETAGUARDA", "",
         "Conexao.ini: CONEXAO/RETAGUARDA está vazio (o caminho do banco de dados)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Each case saves the key, breaks it and restores it, so the next case starts from a
        // working file.
        const std::string saved =
            platform::IniFile(inst.sample.installDir / "Conexao.ini").read("CONEXAO", c.key);
        writeConexao(inst, c.key, c.value);
        RecordingOperator op;
        TFDataModule data;
        // Connecting returns false; the reason comes as the DbError of the next ConexaoRetaguarda
        // call, with the value upper-cased, "abc" shown as "ABC".
        EXPECT_FALSE(data.ConectaRetaguarda(destino(inst), op));
        try {
            data.ConexaoRetaguarda();
            ADD_FAILURE() << "connected";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), c.said);
        }
        writeConexao(inst, c.key, saved);
    }
}

TEST(ConectaRetaguarda, missing_conexao_ini_says_so_and_leaves_no_connection) {
    quor::test::TempDir dir;
    RecordingOperator op;
    TFDataModule data;
    // A folder with no Conexao.ini gives one "Erro" box and no connection.
    EXPECT_FALSE(data.ConectaRetaguarda(dir.path().string() + "/", op));
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_EQ(op.boxes[0].text, "Arquivo de configuração do banco não encontrado: Conexao.ini");
    EXPECT_EQ(op.boxes[0].caption, "Erro");
    EXPECT_THROW(data.ConexaoRetaguarda(), db::DbError);
    // The second connection needs no message.
    EXPECT_FALSE(data.ConectaBaseDadosFDAC(dir.path().string() + "/"));
    EXPECT_EQ(op.boxes.size(), 1u);
}

TEST(ConectaRetaguarda, wrong_password_fails_silently_and_the_next_use_says_why) {
    Installation inst(9150);
    const std::string saved = databasePassword();
    setenv("QUOR_DB_PASSWORD", "senha-errada", 1);
    RecordingOperator op;
    TFDataModule data;
    const bool connected = data.ConectaRetaguarda(destino(inst), op);
    // Restored right after connecting, before any check, so later tests get the right password.
    setenv("QUOR_DB_PASSWORD", saved.c_str(), 1);
    EXPECT_FALSE(connected);
    EXPECT_TRUE(op.boxes.empty());
    try {
        data.ConexaoRetaguarda();
        FAIL() << "no connection expected";
    } catch (const db::DbError& e) {
        EXPECT_NE(e.message().find("password"), std::string::npos) << e.message();
        // The message names the password problem without echoing the wrong one.
        EXPECT_EQ(e.message().find("senha-errada"), std::string::npos);
    }
}

TEST(ConectaRetaguarda, second_call_reconnects_with_freshly_read_values) {
    Installation first(9150), second(9160);
    RecordingOperator op;
    TFDataModule data;
    ASSERT_TRUE(data.ConectaRetaguarda(destino(first), op));
    // Pointing RETAGUARDA at the second database; the next call reads the file again, so
    // VERSAO_BANCO gives 9160.
    writeConexao(first, "RETAGUARDA", second.sample.database.string());
    ASSERT_TRUE(data.ConectaRetaguarda(destino(first), op));
    EXPECT_EQ(data.ConexaoRetaguarda().scalar("select VERSAO_BANCO from PARAMETROS")->asInt(),
              9160);
}

TEST(ConectaBaseDadosFDAC, opens_the_database_file_by_its_path) {
    Installation inst(9150, Engine::Embedded);
    TFDataModule data;
    EXPECT_TRUE(data.ConectaBaseDadosFDAC(destino(inst)));
    EXPECT_EQ(data.FDConnection1().scalar("select VERSAO_BANCO from PARAMETROS")->asInt(), 9150);
}

}  // namespace
}  // namespace quor::release::test

namespace quor::release::test {
namespace {

TEST(ConectaBaseDadosFDAC, reaches_a_database_the_server_holds_open) {
    Installation inst(9150, Engine::Server);
    RecordingOperator op;
    TFDataModule data;
    // The query keeps the server's connection in use, so the file-path connection below must open
    // a database the server already holds open.
    ASSERT_TRUE(data.ConectaRetaguarda(destino(inst), op));
    data.ConexaoRetaguarda().scalar("select 1 from RDB$DATABASE");
    EXPECT_TRUE(data.ConectaBaseDadosFDAC(destino(inst)));
}

}  // namespace
}  // namespace quor::release::test
