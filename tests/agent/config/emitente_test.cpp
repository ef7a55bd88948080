/*
 * Checks TEmitenteController::Find against a real sample installation's database. It covers
 * reading the issuer with accented text and its own state, an empty record when EMITENTE has no
 * row, and a logged AgentError when the server cannot be reached. Each test builds an
 * AgentInstallation, changes rows through a direct connection and loads the configuration before
 * calling Find.
 */
#include "config/emitente.h"

#include <gtest/gtest.h>

#include "agent/agent_fixture.h"
#include "support/tcp_proxy.h"

namespace quor::agent {
namespace {

using test::AgentInstallation;

// The city is inserted with UF "XX", so an expected "GO" can only come from the issuer's own
// column; the 2020-02-29 date checks that a leap day survives the read.
TEST(Emitente, reads_the_issuer_over_utf8_with_accents_and_its_own_uf) {
    AgentInstallation agent;
    {
        auto c = agent.connect();  // WIN1252, as the suite writes
        c->execute(
            "INSERT INTO CIDADES (ID, CIDADE, UF, CODIGO) VALUES (1, 'GOIÂNIA', 'XX', "
            "5208707)");
        c->execute(
            "UPDATE EMITENTE SET TELEFONE = '6232223333', DATA_INSC_JUNTA_COMERCIAL = "
            "'2020-02-29', RESPONSAVEL = 'JOSÉ', INSC_MUNICIPAL = '998'");
    }
    agent.loadConfiguration();
    const auto e = TEmitenteController::Find();

    EXPECT_EQ(e->FFantasia, "MERCADO SÃO JOÃO");
    EXPECT_EQ(e->FRazSocial, "COMÉRCIO DE ALIMENTOS SÃO JOÃO LTDA");
    EXPECT_EQ(e->FMunicipio, "GOIÂNIA");
    EXPECT_EQ(e->FResponsavel, "JOSÉ");
    EXPECT_EQ(e->FCnpj, "12345678000195");
    EXPECT_EQ(e->FUf, "GO");  // the issuer's column, not the city's
    EXPECT_EQ(e->FId, 1);
    EXPECT_EQ(e->FCrt, 1);
    EXPECT_EQ(e->FCodigoMunicipio, 5208707);
    EXPECT_EQ(e->FInscMunicipal, "998");
    EXPECT_EQ(e->FTelefone, "6232223333");
    EXPECT_EQ(e->FCelular, e->FTelefone);
    ASSERT_TRUE(e->FJuscebIncDt.has_value());
    EXPECT_EQ(dateOf(*e->FJuscebIncDt), LocalDate(std::chrono::year(2020) / 2 / 29));
    EXPECT_EQ(e->FPathLogo, "");
}

// With no issuer row, Find returns a record of empty strings, zero numbers and no date instead of
// raising.
TEST(Emitente, empty_table_gives_an_empty_record) {
    AgentInstallation agent;
    agent.connect()->execute("DELETE FROM EMITENTE");
    agent.loadConfiguration();
    const auto e = TEmitenteController::Find();
    EXPECT_EQ(e->FFantasia, "");
    EXPECT_EQ(e->FCnpj, "");
    EXPECT_EQ(e->FId, 0);
    EXPECT_EQ(e->FCrt, 0);
    EXPECT_FALSE(e->FJuscebIncDt.has_value());
}

// The proxy lets the connection be configured and the configuration loaded; cut() then drops the
// connection, so the failure reaches Find itself, and its ERRO entry is the log's first line.
TEST(Emitente, unreachable_server_logs_the_error_and_raises) {
    AgentInstallation agent;
    quor::test::TcpProxy proxy(quor::test::testDbHost(), std::stoi(quor::test::testDbPort()));
    agent.writeIni("127.0.0.1", agent.installation().database.string(),
                   std::to_string(proxy.port()));
    agent.createR2();
    agent.loadConfiguration();
    proxy.cut();

    EXPECT_THROW(TEmitenteController::Find(), AgentError);
    const auto log = agent.logMessages();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "ERRO: Erro ao consultar Emitente!");
}

}  // namespace
}  // namespace quor::agent
