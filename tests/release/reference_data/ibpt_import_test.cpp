// The IBPT import of FnAtualizaTabelaIBPT and reloadIbptTables on the real server, and the headless
// import of an installation.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "reference_data/line_script.h"
#include "reference_data_fixture.h"
#include "sample_installation.h"
#include "support/build_paths.h"

namespace quor::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Unlike the reader tests, this header ends in CR LF, like the records built below.
const std::string kHeader =
    "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;"
    "vigenciainicio;vigenciafim;chave;versao;fonte\r\n";

// Builds a 13-field CR LF record with fixed rates 13.45, 15.45, 18.00 and 0.00. The kind is "0"
// for NCM, "1" for NBS or "2" for LC 116, and the text is quoted.
std::string record(const std::string& code, const std::string& kind, const std::string& text) {
    return code + ";;" + kind + ";\"" + text +
           "\";13.45;15.45;18.00;0.00;20/04/2023;31/05/2023;66E459;23.1.E;IBPT\r\n";
}

class IbptImport : public ReferenceDataTest {
protected:
    // The header is always prepended, so records of "" makes a header-only file.
    void writeState(const std::string& uf, const std::string& records) {
        writeRelease("IBPT/TabelaIBPT" + uf + ".csv", kHeader + records);
    }
    // The same path the import logs and quotes in its errors.
    std::string fileOf(const std::string& uf) { return Origem + "/IBPT/TabelaIBPT" + uf + ".csv"; }
    long long rowsOf(const std::string& uf) {
        return db().scalar("SELECT COUNT(*) FROM IBPT WHERE UF = :UF", {{"UF", uf}})->asInt();
    }
};

TEST_F(IbptImport, stores_ncm_and_nbs_items_skips_lc116_and_logs_the_states_counts) {
    // The 10-digit code is stored as its first 8 characters, "01012100". The Windows-1252 bytes in
    // the description must come back as UTF-8.
    writeState("SP", record("0101210012", "0", "Cavalos \x85 \x93puros\x94") +
                         record("0101", "2", "Servico LC 116") +
                         "123456789;02;1;\"Servico NBS\";1.5;x;3.25;4.125;;;;;\r\n");
    // An empty string is the success result.
    EXPECT_EQ(reference.FnAtualizaTabelaIBPT("SP"), "");
    EXPECT_THAT(op.lines, ElementsAre("Arquivo: " + fileOf("SP"),
                                      "SP: 2 linha(s) gravada(s) (1 da LC 116 ignorada(s))"));
    const auto rows = db().query(
        "SELECT UF, NCM, EX, TABELA, DESCRICAO, NACIONAL, IMPORTADO, ESTADUAL, MUNICIPAL, ID "
        "FROM IBPT ORDER BY TABELA");
    ASSERT_EQ(rows.size(), 2u);
    auto text = [](const db::Row& r) {
        std::vector<std::string> v;
        // `i + 1 < r.size()` leaves out the last column, ID, which is checked on its own below.
        for (size_t i = 0; i + 1 < r.size(); ++i) v.push_back(r[i].asString());
        return v;
    };
    // Rates come back as text with four decimals, e.g. 13.45 as "13.4500".
    EXPECT_THAT(text(rows[0]), ElementsAre("SP", "01012100", "", "0", "Cavalos … “puros”",
                                           "13.4500", "15.4500", "18.0000", "0.0000"));
    EXPECT_THAT(text(rows[1]), ElementsAre("SP", "12345678", "02", "1", "Servico NBS", "1.5000",
                                           "0.0000", "3.2500", "4.1250"));
    EXPECT_FALSE(rows[0]["ID"].isNull());  // filled by the key trigger
}

TEST_F(IbptImport, second_import_of_a_state_replaces_its_rows_and_keeps_other_states) {
    writeState("SP", record("01012100", "0", "a") + record("01012900", "0", "b"));
    writeState("RJ", record("01012100", "0", "a"));
    reference.FnAtualizaTabelaIBPT("RJ");
    // RJ is loaded first so the SP reloads can be shown to leave it alone.
    reference.FnAtualizaTabelaIBPT("SP");
    writeState("SP", record("01012100", "0", "a") + record("01012900", "0", "b") +
                         record("01013000", "0", "c"));
    // SP goes from 2 rows to 3, replaced rather than added to, which would have left 5 with
    // duplicates.
    reference.FnAtualizaTabelaIBPT("SP");
    EXPECT_EQ(rowsOf("SP"), 3);
    EXPECT_EQ(rowsOf("RJ"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT UF, NCM FROM IBPT GROUP BY UF, NCM "
                    "HAVING COUNT(*) > 1)"),
              0);
}

TEST_F(IbptImport, a_file_without_items_writes_nothing_and_keeps_the_states_rows) {
    writeState("SP", record("01012100", "0", "a"));
    reference.FnAtualizaTabelaIBPT("SP");
    // The header alone parses to no items, so nothing is deleted and the log says the rows are
    // kept.
    writeState("SP", "");  // the header alone
    op.lines.clear();
    reference.FnAtualizaTabelaIBPT("SP");
    EXPECT_EQ(rowsOf("SP"), 1);
    EXPECT_THAT(op.lines, ElementsAre("Arquivo: " + fileOf("SP"),
                                      "SP: 1 linha(s), nenhum item; linhas da tabela mantidas"));
    writeState("SP", record("0101", "2", "only LC 116"));
    reference.FnAtualizaTabelaIBPT("SP");
    EXPECT_EQ(rowsOf("SP"), 0);  // an LC 116 item is an item: the state is replaced by nothing
}

// Whatever is wrong with a state's file, the whole file is refused with the line and the reason,
// the state keeps its rows, and the other states still import.
TEST_F(IbptImport, a_file_that_is_not_a_table_keeps_the_states_rows_and_says_why) {
    // A 1 MiB non-text buffer whose first byte is 0 (i = 0), hence the control-byte reason on the
    // header line.
    std::string binary(1 << 20, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 131 % 251);
    std::string thirds;
    for (int i = 0; i < 300; ++i) {
        const std::string code = std::to_string(10000000 + i);
        thirds += i % 3 == 1   ? code + ";;0;\"x\";1;2;3;4;;;;\r\n"    // 12 fields
                  : i % 3 == 2 ? code + ";;0;\"x\";1;2;3;4;;;;;;\r\n"  // 14 fields
                               : record(code, "0", "x");
    }
    struct Case {
        const char* what;
        std::string bytes;  // the whole file
        const char* said;
    };
    const Case cases[] = {
        {"wrong field counts", kHeader + thirds, "linha 3: 12 campo(s), esperados 13"},
        {"binary", binary, "linha 1 (cabeçalho): byte de controle 0x00: o arquivo não é texto"},
        {"empty", "", "arquivo vazio"},
        {"one huge line", std::string(3 << 20, 'x'),
         "linha 1 (cabeçalho): mais de 65536 bytes sem quebra de linha"},
    };
    // RJ is written once and imported after each refused SP file, to show one state's refusal does
    // not stop another.
    writeState("RJ", record("01012100", "0", "rj"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db().execute("DELETE FROM IBPT");
        // Each case starts from a single old SP row, so its survival shows nothing was deleted.
        db().execute("INSERT INTO IBPT (UF, NCM, DESCRICAO) VALUES ('SP', '99999999', 'old')");
        writeRelease("IBPT/TabelaIBPTSP.csv", c.bytes);
        op.lines.clear();
        try {
            reference.FnAtualizaTabelaIBPT("SP");
            ADD_FAILURE() << "accepted";
        } catch (const release::ScriptFileError& e) {
            // The reader's reason is wrapped with the file path and a fixed prefix.
            EXPECT_EQ(std::string(e.what()),
                      "Arquivo: " + fileOf("SP") + ": não é uma tabela IBPT: " + c.said);
        }
        EXPECT_THAT(column("SELECT NCM || DESCRICAO FROM IBPT WHERE UF = 'SP'"),
                    ElementsAre("99999999old"));
        // Only the file line is logged; no count line follows a refusal.
        EXPECT_THAT(op.lines, ElementsAre("Arquivo: " + fileOf("SP")));
        reference.FnAtualizaTabelaIBPT("RJ");
        EXPECT_EQ(rowsOf("RJ"), 1);
    }
}

// A named pipe where a state's file should be is refused at once, never waited on.
TEST_F(IbptImport, a_pipe_in_place_of_a_file_is_refused_at_once) {
    db().execute("INSERT INTO IBPT (UF, NCM, DESCRICAO) VALUES ('SP', '99999999', 'old')");
    // The IBPT folder must exist before the pipe can be made in it.
    std::filesystem::create_directories(releaseDir / "IBPT");
    ASSERT_EQ(::mkfifo(fileOf("SP").c_str(), 0600), 0);
    try {
        reference.FnAtualizaTabelaIBPT("SP");
        ADD_FAILURE() << "read";
    } catch (const release::ScriptFileError& e) {
        EXPECT_THAT(e.what(), HasSubstr(fileOf("SP")));
        EXPECT_THAT(e.what(), HasSubstr("a named pipe"));
    }
    // The old row written above is still there.
    EXPECT_EQ(rowsOf("SP"), 1);
}

// The state's rows are deleted and loaded in one transaction: a load that fails half way (here an
// insert the database refuses at the 200th row) leaves the state as it was.
TEST_F(IbptImport, a_load_that_fails_half_way_leaves_the_state_as_it_was) {
    db().execute("CREATE EXCEPTION IBPT_RECUSADA 'linha recusada'");
    // The trigger raises the exception for the one record whose description is "boom", so 199 rows
    // are inserted before the refusal.
    db().execute(
        "CREATE TRIGGER IBPT_FALHA FOR IBPT BEFORE INSERT POSITION 10 AS BEGIN "
        "IF (NEW.DESCRICAO = 'boom') THEN EXCEPTION IBPT_RECUSADA; END");
    db().execute("INSERT INTO IBPT (UF, NCM, DESCRICAO) VALUES ('SP', '99999999', 'old')");
    std::string records;
    for (int i = 0; i < 400; ++i)
        records += record(std::to_string(10000000 + i), "0", i == 199 ? "boom" : "new");
    writeState("SP", records);
    // The database error comes out as `db::DbError`, not wrapped in a script-file error.
    EXPECT_THROW(reference.FnAtualizaTabelaIBPT("SP"), db::DbError);
    // Neither the old row's deletion nor any of the new inserts survive.
    EXPECT_THAT(column("SELECT NCM || DESCRICAO FROM IBPT"), ElementsAre("99999999old"));
}

TEST_F(IbptImport, a_line_the_table_would_refuse_keeps_the_states_old_rows) {
    struct Case {
        const char* what;
        std::string line;
        const char* named;
    };
    // A 501-character description and an imported rate of 1e15 are both refused by the table; each
    // error must name the column.
    const Case cases[] = {
        {"too long", record("01012900", "0", std::string(501, 'x')), "DESCRICAO"},
        {"rate out of range", "01012900;;0;\"b\";13.45;1000000000000000;18.00;0.00;;;;;\r\n",
         "IMPORTADO"},
    };
    writeState("SP", record("01012100", "0", "old"));
    reference.FnAtualizaTabelaIBPT("SP");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bad line sits between two valid records; none of the three may be stored.
        writeState("SP", record("01013000", "0", "new") + c.line + record("01014000", "0", "new"));
        try {
            reference.FnAtualizaTabelaIBPT("SP");
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_THAT(e.what(), HasSubstr(fileOf("SP")));
            EXPECT_THAT(e.what(), HasSubstr(c.named));
        }
        EXPECT_THAT(column("SELECT NCM || DESCRICAO FROM IBPT"), ElementsAre("01012100old"));
    }
}

TEST_F(IbptImport, button_imports_the_other_states_and_names_the_failed_ones) {
    // Every state gets a file, then AM's is removed and SP's is given a description the table
    // refuses, with one old SP row kept to check.
    for (const char* uf : release::kEstadosIbpt) writeState(uf, record("01012100", "0", uf));
    std::filesystem::remove(releaseDir / "IBPT/TabelaIBPTAM.csv");
    writeState("SP", record("01012100", "0", std::string(501, 'x')));
    db().execute("INSERT INTO IBPT (UF, NCM, DESCRICAO) VALUES ('SP', '99999999', 'old')");
    try {
        reference.reloadIbptTables();
        ADD_FAILURE() << "no error for AM and SP";
    } catch (const std::exception& e) {
        // A single error gathers every failed state, each prefixed by its code; AM's part names
        // its missing file.
        EXPECT_THAT(e.what(), HasSubstr("AM: "));
        EXPECT_THAT(e.what(), HasSubstr(fileOf("AM")));
        EXPECT_THAT(e.what(), HasSubstr("SP: "));
    }
    // 27 states less AM, which has no file, leaves 26: 25 freshly imported plus SP's old row.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT UF) FROM IBPT"), 26);
    EXPECT_THAT(column("SELECT DESCRICAO FROM IBPT WHERE UF = 'SP'"), ElementsAre("old"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IBPT WHERE UF = 'TO'"), 1);
    // When any state fails the error is thrown, and no success box is shown.
    EXPECT_TRUE(op.boxes.empty());
}

TEST_F(IbptImport, button_imports_the_27_states_then_reports_success) {
    for (const char* uf : release::kEstadosIbpt) writeState(uf, record("01012100", "0", uf));
    reference.reloadIbptTables();
    EXPECT_EQ(count("SELECT COUNT(DISTINCT UF) FROM IBPT"), 27);
    // Each record's description is its own state code, so zero mismatches means every file went to
    // its own state.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IBPT WHERE UF <> DESCRICAO"), 0);
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_EQ(op.boxes[0].text, "Atualizada com sucesso!");
}

TEST_F(IbptImport, real_state_table_loads_every_ncm_and_nbs_record) {
    std::ifstream in(quor::test::sourceDir() / "tests/data/ibpt/TabelaIBPTaxAM.csv",
                     std::ios::binary);
    writeRelease("IBPT/TabelaIBPTAM.csv", {std::istreambuf_iterator<char>(in), {}});
    reference.FnAtualizaTabelaIBPT("AM");
    // 11038 NCM + 860 NBS = 11898 rows; the LC 116 records are not stored.
    EXPECT_EQ(rowsOf("AM"), 11038 + 860);
    // TABELA "1" is the NBS kind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IBPT WHERE TABELA = '1'"), 860);
    EXPECT_THAT(column("SELECT DESCRICAO FROM IBPT WHERE NCM = '03023500'"),
                ElementsAre("Atuns azuis (thunnus thinnus (…)"));
}

// The headless import: an installation's Conexao.ini and a release folder with its IBPT files.
TEST(IbptHeadlessImport, imports_through_the_installations_connection) {
    TempDir root;
    sample::SampleOptions options;
    options.host = testDbHost();
    options.port = testDbPort();
    options.password = testDbPassword();
    options.withSampleRows = false;
    const auto inst = sample::createSampleInstallation(root.path(), options);
    {
        // The IBPT of build 9100 is replaced by the catalogue's, as step 9128 does.
        auto c = db::Connection::open(inst.connection);
        try {
            // The drop is allowed to fail, so a database without that table still gets the
            // recreated one.
            c->execute("DROP TABLE IBPT");
        } catch (const db::DbError&) {
        }
        sample::runScript(*c, kIbptTable);
    }
    // Recreating the folder on each pass is harmless; one file per state with a single record.
    for (const char* uf : release::kEstadosIbpt) {
        std::filesystem::create_directories(inst.releaseDir / "IBPT");
        std::ofstream(inst.releaseDir / "IBPT" / ("TabelaIBPT" + std::string(uf) + ".csv"),
                      std::ios::binary)
            << kHeader << record("01012100", "0", uf);
    }
    RecordingOperator op;
    // Exit code 0 and the success box report a full import through the installation's connection.
    EXPECT_EQ(release::runImportIbpt(inst.installDir.string(), inst.releaseDir.string(), op), 0);
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_EQ(op.boxes[0].text, "Atualizada com sucesso!");
    auto c = db::Connection::open(inst.connection);
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM IBPT")->asInt(), 27);

    // With BA's file gone, the run returns 1 and shows a box captioned "Erro" naming that file.
    std::filesystem::remove(inst.releaseDir / "IBPT" / "TabelaIBPTBA.csv");
    op.boxes.clear();
    EXPECT_EQ(release::runImportIbpt(inst.installDir.string(), inst.releaseDir.string(), op), 1);
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_EQ(op.boxes[0].caption, "Erro");
    EXPECT_THAT(op.boxes[0].text, HasSubstr("TabelaIBPTBA.csv"));
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM IBPT")->asInt(), 27);  // replaced, not doubled
    // The sample installation's database is dropped so it does not outlive the test.
    c->dropDatabase();
}

}  // namespace
}  // namespace quor::test
