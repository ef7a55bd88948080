// The schema model read from the catalogue's statements, and the check of a database against it.
#include "update_run/schema_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "update_run/maintenance.h"
#include "update_run/update_run.h"
#include "update_run_fixture.h"

namespace quor::release::test {
namespace {

// A statement of the first gate, for the model's own cases.
CatalogueStatement statement(const std::string& sql, db::Params params = {}) {
    // Every statement is given the first alignment gate as its origin. The model's cases need some
    // origin, but not a particular gate.
    return {&gatesAlinhamento().front(), sql, std::move(params)};
}

// A linear search that returns the first expectation with this kind and name, or null when there
// is none. The tests use the null result to assert that an object has no expectation.
const Expectation* expectation(const std::vector<Expectation>& all, ObjectKind kind,
                               const std::string& name) {
    for (const auto& e : all)
        if (e.kind == kind && e.name == name) return &e;
    return nullptr;
}

// Building the model for build 9100 must not throw on any catalogue statement. The size check
// keeps an empty or short catalogue from passing this trivially.
TEST(SchemaModel, every_statement_form_the_catalogue_sends_is_known) {
    EXPECT_NO_THROW(modelForBuild(9100));
    EXPECT_GT(catalogueStatements().size(), 1000u);
}

TEST(SchemaModel, a_form_it_does_not_know_fails_naming_the_statement) {
    // Each statement has a form the model does not parse: a grant, an unsupported column type, a
    // column position, a domain, and a trigger switched by ALTER.
    for (const char* sql : {"GRANT SELECT ON NFE TO PUBLIC", "ALTER TABLE NFE ADD X GEOMETRY",
                            "ALTER TABLE NFE ALTER X POSITION 3", "CREATE DOMAIN D AS INTEGER",
                            "ALTER TRIGGER NFE_ID INACTIVE"}) {
        // A fresh model for each statement, so one statement's failure leaves nothing behind for
        // the next.
        SchemaModel model;
        try {
            model.apply(statement(sql));
            // Reached only when apply accepted a form it should have rejected.
            ADD_FAILURE() << sql;
        } catch (const UnknownStatementForm& e) {
            EXPECT_NE(std::string(e.what()).find(sql), std::string::npos);
        }
    }
}

TEST(SchemaModel, later_statements_decide_as_the_database_would) {
    SchemaModel model;
    // Applied in order, as the database would run them. A statement the database would refuse
    // leaves the model unchanged, and the spaces in "VARCHAR(  10)" or "NUMERIC( 18, 2)" do not
    // reach the type text.
    for (const char* sql :
         {"CREATE TABLE T (ID INTEGER NOT NULL, NOME VARCHAR(  10) COLLATE NONE, "
          "CONSTRAINT PK_T PRIMARY KEY (ID))",
          "CREATE TABLE T (ID INTEGER, OUTRA DATE)",  // refused: T is there
          "ALTER TABLE T ADD NOME VARCHAR(50)",       // refused: NOME is there
          "ALTER TABLE T ADD VALOR NUMERIC( 18, 2) DEFAULT 0, ADD OBS BLOB SUB_TYPE 1",
          "ALTER TABLE T ALTER COLUMN VALOR TYPE NUMERIC(18,4)", "ALTER TABLE T DROP OBS",
          "CREATE TRIGGER T_ID FOR T INACTIVE BEFORE INSERT POSITION 0 AS\nBEGIN\nEND",
          "CREATE GENERATOR G", "DROP GENERATOR G", "CREATE GENERATOR G",
          "CREATE INDEX T_IDX ON T (NOME);", "DROP TABLE U", "CREATE TABLE U (A INTEGER)",
          "UPDATE T SET NOME = 'x'"})
        model.apply(statement(sql));
    const auto all = model.expectations();
    ASSERT_TRUE(expectation(all, ObjectKind::Column, "T.NOME"));
    // NOME keeps its first width. The later ADD NOME VARCHAR(50) is refused because the column is
    // already there.
    EXPECT_EQ(expectation(all, ObjectKind::Column, "T.NOME")->type->text(), "VARCHAR(10)");
    EXPECT_FALSE(expectation(all, ObjectKind::Column, "T.OUTRA"));
    EXPECT_EQ(expectation(all, ObjectKind::Column, "T.VALOR")->type->text(), "NUMERIC(18,4)");
    // OBS was added and then dropped. It stays as an expectation that it must be absent, rather
    // than disappearing.
    EXPECT_FALSE(expectation(all, ObjectKind::Column, "T.OBS")->mustExist);
    EXPECT_TRUE(expectation(all, ObjectKind::PrimaryKey, "T"));
    // The trigger was created INACTIVE, and the model expects it that way.
    EXPECT_FALSE(expectation(all, ObjectKind::Trigger, "T_ID")->active);
    // G is dropped and then made again. The last statement decides, so G must exist.
    EXPECT_TRUE(expectation(all, ObjectKind::Generator, "G")->mustExist);
    EXPECT_TRUE(expectation(all, ObjectKind::Index, "T_IDX"));
    // DROP TABLE U comes before U exists and would be refused, so the later CREATE TABLE U still
    // stands.
    EXPECT_TRUE(expectation(all, ObjectKind::Table, "U")->mustExist);

    // Dropping T turns the table's expectation into one that T is absent. Its column and trigger
    // expectations are removed entirely.
    model.apply(statement("DROP TABLE T"));
    const auto after = model.expectations();
    EXPECT_FALSE(expectation(after, ObjectKind::Table, "T")->mustExist);
    EXPECT_FALSE(expectation(after, ObjectKind::Column, "T.NOME"));
    EXPECT_FALSE(expectation(after, ObjectKind::Trigger, "T_ID"));
}

TEST(SchemaModel, a_module_inserted_when_missing_is_a_row_found_by_its_key) {
    SchemaModel model;
    // The values arrive as parameters. The row is named only by GRUPO and DESCRICAO, so ID and
    // STATUS play no part in finding it.
    model.apply(statement(
        "INSERT INTO USUARIO_MODULOS (ID, GRUPO, DESCRICAO, STATUS) VALUES (:ID, :GRUPO, "
        ":DESCRICAO, :STATUS)",
        {{"ID", 7}, {"GRUPO", "Estoque"}, {"DESCRICAO", "Alterar Quantidade"}, {"STATUS", "L"}}));
    const auto all = model.expectations();
    // Exactly one expectation: the row itself, with none for the table or its columns.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].name, "USUARIO_MODULOS: GRUPO=Estoque, DESCRICAO=Alterar Quantidade");
}

TEST(SchemaModel, payment_forms_and_service_codes_written_as_literals_are_rows_found_by_key) {
    SchemaModel model;
    // The literals include a trailing semicolon, a doubled quote and a comma inside a string. Each
    // row is named by a single key column: DESCRICAO for one table and CODIGO_SERVICO for the
    // other.
    model.apply(statement(
        "INSERT INTO NFCE_FORMAS_PAGAMENTO (ID, CODIGO, DESCRICAO, TIPO_PAGAMENTO) VALUES "
        "(14, '14', 'TROCA', 'TR');"));
    model.apply(
        statement("INSERT INTO NFSE_TABELA_CODIGOS (ID, CODIGO_SERVICO, DESCRICAO_SERVICO) "
                  "VALUES (3, '1.02', 'Programação d''água, (e outros)')"));
    // Neither a table out of the keyed ones nor a key given by no literal makes a row.
    model.apply(statement("INSERT INTO PLANO_CONTAS (ID, DESCRICAO) VALUES (1, 'ATIVO')"));
    // A NULL key is not a literal value, so this insert yields no row expectation, just like the
    // PLANO_CONTAS insert above.
    model.apply(statement("INSERT INTO DAV_FORMAS_PAGAMENTO (ID, DESCRICAO) VALUES (1, NULL)"));
    std::vector<std::string> names;
    for (const auto& e : model.expectations()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"NFCE_FORMAS_PAGAMENTO: DESCRICAO=TROCA",
                                               "NFSE_TABELA_CODIGOS: CODIGO_SERVICO=1.02"}));
}

// Every expectation must come from gate 51 or below, and from a gate that gatePassed accepts for
// 9150.
TEST(SchemaModel, a_database_at_9150_is_held_only_to_the_gates_a_9150_database_has_passed) {
    for (const auto& e : modelForBuild(9150).expectations()) {
        EXPECT_LE(e.origin->gate->numero, 51) << e.name;
        EXPECT_TRUE(gatePassed(*e.origin->gate, 9150));
    }
    const auto& gates = gatesAlinhamento();
    // gatePassed reads each gate's own condition against the build. A build that still meets a
    // gate's condition has not passed that gate.
    EXPECT_FALSE(gatePassed(gates[60], 9175));  // step 9160b: only a database at 9160 ran it
    EXPECT_TRUE(gatePassed(gates[50], 9150));   // < 9150
    EXPECT_FALSE(gatePassed(gates[52], 9152));  // <= 9152 runs again at 9152
}

// Runs the whole update headless, without the database copy; returns its run log.
std::vector<std::string> atualiza(const Installation& installation) {
    // Runs with the real stages and returns the operator's lines for the caller to check.
    RecordingOperator op;
    TFDataModule data;
    UpdateRun run(data, op);
    run.settings.caminhoAtualizacao = installation.installDir();
    run.settings.pastaRelease = installation.releaseDir();
    // An empty desktop path, for a headless run.
    run.settings.pegaPathDesktop = [] { return std::string(); };
    // The backup box is unticked, so the database copy stage is skipped.
    run.settings.opcoes.cbxExecutarBackup = false;
    EXPECT_TRUE(run.IniciaIntalacao());
    return op.lines;
}

// Boxes go to `seen` when it is given. Otherwise they go to a local operator that is discarded.
// The result is empty when no check could be made.
std::optional<SchemaCheck> verifica(const Installation& installation,
                                    RecordingOperator* seen = nullptr) {
    RecordingOperator op;
    TFDataModule data;
    UpdateRun run(data, seen ? *seen : op);
    run.settings.caminhoAtualizacao = installation.installDir();
    // Only the installation path is set. The check reaches the database through that
    // installation's configuration.
    return Maintenance(run).checkSchema();
}

using Found = std::tuple<std::string, std::string, std::string, int>;  // problem, kind, name, gate

// Flattens the findings into tuples and sorts them, so comparisons do not depend on the order in
// which findings are reported.
std::vector<Found> found(const SchemaCheck& check) {
    std::vector<Found> out;
    for (const auto& f : check.findings)
        out.emplace_back(problemName(f.problem), objectKindName(f.expected.kind), f.expected.name,
                         f.expected.origin->gate->numero);
    std::sort(out.begin(), out.end());
    return out;
}

// One installation at 9100 is updated once for the whole suite, and every test shares it. The
// damage test changes that database, so the tests depend on running in the order they are
// declared.
class SchemaCheckOfAnUpdate : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // SetUpTestSuite runs once before the suite's first test. TearDownTestSuite frees both
        // objects after its last test.
        installation_ = new Installation(9100);
        log_ = new std::vector<std::string>(atualiza(*installation_));
    }
    static void TearDownTestSuite() {
        delete log_;
        delete installation_;
    }
    static Installation* installation_;
    static std::vector<std::string>* log_;
};
Installation* SchemaCheckOfAnUpdate::installation_ = nullptr;
std::vector<std::string>* SchemaCheckOfAnUpdate::log_ = nullptr;

// Runs first: the others change the database.
TEST_F(SchemaCheckOfAnUpdate, the_model_agrees_with_what_an_uninterrupted_update_leaves) {
    ASSERT_FALSE(log_->empty());
    EXPECT_EQ(log_->back(), "ATUALIZAÇÃO CONCLUÍDA >>>>>>>>>>> ...");
    const auto check = verifica(*installation_);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->build, 9175);
    // Each finding line becomes a failure of its own, so a database the model agrees with produces
    // none.
    for (const auto& line : findingLines(*check)) ADD_FAILURE() << line;
}

TEST_F(SchemaCheckOfAnUpdate,
       damage_is_named_each_with_its_gate_and_a_9150_build_sees_only_its_own) {
    auto c = installation_->connect();
    // Each statement breaks one expectation. The expected list below pairs each break with the
    // gate whose statement made the object.
    for (const char* sql :
         {"DROP INDEX PRODUTOS_IDX1", "ALTER TABLE NOTA_COMPRA DROP MOVIMENTA_ESTOQUE",
          "DROP TRIGGER ENCARTE_ID", "ALTER TRIGGER MDFE_CIOT_ID INACTIVE",
          "DELETE FROM USUARIO_PERMISSOES WHERE ID_MODULO IN (SELECT ID FROM USUARIO_MODULOS "
          "WHERE GRUPO = 'Estoque' AND DESCRICAO = 'Alterar Quantidade')",
          "DELETE FROM USUARIO_MODULOS WHERE GRUPO = 'Estoque' AND DESCRICAO = 'Alterar "
          "Quantidade'",
          // Firebird never shrinks a column: the column is made again, narrower.
          "ALTER TABLE NFE_ITENS DROP NRO_PEDIDO",
          "ALTER TABLE NFE_ITENS ADD NRO_PEDIDO VARCHAR(5)", "DROP INDEX PROD_MOV_DT_MOVIMENTO",
          "DELETE FROM NFCE_FORMAS_PAGAMENTO WHERE DESCRICAO = 'TROCA'",
          "DELETE FROM NFSE_TABELA_CODIGOS WHERE CODIGO_SERVICO = '1.02'"})
        c->execute(sql);
    // Written already in sorted tuple order, by problem, then kind, then name, because found()
    // sorts before comparing.
    const std::vector<Found> atEnd = {
        {"inactive", "trigger", "MDFE_CIOT_ID", 9},
        {"missing", "column", "NOTA_COMPRA.MOVIMENTA_ESTOQUE", 6},
        {"missing", "index", "PRODUTOS_IDX1", 39},
        {"missing", "index", "PROD_MOV_DT_MOVIMENTO", 66},
        {"missing", "row", "NFCE_FORMAS_PAGAMENTO: DESCRICAO=TROCA", 23},
        {"missing", "row", "NFSE_TABELA_CODIGOS: CODIGO_SERVICO=1.02", 52},
        {"missing", "row", "USUARIO_MODULOS: GRUPO=Estoque, DESCRICAO=Alterar Quantidade", 1},
        {"missing", "trigger", "ENCARTE_ID", 7},
        {"narrower type", "column", "NFE_ITENS.NRO_PEDIDO", 2},
    };
    auto check = verifica(*installation_);
    ASSERT_TRUE(check);
    EXPECT_EQ(found(*check), atEnd);
    const auto lines = findingLines(*check);
    // A finding line gives the problem, the kind and name, the expected and found types, the gate
    // with its condition and steps, and the statement itself, spaces included.
    EXPECT_NE(
        std::find(lines.begin(), lines.end(),
                  "narrower type column NFE_ITENS.NRO_PEDIDO (VARCHAR(15), found VARCHAR(5)): "
                  "gate 2 (< 9103) NFE_ITENS columns+CriaEstruturaTabelaProdutoAliquotaST: "
                  "ALTER TABLE NFE_ITENS ADD NRO_PEDIDO VARCHAR(   15)"),
        lines.end());
    const std::string json = findingsJson(*check);
    // The JSON opens with the build and then the findings. Line breaks inside statements are
    // escaped as \n.
    EXPECT_EQ(json.rfind("{\"build\":9175,\"findings\":[{", 0), 0u) << json;
    EXPECT_NE(json.find("\"statement\":\"CREATE TRIGGER ENCARTE_ID FOR ENCARTE ACTIVE BEFORE "
                        "INSERT POSITION 0 AS\\nBEGIN\\n"),
              std::string::npos);

    // Only the stored build changes. The findings from gates above 51 (gate 52's row and gate 66's
    // index) drop out.
    c->execute("UPDATE PARAMETROS SET VERSAO_BANCO = 9150");
    check = verifica(*installation_);
    ASSERT_TRUE(check);
    auto at9150 = atEnd;
    // The expected list is derived from atEnd, not written again. Removing gates above 51 leaves
    // seven of the nine findings.
    at9150.erase(std::remove_if(at9150.begin(), at9150.end(),
                                [](const Found& f) { return std::get<3>(f) > 51; }),
                 at9150.end());
    EXPECT_EQ(found(*check), at9150);

    // An update from 9100 makes again what a refused statement does not overwrite; what it
    // cannot mend (a column already there, narrower; a trigger already there, inactive; a row of
    // a block that stops at its first row, already there) is said after its end text and listed.
    c->execute("UPDATE PARAMETROS SET VERSAO_BANCO = 9100");
    const auto log = atualiza(*installation_);
    const auto fim = std::find(log.begin(), log.end(), "ATUALIZAÇÃO CONCLUÍDA >>>>>>>>>>> ...");
    ASSERT_NE(fim, log.end());
    // Six lines from the end text onward: the end text, the count line, and four findings. The
    // other five breaks were made good again by the update.
    ASSERT_EQ(log.end() - fim, 6);
    EXPECT_EQ(fim[1], "Verificação da estrutura: 4 pendência(s) no banco após a atualização:");
    EXPECT_EQ(fim[3].rfind("inactive trigger MDFE_CIOT_ID: gate 9 (< 9112) ", 0), 0u) << fim[3];
    EXPECT_EQ(fim[2].rfind("narrower type column NFE_ITENS.NRO_PEDIDO", 0), 0u) << fim[2];
    EXPECT_EQ(fim[4].rfind("missing row NFCE_FORMAS_PAGAMENTO: DESCRICAO=TROCA: gate 23 ", 0), 0u)
        << fim[4];
    EXPECT_EQ(fim[5].rfind("missing row NFSE_TABELA_CODIGOS: CODIGO_SERVICO=1.02: gate 52 ", 0), 0u)
        << fim[5];
}

TEST(SchemaCheck, a_database_that_cannot_be_reached_is_no_check) {
    Installation installation(9175);
    RecordingOperator op;
    {
        auto c = installation.connect();
        // The connection lives in its own scope, so it is closed once the database is dropped and
        // before the check tries to connect.
        c->dropDatabase();
    }
    EXPECT_FALSE(verifica(installation, &op));
    // The failed connection is shown in a box through the operator that was passed in.
    EXPECT_FALSE(op.boxes.empty());
}

}  // namespace
}  // namespace quor::release::test
