// What the triggers of the named structure steps do to rows: key triggers fill a missing ID,
// the delete triggers of ENCARTE and MDFE remove exactly their listed detail rows.
#include <gmock/gmock.h>

#include "catalogue/catalogue.h"
#include "schema_expectations.h"

namespace quor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test starts from the 9113 base template and counts rows through the helper below.
class NamedStructureTriggers : public CatalogueFixture {
protected:
    // The named structures as the alignment leaves them at build 9113.
    NamedStructureTriggers() : CatalogueFixture(templates::kBase9113) {}

    // The table and condition are pasted into the SQL text, so where is a raw condition such as
    // "ID_MDFE = 10".
    int64_t count(const std::string& table, const std::string& where) {
        return db().scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where)->asInt();
    }
};

TEST_F(NamedStructureTriggers, key_trigger_fills_null_or_zero_id_and_keeps_an_explicit_one) {
    // Every table with a key trigger but REDES_TEF, whose rows 1 to 34 already hold the IDs the
    // generator gives first.
    const char* tables[] = {"PRODUTOS_ALIQUOTAS_ST",
                            "ENCARTE",
                            "ENCARTE_ITENS",
                            "PRODUTOS_MOVIMENTACAO",
                            "MDFE",
                            "MDFE_CIOT",
                            "MDFE_CONDUTORES",
                            "MDFE_LACRE",
                            "MDFE_MUNICIPIO_CARREG",
                            "MDFE_MUNICIPIO_DESCARREG",
                            "MDFE_REBOQUE",
                            "MDFE_SEGURO",
                            "MDFE_SEGURO_AVERBACAO",
                            "MDFE_UF_PERCURSO",
                            "MDFE_VALE_PEDAGIO",
                            "SEGURADORA"};
    // Each table gets three rows: NULL is expected to become 1, 0 to become 2 and 500 to stay.
    // That needs the table to start empty and its generator to give 1 and then 2, since the query
    // reads every row in ascending order.
    for (const std::string table : tables) {
        // Names the table in any failure message, because one loop checks all the tables.
        SCOPED_TRACE(table);
        db().execute("INSERT INTO " + table + " (ID) VALUES (NULL)");
        db().execute("INSERT INTO " + table + " (ID) VALUES (0)");
        db().execute("INSERT INTO " + table + " (ID) VALUES (500)");
        std::vector<int64_t> ids;
        for (const auto& r : db().query("SELECT ID FROM " + table + " ORDER BY ID"))
            ids.push_back(r[0].asInt());
        EXPECT_THAT(ids, ElementsAre(1, 2, 500));
    }
}

TEST_F(NamedStructureTriggers, motoristas_has_no_key_filling) {
    // EXPECT_ANY_THROW passes on any exception, so this checks only that the insert is rejected,
    // not why.
    EXPECT_ANY_THROW(db().execute("INSERT INTO MOTORISTAS (ID, DESCRICAO) VALUES (NULL, 'JOSE')"));
}

TEST_F(NamedStructureTriggers, deleting_a_flyer_deletes_only_its_items) {
    // Both flyers pass ID 0, so the key trigger numbers them 1 and 2; the deletes below depend on
    // that.
    db().execute("INSERT INTO ENCARTE (ID, DESCRICAO) VALUES (0, 'NATAL')");
    db().execute("INSERT INTO ENCARTE (ID, DESCRICAO) VALUES (0, 'PASCOA')");
    // Flyer 1 gets two items and flyer 2 gets one, so the delete must remove two rows and leave
    // one.
    for (int encarte : {1, 1, 2}) {
        db().execute(
            "INSERT INTO ENCARTE_ITENS (ID, ID_ENCARTE, ID_PRODUTO, VALOR) VALUES (0, :E, 7, 9.90)",
            {{"E", encarte}});
    }
    db().execute("DELETE FROM ENCARTE WHERE ID = 1");
    EXPECT_EQ(count("ENCARTE_ITENS", "ID_ENCARTE = 1"), 0);
    EXPECT_EQ(count("ENCARTE_ITENS", "ID_ENCARTE = 2"), 1);
    // The always-true condition counts every row, so only flyer 2 may remain.
    EXPECT_EQ(count("ENCARTE", "1 = 1"), 1);
}

TEST_F(NamedStructureTriggers, deleting_a_manifest_deletes_its_municipalities_and_route_only) {
    // Explicit non-zero IDs are kept by the key triggers, so these manifests are 10 and 20.
    db().execute("INSERT INTO MDFE (ID, MDFE_NUMERO) VALUES (10, 1)");
    db().execute("INSERT INTO MDFE (ID, MDFE_NUMERO) VALUES (20, 2)");
    // removedWithManifest says whether deleting the manifest is expected to take the table's rows
    // with it.
    struct Detail {
        const char* table;
        bool removedWithManifest;
    };
    const Detail details[] = {
        {"MDFE_MUNICIPIO_CARREG", true}, {"MDFE_MUNICIPIO_DESCARREG", true},
        {"MDFE_UF_PERCURSO", true},      {"MDFE_CIOT", false},
        {"MDFE_CONDUTORES", false},      {"MDFE_LACRE", false},
        {"MDFE_REBOQUE", false},         {"MDFE_SEGURO", false},
        {"MDFE_VALE_PEDAGIO", false},
    };
    // Each detail table gets one row for each manifest, with ID 0 left for the trigger to fill.
    for (const auto& d : details) {
        for (int mdfe : {10, 20})
            db().execute(std::string("INSERT INTO ") + d.table + " (ID, ID_MDFE) VALUES (0, :M)",
                         {{"M", mdfe}});
    }

    db().execute("DELETE FROM MDFE WHERE ID = 10");

    for (const auto& d : details) {
        SCOPED_TRACE(d.table);
        // Removed tables must lose manifest 10's row, the others must keep it, and manifest 20's
        // row must survive everywhere.
        EXPECT_EQ(count(d.table, "ID_MDFE = 10"), d.removedWithManifest ? 0 : 1);
        EXPECT_EQ(count(d.table, "ID_MDFE = 20"), 1);
    }
    EXPECT_THAT(takeLines(), IsEmpty());
}

}  // namespace
}  // namespace quor::test
