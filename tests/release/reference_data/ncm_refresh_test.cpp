// The 2024 NCM list refresh and the MDe adjustment on the real server.
#include <gmock/gmock.h>

#include "reference_data/line_script.h"
#include "reference_data_fixture.h"

namespace quor::test {
namespace {

using release::TNcmsController;
using ::testing::Each;
using ::testing::ElementsAre;

// The validity date passed to every refresh. Each loaded row is stamped with it in UPDATE_SEFAZ,
// and a second call with the same date does not reload IBPT.
constexpr const char* kVigencia = "01/04/2024";

class NcmRefresh : public ReferenceDataTest {
protected:
    // Seeds an issuer in GO and one OLD row in NCM_SH and in IBPT, so each test can see which
    // table was emptied or kept.
    NcmRefresh() {
        db().execute("INSERT INTO EMITENTE (ID, UF) VALUES (1, 'GO')");
        db().execute("INSERT INTO NCM_SH (CODIGO) VALUES ('OLD')");
        db().execute("INSERT INTO IBPT (NCM, UF) VALUES ('OLD', 'SP')");
    }
    std::string refresh() {
        // A static call taking the runner, the release folder and the date; it returns an empty
        // string when it succeeds.
        return TNcmsController::FnInsertNovosNCMsBanco2024(run, Origem, kVigencia);
    }
    // Origem already ends in a slash, so this path holds two slashes in a row, and the log lines
    // must repeat it exactly.
    const std::string file = Origem + "/TabelaIBPTSefaz.sql";
    const std::string line1 = "INSERT INTO IBPT (NCM, DESCRICAO) VALUES ('01012100', 'Cavalos')";
    // Its 10 characters exceed the NCM column's VARCHAR(8).
    const std::string line2 = "INSERT INTO IBPT (NCM) VALUES ('0101290099')";  // too long: fails
    const std::string line3 = "INSERT INTO IBPT (NCM) VALUES ('01012900')";
};

// The log is "Arquivo:" then every line with its 1-based counter, the failing one included. NCM_SH
// is emptied, IBPT reloaded with the two valid rows, every row stamped with the date and given the
// issuer's UF, and the SEFAZ column added.
TEST_F(NcmRefresh, first_refresh_adds_the_columns_reloads_and_stamps_every_row) {
    writeRelease("TabelaIBPTSefaz.sql", line1 + "\n" + line2 + "\n" + line3 + "\n");
    EXPECT_EQ(refresh(), "");
    EXPECT_THAT(op.lines,
                ElementsAre("Arquivo: " + file, "1-" + line1, "2-" + line2, "3-" + line3));
    EXPECT_EQ(count("SELECT COUNT(*) FROM NCM_SH"), 0);
    EXPECT_THAT(column("SELECT NCM FROM IBPT ORDER BY NCM"), ElementsAre("01012100", "01012900"));
    EXPECT_THAT(column("SELECT UPDATE_SEFAZ FROM IBPT"), Each(kVigencia));
    EXPECT_THAT(column("SELECT UF FROM IBPT"), Each("GO"));
    EXPECT_THAT(column("SELECT SEFAZ FROM IBPT"), Each(""));  // the column exists, left NULL
}

// With the same date, IBPT stays row for row and nothing is logged, yet NCM_SH is still emptied.
TEST_F(NcmRefresh, second_call_with_the_same_validity_only_empties_ncm_sh) {
    writeRelease("TabelaIBPTSefaz.sql", line1 + "\n");
    refresh();
    // ID is part of the concatenation, so a reload renumbering rows through the generator trigger
    // would show as a change.
    const auto before = column("SELECT ID || NCM || UF || UPDATE_SEFAZ FROM IBPT");
    db().execute("INSERT INTO NCM_SH (CODIGO) VALUES ('NEW')");
    op.lines.clear();

    EXPECT_EQ(refresh(), "");
    EXPECT_TRUE(op.lines.empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM NCM_SH"), 0);
    EXPECT_EQ(column("SELECT ID || NCM || UF || UPDATE_SEFAZ FROM IBPT"), before);
}

// UPDATE_SEFAZ is added before the file is read, so the kept OLD row has it NULL. The log names
// the file, then the not-found line.
TEST_F(NcmRefresh, missing_script_on_a_needed_refresh_raises_and_keeps_ibpt) {
    EXPECT_THROW(refresh(), release::ScriptFileError);
    EXPECT_THAT(column("SELECT NCM FROM IBPT"), ElementsAre("OLD"));
    EXPECT_THAT(op.lines, ElementsAre("Arquivo: " + file, "Script não encontrado: " + file));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IBPT WHERE UPDATE_SEFAZ IS NULL"), 1);  // column added
}

// An empty or binary script never empties IBPT.
TEST_F(NcmRefresh, empty_or_binary_script_keeps_ibpt) {
    // Both an empty file and a file whose first byte is NUL are refused.
    for (const std::string& bytes : {std::string(), std::string("\0\x01\x02\n", 4)}) {
        writeRelease("TabelaIBPTSefaz.sql", bytes);
        op.lines.clear();
        EXPECT_THROW(refresh(), release::ScriptFileError);
        EXPECT_THAT(column("SELECT NCM FROM IBPT"), ElementsAre("OLD"));
        // The first line is "Arquivo:"; the second must be the refusal.
        ASSERT_EQ(op.lines.size(), 2u);
        EXPECT_EQ(op.lines[1].rfind("Script recusado: ", 0), 0u) << op.lines[1];
    }
}

// With no EMITENTE row, UF is written as an empty string, not left NULL.
TEST_F(NcmRefresh, without_an_issuer_the_rows_get_an_empty_state) {
    db().execute("DELETE FROM EMITENTE");
    writeRelease("TabelaIBPTSefaz.sql", line1 + "\n");
    refresh();
    EXPECT_THAT(column("SELECT UF FROM IBPT"), ElementsAre(""));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IBPT WHERE UF IS NULL"), 0);
}

class MdeAdjustment : public ReferenceDataTest {};

// Rows whose CHAVE matches a NOTA_COMPRA.NFE_CHAVE become 'S' whatever they held (NULL for 10, 'N'
// for 12). Rows without a match keep their value, including 13 with a NULL key.
TEST_F(MdeAdjustment, marks_only_rows_whose_key_is_among_purchase_invoices) {
    database.run(R"SQL(
INSERT INTO NOTA_COMPRA (ID, NFE_CHAVE) VALUES (1, 'K1');
INSERT INTO NOTA_COMPRA (ID, NFE_CHAVE) VALUES (2, 'K3');
INSERT INTO MDE (ID, CHAVE, IMPORTACAO) VALUES (10, 'K1', NULL);
INSERT INTO MDE (ID, CHAVE, IMPORTACAO) VALUES (11, 'K2', 'N');
INSERT INTO MDE (ID, CHAVE, IMPORTACAO) VALUES (12, 'K3', 'N');
INSERT INTO MDE (ID, CHAVE, IMPORTACAO) VALUES (13, NULL, 'X');
INSERT INTO MDE (ID, CHAVE, IMPORTACAO) VALUES (14, 'K4', NULL);
)SQL");
    EXPECT_EQ(reference.FnAjustaMDeImportados(), "");
    EXPECT_THAT(column("SELECT ID || ':' || COALESCE(IMPORTACAO, '-') FROM MDE ORDER BY ID"),
                ElementsAre("10:S", "11:N", "12:S", "13:X", "14:-"));
    // Returns "S" for a key and ID already marked imported, "" otherwise.
    EXPECT_EQ(reference.FnVerificaSeJaFoiImportada("K3", 12), "S");
    EXPECT_EQ(reference.FnVerificaSeJaFoiImportada("K2", 11), "");
}

// Without NOTA_COMPRA the first statement fails, and DbError propagates instead of an error string
// being returned.
TEST_F(MdeAdjustment, first_failure_raises_out_of_the_adjustment) {
    db().execute("DROP TABLE NOTA_COMPRA");
    db().execute("INSERT INTO MDE (ID, CHAVE) VALUES (1, 'K1')");
    EXPECT_THROW(reference.FnAjustaMDeImportados(), db::DbError);
}

}  // namespace
}  // namespace quor::test
