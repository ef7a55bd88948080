// The card-payment network step: its 34 rows as registered, and a table that already holds
// networks keeps them while the column additions still run.
#include <gmock/gmock.h>

#include <string>

#include "base_schema.h"
#include "catalogue/catalogue.h"
#include "sample_installation.h"
#include "schema_expectations.h"

namespace quor::test {
namespace {

using ::testing::IsEmpty;

// A linear scan of the table's catalogue columns for an exact name.
class RedeTef : public CatalogueFixture {
protected:
    bool hasColumn(const std::string& table, const std::string& column) {
        for (const auto& c : actualColumns(db(), table))
            if (c.column == column) return true;
        return false;
    }
};

// After the step, the rows must be IDs 1 to 34 in order, each with a three-digit code equal to its
// ID, no NOME_REDE and a 14-character CNPJ; some rows are then checked in full.
TEST_F(RedeTef, fills_the_34_networks_exactly) {
    release::CriaEstruturaTabelaRedeTEF(ctx);

    const auto rows = db().query(
        "SELECT ID, CODIGO_REDE, NOME_REDE, NOME_REDE_TEF, CNPJ_REDE, OCTET_LENGTH(NOME_REDE_TEF) "
        "FROM REDES_TEF ORDER BY ID");
    ASSERT_EQ(rows.size(), 34u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(rows[i]["ID"].asInt(), static_cast<int64_t>(i + 1));
        std::string code = std::to_string(i + 1);
        // Left-pads with zeros to three characters, e.g. 7 becomes "007" and 34 becomes "034".
        code.insert(0, 3 - code.size(), '0');
        EXPECT_EQ(rows[i]["CODIGO_REDE"].asString(), code);
        EXPECT_TRUE(rows[i]["NOME_REDE"].isNull());
        EXPECT_EQ(rows[i]["CNPJ_REDE"].asString().size(), 14u);
    }
    // bytes is compared with OCTET_LENGTH, so the stored encoding is checked and not only the
    // characters: "BANCO TOPÁZIO S/A" has 17 characters and must take 17 bytes.
    struct Sample {
        int id;
        const char* nome;
        const char* cnpj;
        int bytes;  // stored length in Windows-1252
    };
    const Sample samples[] = {
        {1, "ADMINISTRADORA DE CARTOES SICREDI LTDA.", "03106213000190", 39},
        {6, "BANCO TOPÁZIO S/A", "07679404000100", 17},
        {15, "EMPRESA BRAS. TEC. ADM. CONV. HOM. LTDA. - EMBRATE", "03506307000157", 50},
        {16, "EMPÓRIO CARD LTDA", "04432048000120", 17},
        {26, "RENNER ADM. CARTOES DE CRODITO LTDA.", "90055609000150", 36},
        {31, "TECNOLOGIA BANCARIA S/A - TECBAN", "51427102000471", 32},
        {34, "UNICARD BANCO MULTIPLO S/A - TRICARD ", "61071387000161", 37},
    };
    for (const auto& s : samples) {
        SCOPED_TRACE(s.id);
        // Indexing by id − 1 relies on the ID check above and on the ASSERT on 34 rows.
        const auto& r = rows[s.id - 1];
        EXPECT_EQ(r["NOME_REDE_TEF"].asString(), s.nome);
        EXPECT_EQ(r["CNPJ_REDE"].asString(), s.cnpj);
        // Column 5 is the unnamed OCTET_LENGTH expression, so it is read by position.
        EXPECT_EQ(r[5].asInt(), s.bytes);
    }
    EXPECT_TRUE(hasColumn("NFCE_TEF_REDES", "CODIGO_REDE"));
    EXPECT_TRUE(hasColumn("NFCE", "TIPO_IMPORT"));
    EXPECT_TRUE(hasColumn("NFCE", "SAT_NRO_SESSAO"));
    EXPECT_THAT(takeLines(), IsEmpty());
}

// A table left by an earlier, possibly interrupted, load: the first duplicate ends the inserts.
TEST_F(RedeTef, existing_networks_block_every_insert_but_not_the_column_additions) {
    // For one and ten existing rows, builds a fresh base-schema database whose REDES_TEF already
    // holds rows with IDs from 1 upward, so the step's first insert collides.
    for (int existing : {1, 10}) {
        SCOPED_TRACE(existing);
        TestDatabase fresh;
        sample::runScript(fresh.connection(), sample::baseSchemaScript());
        fresh.connection().execute(
            "CREATE TABLE REDES_TEF (ID INTEGER NOT NULL PRIMARY KEY, CODIGO_REDE CHAR(3), "
            "NOME_REDE VARCHAR(100), NOME_REDE_TEF VARCHAR(50), CNPJ_REDE VARCHAR(14))");
        for (int id = 1; id <= existing; ++id)
            fresh.connection().execute(
                "INSERT INTO REDES_TEF (ID, NOME_REDE_TEF) VALUES (:ID, 'ANTIGA')", {{"ID", id}});
        release::StatementRunner runner([&]() -> db::Connection& { return fresh.connection(); },
                                        op);
        // The context reuses the fixture's rows, reference, data and paths but runs statements on
        // the fresh connection through the runner.
        release::StepContext freshCtx{runner, rows, reference, data, ctx.Origem, ctx.Destino};

        release::CriaEstruturaTabelaRedeTEF(freshCtx);

        auto& c = fresh.connection();
        // Both counts equal existing: no network was added and none of the old rows was replaced.
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM REDES_TEF")->asInt(), existing);
        EXPECT_EQ(
            c.scalar("SELECT COUNT(*) FROM REDES_TEF WHERE NOME_REDE_TEF = 'ANTIGA'")->asInt(),
            existing);
        std::vector<std::string> added;
        for (const auto& [table, column] :
             {std::pair{"NFCE_TEF_REDES", "CODIGO_REDE"}, std::pair{"NFCE", "TIPO_IMPORT"},
              std::pair{"NFCE", "SAT_NRO_SESSAO"}})
            for (const auto& col : actualColumns(c, table))
                if (col.column == column) added.push_back(col.column);
        // All three column additions must still have happened.
        EXPECT_EQ(added.size(), 3u);
    }
}

}  // namespace
}  // namespace quor::test
