// The apportionment procedure, on a database that the gates brought to build 9135 (whose step
// creates the pre-sale tables and the procedure): created over the second connection by its
// step, and its spreading of a pre-sale's header discount and surcharge over the items.
#include <gmock/gmock.h>

#include <filesystem>

#include "catalogue/catalogue.h"
#include "steps_9115_9134_fixture.h"

namespace quor::test {
namespace {

using ::testing::IsEmpty;

// Step 9135 created the procedure on the way; each test starts without it.
class ProcedureStep : public StepsFixture {
protected:
    // Connects through Conexao.ini, reaches build 9135, opens the second connection, and then
    // drops the procedure that 9135 created so each test starts without it. takeLines discards the
    // setup's log lines, so the tests' IsEmpty checks see only their own.
    ProcedureStep() : StepsFixture(templates::kConnected9134) {
        reconnectThroughConexaoIni();
        bringToBuild(9135);
        data.ConectaBancoFDB("");
        db().execute("DROP PROCEDURE SP_RATEIO_PRVD");
        takeLines();
    }
};

// Runs the step twice. The first run must create the procedure and leave the second connection
// connected; the second must succeed over the existing procedure and leave the same parameter
// list.
TEST_F(ProcedureStep, creates_the_procedure_over_the_second_connection_and_replaces_it_again) {
    // The second connection opens RETAGUARDA as it stands; here it names the test database on
    // the server, so the step reaches the same database as the fixture.
    release::CriaProcedureRumTimeRateioPrevenda(ctx);
    EXPECT_TRUE(procedureExists(db(), "SP_RATEIO_PRVD"));
    EXPECT_TRUE(data.fdConnection1Conectada());

    release::CriaProcedureRumTimeRateioPrevenda(ctx);  // CREATE OR ALTER: no failure, same text
    EXPECT_TRUE(procedureExists(db(), "SP_RATEIO_PRVD"));
    // Ordering by parameter type before number lists the input parameters ahead of any output,
    // each in declaration order. The five expected names are the inputs, matching the five
    // arguments the Rateio tests pass.
    const auto params = db().query(
        "SELECT TRIM(RDB$PARAMETER_NAME) FROM RDB$PROCEDURE_PARAMETERS "
        "WHERE RDB$PROCEDURE_NAME = 'SP_RATEIO_PRVD' ORDER BY RDB$PARAMETER_TYPE, "
        "RDB$PARAMETER_NUMBER");
    std::vector<std::string> names;
    for (const auto& r : params) names.push_back(r[0].asString());
    EXPECT_EQ(names, (std::vector<std::string>{"IN_ID_VENDA", "IN_TAXA_RATEIO_DESCONTO",
                                               "IN_TAXA_RATEIO_ACRESCIMO", "IN_DESCONTO",
                                               "IN_ACRESCIMO"}));
    // The step writes nothing to the run log when it succeeds.
    EXPECT_THAT(takeLines(), IsEmpty());
}

// Covers no file, a file with an empty RETAGUARDA, and a file naming a database that does not
// exist. In all three the step must neither throw nor create the procedure, which the fixture
// dropped beforehand.
TEST_F(ProcedureStep, without_a_second_connection_creates_nothing_and_does_not_raise) {
    struct Case {
        const char* name;
        bool writeIni;
        std::string retaguarda;
    };
    const Case cases[] = {
        {"no Conexao.ini", false, ""},
        {"empty RETAGUARDA", true, ""},
        {"missing database", true, (installDir / "NAOEXISTE.FDB").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with the file removed so one written by the previous case cannot carry
        // over; std::filesystem::remove simply returns false when the file is absent.
        std::filesystem::remove(installDir / "Conexao.ini");
        if (c.writeIni) writeConexaoIni("", "", c.retaguarda);
        EXPECT_NO_THROW(release::CriaProcedureRumTimeRateioPrevenda(ctx));
        EXPECT_FALSE(procedureExists(db(), "SP_RATEIO_PRVD"));
    }
}

// One item of a pre-sale: its value parts and what the procedure leaves in it.
struct Item {
    // The only field without a default, so every item must give its value; cancelado "S" marks the
    // item cancelled, as the cancelled-item case uses it.
    double valorTotal;
    double desconto = 0;
    double acrescimo = 0;
    const char* cancelado = "N";
};
// Each value is the two-decimal text that centavos returns, e.g. "54.00".
struct Expected {
    std::string totalItem;
    std::string descontoRateio;
    std::string acrescimoRateio;
};
// Rates and amounts are given as text and bound to the procedure's parameters as given.
struct RateioCase {
    const char* name;
    std::vector<Item> items;
    const char* taxaDesconto;
    const char* taxaAcrescimo;
    const char* desconto;
    const char* acrescimo;
    std::vector<Expected> expected;  // per item, in insertion order
};

class Rateio : public StepsFixture {
protected:
    Rateio() : StepsFixture(templates::kConnected9134) {}
    // Setup lives in SetUp rather than the constructor so the ASSERT_TRUE can stop the test when
    // the procedure is missing. Unlike ProcedureStep, this fixture keeps the procedure that 9135
    // created.
    void SetUp() override {
        reconnectThroughConexaoIni();
        bringToBuild(9135);
        ASSERT_TRUE(procedureExists(db(), "SP_RATEIO_PRVD"));
    }
    // The item columns are DECIMAL(18,6); the procedure works in cents.
    std::vector<std::string> centavos(int64_t id) {
        // [0] takes the single row with that ID; the casts turn the six-decimal columns into
        // two-decimal text such as "54.00".
        const auto r = db().query(
            "SELECT CAST(TOTAL_ITEM AS NUMERIC(18,2)), CAST(DESCONTO_RATEIO AS NUMERIC(18,2)), "
            "CAST(ACRESCIMO_RATEIO AS NUMERIC(18,2)) FROM PRVD_ITENS WHERE ID = :ID",
            {{"ID", static_cast<long long>(id)}})[0];
        return {r[0].asString(), r[1].asString(), r[2].asString()};
    }
};

TEST_F(Rateio, spreads_header_discount_and_surcharge_over_active_items) {
    // The cases expect the header amount to be split by rate over the active items, with leftover
    // cents going to one item. In case one, 10% of 60.00 and 40.00 gives 6.00 and 4.00. In case
    // two, 33.33% of 1.00 is 0.33 per item, 0.99 in all, so the first item takes 0.34 and totals
    // 0.66. The last case uses each item's value minus its own discount plus its own surcharge:
    // 100 − 10 + 5 = 95, so 9.50 off and 4.75 on give 90.25.
    const RateioCase cases[] = {
        {"discount 10.00 at 10% over 60.00 and 40.00: no remainder",
         {{60}, {40}},
         "10",
         "0",
         "10.00",
         "0",
         {{"54.00", "6.00", "0.00"}, {"36.00", "4.00", "0.00"}}},
        {"discount 1.00 at 33.33% over three items of 1.00: the first takes the cent",
         {{1}, {1}, {1}},
         "33.33",
         "0",
         "1.00",
         "0",
         {{"0.66", "0.34", "0.00"}, {"0.67", "0.33", "0.00"}, {"0.67", "0.33", "0.00"}}},
        {"the largest item takes the remainder, not the first",
         {{1}, {2}, {1}},
         "33.33",
         "0",
         "1.33",
         "0",
         {{"0.67", "0.33", "0.00"}, {"1.33", "0.67", "0.00"}, {"0.67", "0.33", "0.00"}}},
        {"the 0.01 minimum overshoots the header: the remainder item gives the excess back",
         {{1}, {1}, {1}},
         "1",
         "0",
         "0.02",
         "0",
         {{"1.00", "0.00", "0.00"}, {"0.99", "0.01", "0.00"}, {"0.99", "0.01", "0.00"}}},
        {"a cancelled item is untouched",
         {{60}, {40, 0, 0, "S"}},
         "10",
         "0",
         "10.00",
         "0",
         {{"50.00", "10.00", "0.00"}, {"0.00", "0.00", "0.00"}}},
        {"both amounts 0 change nothing",
         {{60}, {40}},
         "10",
         "10",
         "0",
         "0",
         {{"0.00", "0.00", "0.00"}, {"0.00", "0.00", "0.00"}}},
        {"surcharge 10.00 at 10% over 60.00 and 40.00",
         {{60}, {40}},
         "0",
         "10",
         "0",
         "10.00",
         {{"66.00", "0.00", "6.00"}, {"44.00", "0.00", "4.00"}}},
        {"surcharge 1.00 at 33.33%: the first takes the cent on top of its share",
         {{1}, {1}, {1}},
         "0",
         "33.33",
         "0",
         "1.00",
         {{"1.34", "0.00", "0.34"}, {"1.33", "0.00", "0.33"}, {"1.33", "0.00", "0.33"}}},
        {"discount then surcharge on the item's own discount and surcharge",
         {{100, 10, 5}, {50}},
         "10",
         "5",
         "14.50",
         "7.25",
         {{"90.25", "9.50", "4.75"}, {"47.50", "5.00", "2.50"}}},
    };
    // Each case gets its own pre-sale number 1, 2, … in the same table, so the procedure for one
    // case never touches an earlier case's rows.
    int venda = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++venda;
        std::vector<int64_t> ids;
        for (const auto& item : c.items) {
            // Earlier cases' rows stay in PRVD_ITENS, so each new ID is one past the current
            // maximum; COALESCE gives 1 on the empty table.
            const int64_t id =
                db().scalar("SELECT COALESCE(MAX(ID), 0) + 1 FROM PRVD_ITENS")->asInt();
            db().execute(
                "INSERT INTO PRVD_ITENS (ID, ID_PRODUTO, ID_PRVD, CFOP, VALOR_TOTAL, DESCONTO, "
                "ACRESCIMO, CANCELADO) VALUES (:ID, 1, :VENDA, 5102, :VALOR, :DESCONTO, "
                ":ACRESCIMO, :CANCELADO)",
                {{"ID", static_cast<long long>(id)},
                 {"VENDA", venda},
                 {"VALOR", item.valorTotal},
                 {"DESCONTO", item.desconto},
                 {"ACRESCIMO", item.acrescimo},
                 {"CANCELADO", item.cancelado}});
            ids.push_back(id);
        }
        // Results are read back from the item rows by ID below.
        db().execute("EXECUTE PROCEDURE SP_RATEIO_PRVD(:VENDA, :TD, :TA, :D, :A)",
                     {{"VENDA", venda},
                      {"TD", c.taxaDesconto},
                      {"TA", c.taxaAcrescimo},
                      {"D", c.desconto},
                      {"A", c.acrescimo}});
        // Expected entries are matched to items by insertion position, so each case needs one
        // entry per item.
        for (size_t i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(centavos(ids[i]), (std::vector<std::string>{c.expected[i].totalItem,
                                                                  c.expected[i].descontoRateio,
                                                                  c.expected[i].acrescimoRateio}));
        }
    }
}

// The only item is cancelled, so even with nonzero rates and amounts all three columns must stay
// at zero.
TEST_F(Rateio, pre_sale_without_active_items_updates_no_row) {
    db().execute(
        "INSERT INTO PRVD_ITENS (ID, ID_PRODUTO, ID_PRVD, CFOP, VALOR_TOTAL, CANCELADO) VALUES "
        "(1, 1, 7, 5102, 10, 'S')");
    db().execute("EXECUTE PROCEDURE SP_RATEIO_PRVD(7, 10, 10, 5, 5)");
    EXPECT_EQ(centavos(1), (std::vector<std::string>{"0.00", "0.00", "0.00"}));
}

}  // namespace
}  // namespace quor::test
