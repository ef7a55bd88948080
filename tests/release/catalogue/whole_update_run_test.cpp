// Headless updates of sample installations to the release build: each reaches its end text, and
// the database of a run from 9100 holds the whole structure that every catalogue step group's data
// model promises, compared in one piece.
#include <gtest/gtest.h>

#include "expected_parts.h"
#include "release/update_run/update_run_fixture.h"
#include "update_run/update_run.h"

namespace quor::test {
namespace {

// Runs the whole update headless, without the database copy; returns its run log.
std::vector<std::string> atualiza(const release::test::Installation& installation) {
    release::test::RecordingOperator op;
    release::TFDataModule data;
    release::UpdateRun run(data, op);
    run.settings.caminhoAtualizacao = installation.installDir();
    run.settings.pastaRelease = installation.releaseDir();
    run.settings.pegaPathDesktop = [] { return std::string(); };
    run.settings.opcoes.cbxExecutarBackup = false;
    EXPECT_TRUE(run.IniciaIntalacao());
    EXPECT_TRUE(op.boxes.empty());
    return op.lines;
}

bool contem(const std::vector<std::string>& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

TEST(WholeUpdateRun, from_9100_in_go_ends_with_the_structure_of_every_catalogue_part) {
    release::test::Installation installation(9100);
    const auto log = atualiza(installation);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "ATUALIZAÇÃO CONCLUÍDA >>>>>>>>>>> ...");
    EXPECT_EQ(installation.storedBuild(), release::kBuildRelease);

    std::vector<ExpectedPart> parts;
    for (const auto& p : registeredParts()) parts.push_back(p.expected());
    ExpectedPart whole = mergeParts(parts);
    // The pre-sale apportionment procedure, which step 9135 creates on the second connection.
    whole.procedures.push_back("SP_RATEIO_PRVD");
    auto c = installation.connect();
    EXPECT_EQ(partDifferences(*c, whole), std::vector<std::string>{});
}

TEST(WholeUpdateRun, from_9150_in_sp_ends_with_the_last_steps_objects_and_no_product_rate_change) {
    release::test::Installation installation(9150);
    installation.connect()->execute("UPDATE EMITENTE SET UF = 'SP'");
    // A database at 9150 has the columns step 9135 added, which the sample's base schema lacks:
    // without them step 9163 cannot index them and the update says so after its end text.
    installation.connect()->execute(
        "ALTER TABLE NFCE ADD IMPORTACAO_ID INTEGER, ADD IMPORTACAO_ORIGEM VARCHAR(30)");
    installation.connect()->execute("ALTER TABLE DAV ADD MODO VARCHAR(20)");
    const auto log = atualiza(installation);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "ATUALIZAÇÃO CONCLUÍDA >>>>>>>>>>> ...");
    EXPECT_EQ(installation.storedBuild(), release::kBuildRelease);
    for (const char* line : {"Release 9175 1/ update PRODUTOS set ICMS RN => 20  ...",
                             "Release 9175 2/ update PRODUTOS set ICMS PI => 22.5  ...",
                             "Release 9175 3/ update PRODUTOS set ICMS MA => 23  ..."})
        EXPECT_FALSE(contem(log, line)) << line;
    EXPECT_TRUE(
        contem(log, "Release 9175 4/Update tributacao na interestadual -  novas aliquotas ..."));
    EXPECT_TRUE(contem(log, "36/ ALTER TABLE PARAMETROS ADD ENVIO_XML VARCHAR( 6)"));

    auto c = installation.connect();
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM TRIBUTACAO_INTER_FCP")->asInt(), 5);
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM CRED_PRES_IBSCBS")->asInt(), 13);
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM FRENTE_FORMAS_PAGAMENTO")->asInt(), 22);
    // The front-end tables of 9172 with the columns 9173 and 9175 add to them.
    const auto expected = mergeParts({expectedStep9172(), expectedSteps9173a9175()});
    std::vector<ExpectedColumn> frente;
    for (const auto& col : expected.tables)
        if (col.table.rfind("FRENTE", 0) == 0) frente.push_back(col);
    EXPECT_EQ(columnDifferences(*c, frente), std::vector<std::string>{});
}

}  // namespace
}  // namespace quor::test
