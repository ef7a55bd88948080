// The NFC-e apportionment procedure that step 9162 installs: its spreading of a sale's header
// discount and surcharge over the items, and the ICMS and FCP it recomputes on each item's base.
#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "schema_expectations.h"

namespace quor::test {
namespace {

// One item of a sale: its value parts and tax rates.
struct Item {
    // valorTotal is the item's value, desconto and acrescimo are its own discount and surcharge,
    // and the rates are percentages; cancelado "S" marks a cancelled item.
    double valorTotal;
    double desconto = 0;
    double acrescimo = 0;
    const char* cancelado = "N";
    double taxaIcms = 0;
    double redBaseIcms = 0;
    double taxaFcp = 0;
};
// The rates and amounts are passed to the procedure as strings; expected holds one space-separated
// line per item.
struct RateioCase {
    const char* name;
    std::vector<Item> items;
    const char* taxaDesconto;
    const char* taxaAcrescimo;
    const char* desconto;
    const char* acrescimo;
    // Per item, in insertion order: TOTAL_ITEM DESCONTO_RATEIO ACRESCIMO_RATEIO BASE_ICMS ICMS
    // FCP_BASE FCP_VALOR.
    std::vector<std::string> expected;
};

class RateioNfce : public CatalogueFixture {
protected:
    // ASSERT_TRUE stops the test if step 9162 did not leave the procedure in place.
    void SetUp() override {
        release::CriaEstruturaTabelas9162(ctx);
        ASSERT_TRUE(procedureExists(db(), "SP_RATEIO_NFCE"));
    }
};

// In the 10.01 case this item takes a 6.01 discount, so its total is 53.99 and its base 53.99 ×
// 0.9 = 48.59. Then ICMS is 48.59 × 0.18 = 8.7462 → 8.74 and FCP is 48.59 × 0.02 = 0.9718 → 0.97,
// as the expected lines show.
const Item kTributado{60, 0, 0, "N", 18, 10, 2};  // ICMS 18 %, base reduced 10 %, FCP 2 %

TEST_F(RateioNfce, spreads_header_discount_and_surcharge_and_recomputes_the_taxes) {
    // Shares are the rate times the item: 10% of 60 and 40 gives 6.00 and 4.00. The surcharge case
    // shows cents are cut off, not rounded: 66 × 0.9 = 59.40, 59.40 × 0.02 = 1.188 → 1.18. With
    // equal items the first one inserted gives the excess back. In the own-amounts case the shares
    // come from 100 − 10 + 5 = 95: 9.50 and 4.75.
    const RateioCase cases[] = {
        {"discount 10.00 at 10% over 60.00 and 40.00: no remainder",
         {{60}, {40}},
         "10",
         "0",
         "10.00",
         "0",
         {"54.00 6.00 0.00 0.00 0.00 0.00 0.00", "36.00 4.00 0.00 0.00 0.00 0.00 0.00"}},
        {"discount 10.01: the 60.00 item takes the missing cent",
         {{60}, {40}},
         "10",
         "0",
         "10.01",
         "0",
         {"53.99 6.01 0.00 0.00 0.00 0.00 0.00", "36.00 4.00 0.00 0.00 0.00 0.00 0.00"}},
        {"taxes on the discounted base, recomputed for the item that takes the remainder",
         {kTributado, {40, 0, 0, "N", 12}},
         "10",
         "0",
         "10.01",
         "0",
         {"53.99 6.01 0.00 48.59 8.74 48.59 0.97", "36.00 4.00 0.00 36.00 4.32 0.00 0.00"}},
        {"the 0.01 minimum overshoots: the largest item gives the excess back",
         {{1}, {1}, {1}},
         "1",
         "0",
         "0.02",
         "0",
         {"1.00 0.00 0.00 0.00 0.00 0.00 0.00", "0.99 0.01 0.00 0.00 0.00 0.00 0.00",
          "0.99 0.01 0.00 0.00 0.00 0.00 0.00"}},
        {"a share that truncates to 0.00 becomes 0.01",
         {{0.5}},
         "1",
         "0",
         "0.01",
         "0",
         {"0.49 0.01 0.00 0.00 0.00 0.00 0.00"}},
        {"a cancelled item is untouched",
         {{60}, {40, 0, 0, "S", 18}},
         "10",
         "0",
         "10.00",
         "0",
         {"50.00 10.00 0.00 0.00 0.00 0.00 0.00", "0.00 0.00 0.00 0.00 0.00 0.00 0.00"}},
        {"surcharge 10.00 at 10%: taxes on the raised base",
         {kTributado, {40}},
         "0",
         "10",
         "0",
         "10.00",
         {"66.00 0.00 6.00 59.40 10.69 59.40 1.18", "44.00 0.00 4.00 0.00 0.00 0.00 0.00"}},
        {"surcharge 10.01: the largest item takes the cent and its taxes follow",
         {kTributado, {40}},
         "0",
         "10",
         "0",
         "10.01",
         {"66.01 0.00 6.01 59.41 10.69 59.41 1.18", "44.00 0.00 4.00 0.00 0.00 0.00 0.00"}},
        {"surcharge overshoot given back by the largest item",
         {{1}, {1}, {1}},
         "0",
         "1",
         "0",
         "0.02",
         {"1.00 0.00 0.00 0.00 0.00 0.00 0.00", "1.01 0.00 0.01 0.00 0.00 0.00 0.00",
          "1.01 0.00 0.01 0.00 0.00 0.00 0.00"}},
        {"discount then surcharge on the item's own discount and surcharge",
         {{100, 10, 5, "N", 10}, {50}},
         "10",
         "5",
         "14.50",
         "7.25",
         {"90.25 9.50 4.75 99.75 9.97 0.00 0.00", "47.50 5.00 2.50 0.00 0.00 0.00 0.00"}},
        {"both amounts 0 change nothing",
         {{60}, {40}},
         "10",
         "10",
         "0",
         "0",
         {"0.00 0.00 0.00 0.00 0.00 0.00 0.00", "0.00 0.00 0.00 0.00 0.00 0.00 0.00"}},
    };
    // Each case uses a new sale number, so the procedure touches only that case's items even
    // though every case shares the same table.
    int venda = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++venda;
        std::vector<int64_t> ids;
        for (const auto& item : c.items) {
            // The test gives explicit IDs, so it takes the next one as MAX + 1, which keeps rising
            // across cases.
            const int64_t id =
                db().scalar("SELECT COALESCE(MAX(ID), 0) + 1 FROM NFCE_ITENS")->asInt();
            db().execute(
                "INSERT INTO NFCE_ITENS (ID, ID_NFCE, VALOR_TOTAL, DESCONTO, ACRESCIMO, "
                "CANCELADO, TAXA_ICMS, RED_BASE_ICMS, FCP_TAXA) VALUES (:ID, :VENDA, :VALOR, "
                ":DESCONTO, :ACRESCIMO, :CANCELADO, :ICMS, :RED, :FCP)",
                {{"ID", static_cast<long long>(id)},
                 {"VENDA", venda},
                 {"VALOR", item.valorTotal},
                 {"DESCONTO", item.desconto},
                 {"ACRESCIMO", item.acrescimo},
                 {"CANCELADO", item.cancelado},
                 {"ICMS", item.taxaIcms},
                 {"RED", item.redBaseIcms},
                 {"FCP", item.taxaFcp}});
            ids.push_back(id);
        }
        db().execute("EXECUTE PROCEDURE SP_RATEIO_NFCE(:VENDA, :TD, :TA, :D, :A)",
                     {{"VENDA", venda},
                      {"TD", c.taxaDesconto},
                      {"TA", c.taxaAcrescimo},
                      {"D", c.desconto},
                      {"A", c.acrescimo}});
        std::vector<std::string> got;
        // Items are read back by ID in insertion order, with the database formatting each value,
        // so the strings can be compared with expected as they are.
        for (const auto id : ids)
            got.push_back(
                db().scalar("SELECT TOTAL_ITEM || ' ' || DESCONTO_RATEIO || ' ' || "
                            "ACRESCIMO_RATEIO || ' ' || BASE_ICMS || ' ' || ICMS || ' ' || "
                            "FCP_BASE || ' ' || FCP_VALOR FROM NFCE_ITENS WHERE ID = :ID",
                            {{"ID", static_cast<long long>(id)}})
                    ->asString());
        EXPECT_EQ(got, c.expected);
    }
}

}  // namespace
}  // namespace quor::test
