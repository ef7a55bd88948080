// Step 9114 on a database the named structure steps have brought to build 9113: the objects it
// leaves (written out by hand from the data model), its run-log lines, and a second run.
#include <gmock/gmock.h>

#include "catalogue/catalogue.h"
#include "expected_parts.h"

namespace quor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Every column of the tables the step creates, built once in a function-local static and shared by
// reference with expectedStep9114. These tables are checked whole, so a column the step adds
// beyond this list is a difference too. Only ID is NOT NULL, and a trailing "", "NONE" pair means
// no default with COLLATE NONE.
const std::vector<ExpectedColumn>& createdTables() {
    static const std::vector<ExpectedColumn> columns = {
        {"BANCO_CONTA_BANCARIA", "ID", "INTEGER", false},
        {"BANCO_CONTA_BANCARIA", "ID_BANCO", "INTEGER"},
        {"BANCO_CONTA_BANCARIA", "CONTA", "VARCHAR(12)", true, "", "NONE"},
        {"BANCO_CONTA_BANCARIA", "CONTA_DV", "VARCHAR(5)", true, "", "NONE"},
        {"BANCO_CONTA_BANCARIA", "AGENCIA", "VARCHAR(8)", true, "", "NONE"},
        {"BANCO_CONTA_BANCARIA", "AGENCIA_DV", "VARCHAR(5)", true, "", "NONE"},
        {"BANCO_CONTA_BANCARIA", "CIDADE", "VARCHAR(50)", true, "", "NONE"},
        {"BANCO_CONTA_BANCARIA", "TIPO", "VARCHAR(8)", true, "", "NONE"},
        {"BANCO_CONTA_BANCARIA", "TITULAR", "VARCHAR(200)", true, "", "NONE"},
        {"BANCO_CONTA_BANCARIA", "TITULAR_DOCUMENTO", "VARCHAR(14)", true, "", "NONE"},
        {"BANCO_CONTA_BANCARIA", "STATUS", "VARCHAR(20)", true, "", "NONE"},
        {"BANCO_CONTA_BANCARIA", "VINCULADO", "NUMERIC(18,2)"},
        {"BANCO_CONTA_BANCARIA", "SALDO", "NUMERIC(18,2)"},
        {"BANCO_CONTA_BANCARIA", "OBS", "VARCHAR(500)", true, "", "NONE"},
        {"BANCO_CONTA_BANCARIA", "DESCRICAO_CONTA", "VARCHAR(30)", true, "", "NONE"},

        {"BANCO_CARTAO", "ID", "INTEGER", false},
        {"BANCO_CARTAO", "DIA_BASE", "INTEGER"},
        {"BANCO_CARTAO", "NOME_CARTAO", "VARCHAR(12)", true, "", "NONE"},
        {"BANCO_CARTAO", "STATUS", "VARCHAR(20)", true, "", "NONE"},
        {"BANCO_CARTAO", "LIMITE", "NUMERIC(18,2)"},

        {"RECIBO_PAGAR_CARTAO", "ID", "INTEGER", false},
        {"RECIBO_PAGAR_CARTAO", "ID_RECIBO_BAIXA", "INTEGER"},
        {"RECIBO_PAGAR_CARTAO", "ID_CONTA", "INTEGER"},
        {"RECIBO_PAGAR_CARTAO", "ID_CARTAO", "INTEGER"},
        {"RECIBO_PAGAR_CARTAO", "VALOR_BAIXADO", "NUMERIC(18,2)"},
        {"RECIBO_PAGAR_CH_EMPR", "ID", "INTEGER", false},
        {"RECIBO_PAGAR_CH_EMPR", "ID_RECIBO_BAIXA", "INTEGER"},
        {"RECIBO_PAGAR_CH_EMPR", "ID_CONTA", "INTEGER"},
        {"RECIBO_PAGAR_CH_EMPR", "VALOR_BAIXADO", "NUMERIC(18,2)"},
        {"RECIBO_PAGAR_CH_TERC", "ID", "INTEGER", false},
        {"RECIBO_PAGAR_CH_TERC", "ID_RECIBO_BAIXA", "INTEGER"},
        {"RECIBO_PAGAR_CH_TERC", "ID_CONTA", "INTEGER"},
        {"RECIBO_PAGAR_CH_TERC", "VALOR_BAIXADO", "NUMERIC(18,2)"},
        {"RECIBO_PAGAR_DEBITO", "ID", "INTEGER", false},
        {"RECIBO_PAGAR_DEBITO", "ID_RECIBO_BAIXA", "INTEGER"},
        {"RECIBO_PAGAR_DEBITO", "ID_CONTA_BANCARIA", "INTEGER"},
        {"RECIBO_PAGAR_DEBITO", "VALOR", "NUMERIC(18,2)"},
        {"RECIBO_PAGAR_PGTOS", "ID", "INTEGER", false},
        {"RECIBO_PAGAR_PGTOS", "ID_RECIBO_BAIXA", "INTEGER"},
        {"RECIBO_PAGAR_PGTOS", "DESCRICAO", "VARCHAR(50)"},
        {"RECIBO_PAGAR_PGTOS", "VALOR", "NUMERIC(18,2)"},
        {"RECIBO_PAGAR_ITENS", "ID", "INTEGER", false},
        {"RECIBO_PAGAR_ITENS", "ID_RECIBO_BAIXA", "INTEGER"},
        {"RECIBO_PAGAR_ITENS", "ID_CONTA", "INTEGER"},
        {"RECIBO_PAGAR_ITENS", "VALOR_BAIXADO", "NUMERIC(18,2)"},

        {"FINANCEIRO_MOV", "ID", "INTEGER", false},
        {"FINANCEIRO_MOV", "ID_USUARIO", "INTEGER"},
        {"FINANCEIRO_MOV", "ID_CONTA", "INTEGER"},
        {"FINANCEIRO_MOV", "ID_RECIBO", "INTEGER"},
        {"FINANCEIRO_MOV", "TIPO_RECIBO", "VARCHAR(20)", true, "", "NONE"},
        {"FINANCEIRO_MOV", "HISTORICO", "VARCHAR(600)", true, "", "NONE"},
        {"FINANCEIRO_MOV", "VALOR", "NUMERIC(18,2)", true, "0"},
        {"FINANCEIRO_MOV", "SALDO", "NUMERIC(18,2)", true, "0"},
        {"FINANCEIRO_MOV", "DC", "CHAR(1)", true, "", "NONE"},
        {"FINANCEIRO_MOV", "DT_LANC", "DATE"},
        {"FINANCEIRO_MOV", "HR_LANC", "TIME"},
        {"FINANCEIRO_MOV", "IND_CUSTO", "VARCHAR(20)"},
        {"FINANCEIRO_MOV", "TIPO_LANC", "VARCHAR(20)", true, "", "NONE"},

        {"ETIQUETAS_BOBINA", "ID", "INTEGER", false},
        {"ETIQUETAS_BOBINA", "DESCRICAO", "VARCHAR(80)", true, "", "NONE"},
        {"ETIQUETAS_BOBINA", "ARQUIVO", "VARCHAR(80)", true, "", "NONE"},
        {"ETIQUETAS_BOBINA", "TIPO", "VARCHAR(20)", true, "", "NONE"},
        {"ETIQUETAS_BOBINA", "IMPRESSORA_PADRAO", "VARCHAR(600)", true, "", "NONE"},
        {"ETIQUETAS_BOBINA", "TEXTO1", "VARCHAR(50)", true, "", "NONE"},
        {"ETIQUETAS_BOBINA", "TEXTO2", "VARCHAR(50)", true, "", "NONE"},
        {"ETIQUETAS_BOBINA", "PRECO1", "VARCHAR(50)", true, "", "NONE"},
        {"ETIQUETAS_BOBINA", "PRECO2", "VARCHAR(50)", true, "", "NONE"},
        {"ETIQUETAS_BOBINA", "TEXTO1_INI", "INTEGER"},
        {"ETIQUETAS_BOBINA", "TEXTO1_FIN", "INTEGER"},
        {"ETIQUETAS_BOBINA", "TEXTO2_INI", "INTEGER"},
        {"ETIQUETAS_BOBINA", "TEXTO2_FIN", "INTEGER"},
        {"ETIQUETAS_BOBINA", "CODIGO", "VARCHAR(50)", true, "", "NONE"},
        {"ETIQUETAS_BOBINA", "BARRAS", "VARCHAR(50)", true, "", "NONE"},
        {"ETIQUETAS_BOBINA", "UNIDADE_COMECIAL", "VARCHAR(50)"},
        {"ETIQUETAS_BOBINA", "REFERENCIA", "VARCHAR(50)"},

        {"CONTA_CAIXA", "ID", "INTEGER", false},
        {"CONTA_CAIXA", "DESCRICAO_CONTA", "VARCHAR(20)", true, "", "NONE"},
        {"CONTA_CAIXA", "VINCULADO", "NUMERIC(18,2)"},
        {"CONTA_CAIXA", "SALDO", "NUMERIC(18,2)"},

        {"BANCO", "ID", "INTEGER", false},
        {"BANCO", "BANCO", "INTEGER"},
        {"BANCO", "DESCRICAO_BANCO", "VARCHAR(80)", true, "", "NONE"},

        {"PLANO_CONTAS", "ID", "INTEGER", false},
        {"PLANO_CONTAS", "CONTA", "VARCHAR(8)", true, "", "NONE"},
        {"PLANO_CONTAS", "INDICE", "INTEGER"},
        {"PLANO_CONTAS", "ARVORE", "VARCHAR(10)", true, "", "NONE"},
        {"PLANO_CONTAS", "DESCRICAO", "VARCHAR(40)", true, "", "NONE"},
        {"PLANO_CONTAS", "TIPO", "VARCHAR(20)", true, "", "NONE"},
        {"PLANO_CONTAS", "DC", "CHAR(1)", true, "", "NONE"},
        {"PLANO_CONTAS", "OPERACIONAL", "CHAR(1)", true, "", "NONE"},
    };
    return columns;
}

// Columns the step adds to or changes in existing tables. These tables hold other columns the step
// does not touch, so they are checked with wholeTables false. "0" and "CURRENT_DATE" are default
// sources, written without the word DEFAULT.
const std::vector<ExpectedColumn>& changedColumns() {
    static const std::vector<ExpectedColumn> columns = {
        {"NFCE_ITENS", "CSOSN", "VARCHAR(3)"},
        {"NFCE", "RECUPERA_VENDA", "VARCHAR(50)"},
        {"NFCE", "NFCE_NUMERO_AUX", "INTEGER"},
        {"NFCE", "NFCE_SERIE", "VARCHAR(20)"},
        {"NOTA_COMPRA_DETALHE", "FCP_VALOR_STRET", "NUMERIC(18,2)", true, "0"},
        {"NOTA_COMPRA_DETALHE", "FCP_TAXA_STRET", "NUMERIC(18,2)", true, "0"},
        {"NOTA_COMPRA_DETALHE", "FCP_BASE_STRET", "NUMERIC(18,2)", true, "0"},
        {"LEVANTAMENTO", "DESCRICAO", "VARCHAR(100)"},
        {"LEVANTAMENTO_ITENS", "DT_LANCAMENTO", "DATE", true, "CURRENT_DATE"},
        {"LEVANTAMENTO_ITENS", "DT_COLETA", "DATE"},
        {"NFE", "OPERACAO_NAO_TRIBUTADA", "CHAR(1)"},
        {"CONTAS_RECEBER", "ID_BANCO", "INTEGER"},
        {"CONTAS_RECEBER", "CHEQUE_CONTA", "VARCHAR(20)", true, "", "NONE"},
        {"CONTAS_RECEBER", "CHEQUE_AGENCIA", "VARCHAR(15)", true, "", "NONE"},
        {"CONTAS_RECEBER", "CHEQUE_CIDADE", "VARCHAR(50)", true, "", "NONE"},
        {"CONTAS_RECEBER", "CHEQUE_TITULAR", "VARCHAR(100)", true, "", "NONE"},
        {"CONTAS_RECEBER", "FOTO", "VARCHAR(300)"},
        {"RECIBO_PAGAR", "ID_OPERADOR", "INTEGER"},
        {"RECIBO_PAGAR", "DT_EMISSAO", "DATE"},
        {"RECIBO_PAGAR", "HR_BAIXA", "TIME"},
        {"CONTAS_PAGAR", "ID_CONTA_BANCARIA", "INTEGER"},
        {"CONTAS_PAGAR", "ID_CARTAO", "INTEGER"},
        {"CONTAS_PAGAR", "VLR_BX_PARCIAL", "DOUBLE PRECISION"},
        {"CONTAS_PAGAR", "FOTO", "VARCHAR(300)"},
    };
    return columns;
}

// The lines of a first run on a database without a view V_.
const std::vector<std::string> kFirstRunLines = {
    "Release 9114 4 ALTER TABLE RECIBO_PAGAR ...",
    "Release 9114 41 INSERT INTO FORNECEDOR PADRAO ...",
    "Release 9114 0 CREATE TABLE BANCO_CONTA_BANCARIA ...",
    "Release 9114 5 CREATE TABLE BANCO_CARTAO ...",
    "Release 9114 6 CREATE GENERATOR BANCO_CARTAO_GEN ...",
    "Release 9114 7 CREATE TRIGGER BANCO_CARTAO_ID ...",
    "Release 9114 8 CREATE TABLE RECIBO_PAGAR_CARTAO ...",
    "Release 9114 9 CREATE GENERATOR RECIBO_PAGAR_CARTAO_GEN ...",
    "Release 9114 10 CREATE TRIGGER RECIBO_PAGAR_CARTAO_ID ...",
    "Release 9114 11 CREATE TABLE RECIBO_PAGAR_CH_EMPR ...",
    "Release 9114 12 CREATE GENERATOR RECIBO_PAGAR_CH_EMPR_GEN ...",
    "Release 9114 13 CREATE TRIGGER RECIBO_PAGAR_CH_EMPR_ID ...",
    "Release 9114 14 CREATE TABLE RECIBO_PAGAR_CH_TERC ...",
    "Release 9114 15 CREATE GENERATOR RECIBO_PAGAR_CH_TERC_GEN ...",
    "Release 9114 16 CREATE TRIGGER RECIBO_PAGAR_CH_TERC_ID ...",
    "Release 9114 17 CREATE TABLE RECIBO_PAGAR_DEBITO ...",
    "Release 9114 18 CREATE GENERATOR RECIBO_PAGAR_DEBITO_GEN ...",
    "Release 9114 19 CREATE TRIGGER RECIBO_PAGAR_DEBITO_ID ...",
    "Release 9114 20 CREATE TABLE FINANCEIRO_MOV ...",
    "Release 9114 21 CREATE GENERATOR FINANCEIRO_MOV_GEN ...",
    "Release 9114 22 CREATE TRIGGER FINANCEIRO_MOV_ID FOR ...",
    "Release 9114 23 CREATE TABLE RECIBO_PAGAR_PGTOS ...",
    "Release 9114 24 CREATE GENERATOR RECIBO_PAGAR_PGTOS_GEN ...",
    "Release 9114 25 CREATE TRIGGER RECIBO_PAGAR_PGTOS_ID ...",
    "Release 9114 26 CREATE TABLE RECIBO_PAGAR_ITENS ...",
    "Release 9114 27 CREATE GENERATOR RECIBO_PAGAR_ITENS_GEN ...",
    "Release 9114 28 CREATE TRIGGER RECIBO_PAGAR_ITENS_ID ...",
    "Release 9114 29 CREATE TRIGGER CONTAS_PAGAR_INSERT FOR CONTAS_PAGAR ACTIVE BEFORE INSERT "
    "POSITION 0 AS ...",
    "Release 9114 30 CREATE TABLE ETIQUETAS_BOBINA ...",
    "Release 9114 31 CREATE GENERATOR ETIQUETAS_BOBINA_GEN ...",
    "Release 9114 32 CREATE TRIGGER ETIQUETAS_BOBINA_ID ...",
    "Release 9114 33 CREATE TABLE CONTA_CAIXA ...",
    "Release 9114 34 CREATE TABLE BANCO ...",
    "Release 9114 35 CREATE TABLE PLANO_CONTAS ...",
    "Release 9114 36 CREATE GENERATOR RECIBO_PAGAR_GEN ...",
    "Release 9114 37 CREATE TRIGGER RECIBO_PAGAR_ID ...",
    "Release 9114 38 CREATE TRIGGER RECIBO_PAGAR_DELETE ...",
    "Release 9114 39 Bloco Alter nas tabs ...",
    "Release 9114 40 INSERT INTO CONTA_CAIXA ...",
    "Release 9114 41 INSERT INTO BANCO ...",
    "Release 9114 42 insert permissoes ...",
    "Release 9114 43 insert permissoes 2 ...",
    "Release 9114 44 INSERT INTO BANCO_CARTAO ...",
    "Release 9114 45 INSERT INTO PLANO_CONTAS ...",
};

// The tables the step creates with a primary key on ID.
struct Keyed {
    const char* table;
    const char* primaryKeyName;  // nullptr: unnamed
    // When true, the table must have a generator named <table>_GEN and a BEFORE INSERT trigger
    // named <table>_ID. When false, it must have no such generator.
    bool keyTrigger;
};
// Thirteen tables: three have a named primary key, and two (BANCO_CONTA_BANCARIA and CONTA_CAIXA)
// have no key trigger. The list is shared by the schema test and expectedStep9114.
const Keyed kKeyed[] = {
    {"BANCO_CONTA_BANCARIA", nullptr, false},
    {"BANCO_CARTAO", nullptr, true},
    {"RECIBO_PAGAR_CARTAO", nullptr, true},
    {"RECIBO_PAGAR_CH_EMPR", nullptr, true},
    {"RECIBO_PAGAR_CH_TERC", nullptr, true},
    {"RECIBO_PAGAR_DEBITO", nullptr, true},
    {"RECIBO_PAGAR_PGTOS", nullptr, true},
    {"RECIBO_PAGAR_ITENS", nullptr, true},
    {"FINANCEIRO_MOV", "PK_FINANCEIRO_MOV", true},
    {"ETIQUETAS_BOBINA", "PK_ETIQUETAS_BOBINA", true},
    {"CONTA_CAIXA", nullptr, false},
    {"BANCO", nullptr, true},
    {"PLANO_CONTAS", "PK_PLANO_CONTAS", true},
};

// Starts from the build-9113 template, unlike the rows tests, which use the default one.
class Step9114 : public CatalogueFixture {
protected:
    // The database as the alignment hands it to step 9114.
    Step9114() : CatalogueFixture(templates::kBase9113) {}
};

// One run on the 9113 copy, then a check of every object the data model lists: created tables
// whole, changed columns alone, three dropped columns, primary keys, generators and triggers.
TEST_F(Step9114, leaves_every_object_of_the_data_model) {
    release::CriaEstruturaTabelas9114(ctx);

    EXPECT_THAT(columnDifferences(db(), createdTables()), IsEmpty());
    EXPECT_THAT(columnDifferences(db(), changedColumns(), /*wholeTables=*/false), IsEmpty());
    // Columns the step removes: FONTE from RECIBO_PAGAR, and ANO and MES from LEVANTAMENTO.
    for (const auto& [table, gone] :
         {std::pair{"RECIBO_PAGAR", "FONTE"}, std::pair{"LEVANTAMENTO", "ANO"},
          std::pair{"LEVANTAMENTO", "MES"}}) {
        // A missing table yields no columns and passes here. The changedColumns check above still
        // reports it, because that list names columns of both tables.
        for (const auto& c : actualColumns(db(), table)) EXPECT_NE(c.column, gone) << table;
    }

    // Triggers on tables the step alters rather than creates, with the key triggers of kKeyed
    // appended below. An entry without a type takes BEFORE INSERT, position 0 and active.
    std::vector<ExpectedTrigger> triggers = {
        {"CONTAS_PAGAR", "CONTAS_PAGAR_INSERT"},
        {"RECIBO_PAGAR", "RECIBO_PAGAR_ID"},
        {"RECIBO_PAGAR", "RECIBO_PAGAR_DELETE", "BEFORE DELETE"},
    };
    for (const auto& k : kKeyed) {
        SCOPED_TRACE(k.table);
        const std::string table = k.table;
        const auto pk = primaryKey(db(), table);
        // ASSERT returns from the whole test body, so a missing key ends the loop. It also guards
        // the pk-> reads below.
        ASSERT_TRUE(pk.has_value());
        // Each key must be on ID alone, so a composite key would differ here.
        EXPECT_EQ(pk->columns, std::vector<std::string>{"ID"});
        // A null name means the key was declared without one, so a server-given INTEG_ name is
        // expected.
        if (k.primaryKeyName)
            EXPECT_EQ(pk->constraintName, k.primaryKeyName);
        else
            EXPECT_TRUE(pk->unnamed()) << pk->constraintName;
        // Compared both ways: a generator on a table without a key trigger fails, just as a
        // missing one does.
        EXPECT_EQ(generatorExists(db(), table + "_GEN"), k.keyTrigger);
        if (k.keyTrigger) triggers.push_back({table, table + "_ID"});
    }
    // RECIBO_PAGAR is not in kKeyed because the step alters it, so its generator is checked here.
    EXPECT_TRUE(generatorExists(db(), "RECIBO_PAGAR_GEN"));
    // Fourteen triggers in all: the three above and eleven key triggers.
    EXPECT_THAT(triggerDifferences(db(), triggers), IsEmpty());
}

// The step must be able to run twice. A second run logs only the alter block and leaves the
// structure and the accounts unchanged.
TEST_F(Step9114, logs_its_lines_in_order_and_a_second_run_logs_only_the_alter_block) {
    release::CriaEstruturaTabelas9114(ctx);
    EXPECT_THAT(takeLines(), ElementsAreArray(kFirstRunLines));
    // structureSnapshot leaves out generator values, so a rerun that sets RECIBO_PAGAR_GEN from
    // existing receipts does not count as a change.
    const auto structure = structureSnapshot(db());
    // Taken so the rerun can be shown not to insert the default accounts again.
    const auto contas = db().scalar("SELECT COUNT(*) FROM PLANO_CONTAS")->asInt();

    release::CriaEstruturaTabelas9114(ctx);

    EXPECT_THAT(takeLines(), ElementsAre("Release 9114 39 Bloco Alter nas tabs ..."));
    EXPECT_EQ(structureSnapshot(db()), structure);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PLANO_CONTAS")->asInt(), contas);
}

TEST_F(Step9114, with_a_view_v_drops_and_recreates_banco_and_conta_caixa) {
    db().execute("CREATE TABLE BANCO (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(30))");
    db().execute("INSERT INTO BANCO (ID, NOME) VALUES (1, 'ANTIGO')");
    db().execute("CREATE TABLE CONTA_CAIXA (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(30))");
    db().execute("INSERT INTO CONTA_CAIXA (ID, NOME) VALUES (7, 'ANTIGA')");
    db().execute("CREATE VIEW V_ (ID) AS SELECT ID FROM BANCO");

    release::CriaEstruturaTabelas9114(ctx);

    const auto lines = takeLines();
    // Checked first so that lines.begin() + 3 stays within the vector.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_THAT(
        std::vector<std::string>(lines.begin(), lines.begin() + 3),
        ElementsAre("Release 9114 1 DROP VIEW V_ ...", "Release 9114 2 DROP TABLE BANCO ...",
                    "Release 9114 3 DROP TABLE CONTA_CAIXA ..."));
    EXPECT_FALSE(tableExists(db(), "V_"));
    // wholeTables defaults to true, so a leftover NOME column would show as a difference.
    EXPECT_THAT(columnDifferences(
                    db(), {{"BANCO", "ID", "INTEGER", false},
                           {"BANCO", "BANCO", "INTEGER"},
                           {"BANCO", "DESCRICAO_BANCO", "VARCHAR(80)", true, "", "NONE"},
                           {"CONTA_CAIXA", "ID", "INTEGER", false},
                           {"CONTA_CAIXA", "DESCRICAO_CONTA", "VARCHAR(20)", true, "", "NONE"},
                           {"CONTA_CAIXA", "VINCULADO", "NUMERIC(18,2)"},
                           {"CONTA_CAIXA", "SALDO", "NUMERIC(18,2)"}}),
                IsEmpty());
    // Eleven rows is the default bank list, so the old row 'ANTIGO' did not survive the drop.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM BANCO")->asInt(), 11);
    EXPECT_EQ(db().scalar("SELECT DESCRICAO_CONTA FROM CONTA_CAIXA WHERE ID = 1")->asString(),
              "CONTA CAIXA");
}

// An NFCE_SERIE already present as VARCHAR(5) must end as VARCHAR(20). Passing false limits the
// check to that column.
TEST_F(Step9114, an_existing_nfce_serie_is_widened) {
    db().execute("ALTER TABLE NFCE ADD NFCE_SERIE VARCHAR(5)");
    release::CriaEstruturaTabelas9114(ctx);
    EXPECT_THAT(columnDifferences(db(), {{"NFCE", "NFCE_SERIE", "VARCHAR(20)"}}, false), IsEmpty());
}

}  // namespace
}  // namespace quor::test

namespace quor::test {

// Gathers the step's expected objects from the same lists the tests above check. It is defined
// outside the anonymous namespace, so code outside this file can link to it, while createdTables,
// changedColumns and kKeyed stay local. Tables with a key trigger go through p.keyed, the others
// only into p.keys.
ExpectedPart expectedStep9114() {
    ExpectedPart p;
    p.tables = createdTables();
    p.columns = changedColumns();
    // The same three non-key triggers that leaves_every_object_of_the_data_model expects.
    p.triggers = {{"CONTAS_PAGAR", "CONTAS_PAGAR_INSERT"},
                  {"RECIBO_PAGAR", "RECIBO_PAGAR_ID"},
                  {"RECIBO_PAGAR", "RECIBO_PAGAR_DELETE", "BEFORE DELETE"}};
    p.generators = {"RECIBO_PAGAR_GEN"};
    for (const auto& k : kKeyed) {
        // nullptr becomes an empty name, since a std::string cannot be built from a null pointer.
        const std::string name = k.primaryKeyName ? k.primaryKeyName : "";
        if (k.keyTrigger)
            p.keyed(k.table, name);
        else
            p.keys.push_back({k.table, name});
    }
    return p;
}

}  // namespace quor::test
