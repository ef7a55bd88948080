// The IBPT import of FnAtualizaTabelaIBPT and reloadIbptTables on the real server, and the headless
// import of an installation.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "reference_data/line_script.h"
#include "reference_data_fixture.h"
#include "sample_installation.h"

namespace quor::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

const std::string kHeader =
    "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;"
    "vigenciainicio;vigenciafim;chave;versao;fonte\r\n";
const std::string kInsert =
    "INSERT INTO IBPT (UF, NCM, EX, TABELA, DESCRICAO, NACIONAL, IMPORTADO, ESTADUAL, "
    "MUNICIPAL) VALUES (:UF, :NCM, :EX, :TABELA, :DESCRICAO, :NACIONAL, :IMPORTADO, :ESTADUAL, "
    ":MUNICIPAL)";

std::string record(const std::string& code, const std::string& kind, const std::string& text) {
    return code + ";;" + kind + ";\"" + text +
           "\";13.45;15.45;18.00;0.00;20/04/2023;31/05/2023;66E459;23.1.E;IBPT\r\n";
}

class IbptImport : public ReferenceDataTest {
protected:
    void writeState(const std::string& uf, const std::string& records) {
        writeRelease("IBPT/TabelaIBPT" + uf + ".csv", kHeader + records);
    }
    std::string fileOf(const std::string& uf) { return Origem + "/IBPT/TabelaIBPT" + uf + ".csv"; }
    long long rowsOf(const std::string& uf) {
        return db().scalar("SELECT COUNT(*) FROM IBPT WHERE UF = :UF", {{"UF", uf}})->asInt();
    }
};

TEST_F(IbptImport, stores_ncm_and_nbs_items_and_skips_lc116_without_a_log_line) {
    writeState("SP", record("0101210012", "0", "Cavalos \x85 \x93puros\x94") +
                         record("0101", "2", "Servico LC 116") +
                         "123456789;02;1;\"Servico NBS\";1.5;x;3.25;4.125;;;;;\r\n");
    EXPECT_EQ(reference.FnAtualizaTabelaIBPT("SP"), "");
    EXPECT_THAT(op.lines, ElementsAre("Arquivo: " + fileOf("SP"), kInsert, kInsert));
    const auto rows = db().query(
        "SELECT UF, NCM, EX, TABELA, DESCRICAO, NACIONAL, IMPORTADO, ESTADUAL, MUNICIPAL, ID "
        "FROM IBPT ORDER BY TABELA");
    ASSERT_EQ(rows.size(), 2u);
    auto text = [](const db::Row& r) {
        std::vector<std::string> v;
        for (size_t i = 0; i + 1 < r.size(); ++i) v.push_back(r[i].asString());
        return v;
    };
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
    reference.FnAtualizaTabelaIBPT("SP");
    writeState("SP", record("01012100", "0", "a") + record("01012900", "0", "b") +
                         record("01013000", "0", "c"));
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
    writeState("SP", record("0101", "2", "only LC 116") + "broken;line\r\n");
    op.lines.clear();
    reference.FnAtualizaTabelaIBPT("SP");
    EXPECT_EQ(rowsOf("SP"), 0);  // an LC 116 item is an item: the state is replaced by nothing
    writeState("SP", "");
    reference.FnAtualizaTabelaIBPT("SP");
    EXPECT_EQ(rowsOf("SP"), 0);
    writeState("RJ", record("01012100", "0", "a"));
    reference.FnAtualizaTabelaIBPT("RJ");
    writeState("RJ", "broken;line\r\n");
    reference.FnAtualizaTabelaIBPT("RJ");
    EXPECT_EQ(rowsOf("RJ"), 1);
}

TEST_F(IbptImport, a_line_the_table_would_refuse_keeps_the_states_old_rows) {
    struct Case {
        const char* what;
        std::string line;
        const char* named;
    };
    const Case cases[] = {
        {"too long", record("01012900", "0", std::string(501, 'x')), "DESCRICAO"},
        {"rate out of range", "01012900;;0;\"b\";13.45;1000000000000000;18.00;0.00;;;;;\r\n",
         "IMPORTADO"},
    };
    writeState("SP", record("01012100", "0", "old"));
    reference.FnAtualizaTabelaIBPT("SP");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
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
    for (const char* uf : release::kEstadosIbpt) writeState(uf, record("01012100", "0", uf));
    std::filesystem::remove(releaseDir / "IBPT/TabelaIBPTAM.csv");
    writeState("SP", record("01012100", "0", std::string(501, 'x')));
    db().execute("INSERT INTO IBPT (UF, NCM, DESCRICAO) VALUES ('SP', '99999999', 'old')");
    try {
        reference.reloadIbptTables();
        ADD_FAILURE() << "no error for AM and SP";
    } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), HasSubstr("AM: "));
        EXPECT_THAT(e.what(), HasSubstr(fileOf("AM")));
        EXPECT_THAT(e.what(), HasSubstr("SP: "));
    }
    EXPECT_EQ(count("SELECT COUNT(DISTINCT UF) FROM IBPT"), 26);
    EXPECT_THAT(column("SELECT DESCRICAO FROM IBPT WHERE UF = 'SP'"), ElementsAre("old"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IBPT WHERE UF = 'TO'"), 1);
    EXPECT_TRUE(op.boxes.empty());
}

TEST_F(IbptImport, button_imports_the_27_states_then_reports_success) {
    for (const char* uf : release::kEstadosIbpt) writeState(uf, record("01012100", "0", uf));
    reference.reloadIbptTables();
    EXPECT_EQ(count("SELECT COUNT(DISTINCT UF) FROM IBPT"), 27);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IBPT WHERE UF <> DESCRICAO"), 0);
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_EQ(op.boxes[0].text, "Atualizada com sucesso!");
}

TEST_F(IbptImport, real_state_table_loads_every_ncm_and_nbs_record) {
    std::ifstream in(std::string(QUOR_SOURCE_DIR) + "/tests/data/ibpt/TabelaIBPTaxAM.csv",
                     std::ios::binary);
    writeRelease("IBPT/TabelaIBPTAM.csv", {std::istreambuf_iterator<char>(in), {}});
    reference.FnAtualizaTabelaIBPT("AM");
    EXPECT_EQ(rowsOf("AM"), 11038 + 860);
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
            c->execute("DROP TABLE IBPT");
        } catch (const db::DbError&) {
        }
        sample::runScript(*c, kIbptTable);
    }
    for (const char* uf : release::kEstadosIbpt) {
        std::filesystem::create_directories(inst.releaseDir / "IBPT");
        std::ofstream(inst.releaseDir / "IBPT" / ("TabelaIBPT" + std::string(uf) + ".csv"),
                      std::ios::binary)
            << kHeader << record("01012100", "0", uf);
    }
    RecordingOperator op;
    EXPECT_EQ(release::runImportIbpt(inst.installDir.string(), inst.releaseDir.string(), op), 0);
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_EQ(op.boxes[0].text, "Atualizada com sucesso!");
    auto c = db::Connection::open(inst.connection);
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM IBPT")->asInt(), 27);

    std::filesystem::remove(inst.releaseDir / "IBPT" / "TabelaIBPTBA.csv");
    op.boxes.clear();
    EXPECT_EQ(release::runImportIbpt(inst.installDir.string(), inst.releaseDir.string(), op), 1);
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_EQ(op.boxes[0].caption, "Erro");
    EXPECT_THAT(op.boxes[0].text, HasSubstr("TabelaIBPTBA.csv"));
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM IBPT")->asInt(), 27);  // replaced, not doubled
    c->dropDatabase();
}

}  // namespace
}  // namespace quor::test
