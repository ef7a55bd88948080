// The named structure steps on the base schema: the objects they leave, written out by hand
// from the data model, and a second run that changes nothing.
#include <gmock/gmock.h>

#include "catalogue/catalogue.h"
#include "expected_parts.h"

namespace quor::test {
namespace {

using ::testing::IsEmpty;

// Runs the five structure steps in the order the alignment runs them.
void runStructureSteps(release::StepContext& ctx) {
    // Each call goes through ctx, so the tests see the same statements the alignment runs;
    // repeating the whole sequence must be harmless, as second_run_changes_no_structure_and_no_row
    // checks.
    release::CriaEstruturaTabelaProdutoAliquotaST(ctx);
    release::CriaEstruturaTabelaEncartePromocional(ctx);
    release::CriaEstruturaTabelaProdutoMovimentacao(ctx);
    release::CriaEstruturaTabelaMDFe(ctx);
    release::CriaEstruturaTabelaRedeTEF(ctx);
}

// Every column of every table the steps create, compared as whole tables, so a column missing here
// or an extra one in the database fails. Fields are table, column, type, a flag that is false only
// on each ID column, the default text and the collation. Defaults are compared as written, so the
// character default is the quoted "'N'" while numeric ones are bare "0". Built once and shared by
// the test and expectedNamedStructures.
const std::vector<ExpectedColumn>& createdTables() {
    static const std::vector<ExpectedColumn> columns = {
        {"PRODUTOS_ALIQUOTAS_ST", "ID", "INTEGER", false},
        {"PRODUTOS_ALIQUOTAS_ST", "UF", "VARCHAR(2)", true, "", "NONE"},
        {"PRODUTOS_ALIQUOTAS_ST", "ID_PRODUTO", "INTEGER"},
        {"PRODUTOS_ALIQUOTAS_ST", "BARRAS", "VARCHAR(30)", true, "", "NONE"},
        {"PRODUTOS_ALIQUOTAS_ST", "PRODUTO", "VARCHAR(120)", true, "", "NONE"},
        {"PRODUTOS_ALIQUOTAS_ST", "ALIQUOTA", "NUMERIC(18,4)"},

        {"ENCARTE", "ID", "INTEGER", false},
        {"ENCARTE", "ID_OPERADOR", "INTEGER"},
        {"ENCARTE", "DESCRICAO", "VARCHAR(100)", true, "", "NONE"},
        {"ENCARTE", "DT_INICIAL", "DATE"},
        {"ENCARTE", "DT_FINAL", "DATE"},

        {"ENCARTE_ITENS", "ID", "INTEGER", false},
        {"ENCARTE_ITENS", "ID_ENCARTE", "INTEGER"},
        {"ENCARTE_ITENS", "ID_PRODUTO", "INTEGER"},
        {"ENCARTE_ITENS", "VALOR", "NUMERIC(18,2)"},

        {"PRODUTOS_MOVIMENTACAO", "ID", "INTEGER", false},
        {"PRODUTOS_MOVIMENTACAO", "DT_MOVIMENTO", "DATE"},
        {"PRODUTOS_MOVIMENTACAO", "HR_MOVIMENTO", "TIME"},
        {"PRODUTOS_MOVIMENTACAO", "ID_PRODUTO", "INTEGER"},
        {"PRODUTOS_MOVIMENTACAO", "ID_USUARIO", "INTEGER"},
        {"PRODUTOS_MOVIMENTACAO", "ID_ORIGEM", "INTEGER"},
        {"PRODUTOS_MOVIMENTACAO", "TP_ORIGEM", "VARCHAR(50)", true, "", "NONE"},
        {"PRODUTOS_MOVIMENTACAO", "HISTORICO", "VARCHAR(5000)", true, "", "NONE"},
        {"PRODUTOS_MOVIMENTACAO", "ACAO", "VARCHAR(50)"},
        {"PRODUTOS_MOVIMENTACAO", "MOVIMENTO", "NUMERIC(18,4)", true, "0"},
        {"PRODUTOS_MOVIMENTACAO", "ESTOQUE", "NUMERIC(18,4)", true, "0"},
        {"PRODUTOS_MOVIMENTACAO", "SALDO", "NUMERIC(18,4)"},

        {"MDFE", "ID", "INTEGER", false},
        {"MDFE", "ID_USUARIO", "INTEGER"},
        {"MDFE", "MDFE_NUMERO", "INTEGER"},
        {"MDFE", "MDFE_MODELO", "INTEGER"},
        {"MDFE", "MDFE_SERIE", "INTEGER"},
        {"MDFE", "MDFE_AMBIENTE", "INTEGER"},
        {"MDFE", "MDFE_DATA_AUTORIZACAO", "DATE"},
        {"MDFE", "MDFE_DATA_EMISSAO", "DATE"},
        {"MDFE", "MDFE_DATA_SAIDA", "DATE"},
        {"MDFE", "MDFE_HR_EMISSAO", "VARCHAR(30)", true, "", "NONE"},
        {"MDFE", "MDFE_HR_SAIDA", "VARCHAR(30)", true, "", "NONE"},
        {"MDFE", "MDFE_DH_AUTORIZACAO", "VARCHAR(30)", true, "", "NONE"},
        {"MDFE", "MDFE_CHAVE_ACESSO", "VARCHAR(44)", true, "", "NONE"},
        {"MDFE", "MDFE_CHAVE_ORIGINAL", "VARCHAR(44)", true, "", "NONE"},
        {"MDFE", "MDFE_PROTOCOLO", "VARCHAR(100)", true, "", "NONE"},
        {"MDFE", "MDFE_RECIBO", "VARCHAR(45)", true, "", "NONE"},
        {"MDFE", "MDFE_ENVIO", "VARCHAR(20)", true, "", "NONE"},
        {"MDFE", "MDFE_STATUS", "VARCHAR(30)", true, "", "NONE"},
        {"MDFE", "MDFE_MODALIDADE", "VARCHAR(30)", true, "", "NONE"},
        {"MDFE", "MDFE_TIPO_EMITENTE", "VARCHAR(40)", true, "", "NONE"},
        {"MDFE", "MDFE_UF_CARREGAMENTO", "CHAR(2)", true, "", "NONE"},
        {"MDFE", "MDFE_UF_DESCARREGAMENTO", "CHAR(2)", true, "", "NONE"},
        {"MDFE", "MDFE_QTDE_CTE", "INTEGER"},
        {"MDFE", "MDFE_QTDE_NFE", "INTEGER"},
        {"MDFE", "MDFE_QTDE_NFA", "INTEGER"},
        {"MDFE", "MDFE_PESOBRUTO_CARGA", "NUMERIC(18,3)"},
        {"MDFE", "VALOR_FINAL", "DECIMAL(18,6)", true, "0"},
        {"MDFE", "CANCELADO", "CHAR(1)", true, "", "NONE"},
        {"MDFE", "NOME_COMPUTADOR", "VARCHAR(100)", true, "", "NONE"},
        {"MDFE", "NOME_CAIXA", "VARCHAR(30)", true, "", "NONE"},
        {"MDFE", "CPF_CNPJ_AUTORDOWNLOAD", "VARCHAR(14)", true, "", "NONE"},
        {"MDFE", "TIPO_OPERACAO", "VARCHAR(10)", true, "", "NONE"},
        {"MDFE", "DATA_CANCELAMENTO", "DATE"},
        {"MDFE", "OBS_CONTRIBUINTE", "VARCHAR(800)", true, "", "NONE"},
        {"MDFE", "OBS_CPL", "VARCHAR(5000)", true, "", "NONE"},
        {"MDFE", "REFERENCIADA", "CHAR(1)", true, "'N'", "NONE"},
        {"MDFE", "MDFE_UNID_CARGA", "INTEGER"},
        {"MDFE", "EMAIL", "VARCHAR(300)", true, "", "NONE"},
        {"MDFE", "FRETE_TRANSP_CNPJCPF", "VARCHAR(14)", true, "", "NONE"},
        {"MDFE", "FRETE_TRANSP_UF", "VARCHAR(2)", true, "", "NONE"},
        {"MDFE", "FRETE_TRANSP_IE", "VARCHAR(14)", true, "", "NONE"},
        {"MDFE", "FRETE_TRANSP_RZSOCIAL", "VARCHAR(60)", true, "", "NONE"},
        {"MDFE", "FRETE_TRANSP_CIDADE", "VARCHAR(60)", true, "", "NONE"},
        {"MDFE", "FRETE_TRANSP_ENDERECO", "VARCHAR(60)", true, "", "NONE"},
        {"MDFE", "FRETE_VEICULO_PLACA", "VARCHAR(7)", true, "", "NONE"},
        {"MDFE", "FRETE_VEICULO_ANTT", "VARCHAR(20)", true, "", "NONE"},
        {"MDFE", "FRETE_VEICULO_UF", "VARCHAR(2)", true, "", "NONE"},
        {"MDFE", "FRETE_VEICULO_TIPO_RODADO", "INTEGER"},
        {"MDFE", "FRETE_VEICULO_TIPO_CARROCERIA", "INTEGER"},
        {"MDFE", "FRETE_VEICULO_RENAVAM", "VARCHAR(30)", true, "", "NONE"},
        {"MDFE", "FRETE_VEICULO_ID_VEICULO", "VARCHAR(9)", true, "", "NONE"},
        {"MDFE", "FRETE_VEICULO_TARA", "INTEGER"},
        {"MDFE", "FRETE_VEICULO_CAPACIDADE_KG", "INTEGER"},
        {"MDFE", "FRETE_VEICULO_CAPACIDADE_M3", "INTEGER"},
        {"MDFE", "FRETE_VEICULO_EMIT_PROTERC", "CHAR(1)", true, "", "NONE"},
        {"MDFE", "FRETE_VEICULO_EMIT_TERC_NOME", "VARCHAR(60)", true, "", "NONE"},
        {"MDFE", "FRETE_VEICULO_EMIT_TERC_RNTRC", "VARCHAR(8)", true, "", "NONE"},
        {"MDFE", "FRETE_VEICULO_EMIT_TERC_CPFCNPJ", "VARCHAR(14)", true, "", "NONE"},
        {"MDFE", "FRETE_VEICULO_EMIT_TERC_IE", "VARCHAR(14)", true, "", "NONE"},
        {"MDFE", "FRETE_VEICULO_EMIT_TERC_UF", "VARCHAR(2)", true, "", "NONE"},
        {"MDFE", "FRETE_VEICULO_EMIT_TERC_TPPROPR", "INTEGER"},
        {"MDFE", "MDFE_ENCERR_CHAVE", "VARCHAR(52)", true, "", "NONE"},
        {"MDFE", "MDFE_ENCERR_PROTOCOLO", "VARCHAR(100)", true, "", "NONE"},
        {"MDFE", "MDFE_ENCERR_DH_AUTORIZACAO", "VARCHAR(30)", true, "", "NONE"},
        {"MDFE", "MDFE_ENCERR_DT_AUTORIZACAO", "DATE"},

        {"MDFE_CIOT", "ID", "INTEGER", false},
        {"MDFE_CIOT", "ID_MDFE", "INTEGER"},
        {"MDFE_CIOT", "CIOT", "VARCHAR(12)", true, "", "NONE"},
        {"MDFE_CIOT", "CPF_CNPJ", "VARCHAR(14)", true, "", "NONE"},
        {"MDFE_CONDUTORES", "ID", "INTEGER", false},
        {"MDFE_CONDUTORES", "ID_MDFE", "INTEGER"},
        {"MDFE_CONDUTORES", "DESCRICAO", "VARCHAR(60)", true, "", "NONE"},
        {"MDFE_CONDUTORES", "CPF", "VARCHAR(11)", true, "", "NONE"},
        {"MDFE_LACRE", "ID", "INTEGER", false},
        {"MDFE_LACRE", "ID_MDFE", "INTEGER"},
        {"MDFE_LACRE", "LACRE", "VARCHAR(60)", true, "", "NONE"},
        {"MDFE_MUNICIPIO_CARREG", "ID", "INTEGER", false},
        {"MDFE_MUNICIPIO_CARREG", "ID_MDFE", "INTEGER"},
        {"MDFE_MUNICIPIO_CARREG", "CODIGO_MUNICIPIO", "INTEGER"},
        {"MDFE_MUNICIPIO_CARREG", "MUNICIPIO", "VARCHAR(50)", true, "", "NONE"},
        {"MDFE_MUNICIPIO_CARREG", "UF", "VARCHAR(2)", true, "", "NONE"},
        {"MDFE_MUNICIPIO_DESCARREG", "ID", "INTEGER", false},
        {"MDFE_MUNICIPIO_DESCARREG", "ID_MDFE", "INTEGER"},
        {"MDFE_MUNICIPIO_DESCARREG", "ID_MUNICIPIO", "INTEGER"},
        {"MDFE_MUNICIPIO_DESCARREG", "CODIGO_MUNICIPIO", "INTEGER"},
        {"MDFE_MUNICIPIO_DESCARREG", "MUNICIPIO", "VARCHAR(50)", true, "", "NONE"},
        {"MDFE_MUNICIPIO_DESCARREG", "UF", "VARCHAR(2)", true, "", "NONE"},
        {"MDFE_MUNICIPIO_DESCARREG", "CHAVE", "VARCHAR(60)", true, "", "NONE"},
        {"MDFE_MUNICIPIO_DESCARREG", "SEG_CHAVE", "VARCHAR(45)", true, "", "NONE"},
        {"MDFE_MUNICIPIO_DESCARREG", "VALOR_FINAL", "DECIMAL(18,6)", true, "0"},
        {"MDFE_MUNICIPIO_DESCARREG", "PESO", "DECIMAL(18,3)", true, "0"},
        {"MDFE_REBOQUE", "ID", "INTEGER", false},
        {"MDFE_REBOQUE", "ID_MDFE", "INTEGER"},
        {"MDFE_REBOQUE", "PLACA", "VARCHAR(7)", true, "", "NONE"},
        {"MDFE_REBOQUE", "UF", "VARCHAR(2)", true, "", "NONE"},
        {"MDFE_REBOQUE", "TIPO_CARROCERIA", "INTEGER"},
        {"MDFE_REBOQUE", "RENAVAM", "VARCHAR(30)", true, "", "NONE"},
        {"MDFE_REBOQUE", "ID_VEICULO", "VARCHAR(9)", true, "", "NONE"},
        {"MDFE_REBOQUE", "TARA", "INTEGER"},
        {"MDFE_REBOQUE", "CAPACIDADE_KG", "INTEGER"},
        {"MDFE_REBOQUE", "CAPACIDADE_M3", "INTEGER"},
        {"MDFE_REBOQUE", "EMIT_PROTERC", "CHAR(1)", true, "", "NONE"},
        {"MDFE_REBOQUE", "EMIT_TERC_NOME", "VARCHAR(60)", true, "", "NONE"},
        {"MDFE_REBOQUE", "EMIT_TERC_RNTRC", "VARCHAR(8)", true, "", "NONE"},
        {"MDFE_REBOQUE", "EMIT_TERC_CPFCNPJ", "VARCHAR(14)", true, "", "NONE"},
        {"MDFE_REBOQUE", "EMIT_TERC_IE", "VARCHAR(14)", true, "", "NONE"},
        {"MDFE_REBOQUE", "EMIT_TERC_UF", "VARCHAR(2)", true, "", "NONE"},
        {"MDFE_REBOQUE", "EMIT_TERC_TPPROPR", "INTEGER"},
        {"MDFE_SEGURO", "ID", "INTEGER", false},
        {"MDFE_SEGURO", "ID_MDFE", "INTEGER"},
        {"MDFE_SEGURO", "SEG_RESP_TP", "INTEGER"},
        {"MDFE_SEGURO", "SEG_RESP_CNPJCPF", "VARCHAR(14)", true, "", "NONE"},
        {"MDFE_SEGURO", "SEG_NOME", "VARCHAR(30)", true, "", "NONE"},
        {"MDFE_SEGURO", "SEG_CNPJ", "VARCHAR(14)", true, "", "NONE"},
        {"MDFE_SEGURO", "SEG_APOLICE", "VARCHAR(20)", true, "", "NONE"},
        {"MDFE_SEGURO_AVERBACAO", "ID", "INTEGER", false},
        {"MDFE_SEGURO_AVERBACAO", "ID_SEG", "INTEGER"},
        {"MDFE_SEGURO_AVERBACAO", "NRO_AVERBACAO", "VARCHAR(40)", true, "", "NONE"},
        {"MDFE_UF_PERCURSO", "ID", "INTEGER", false},
        {"MDFE_UF_PERCURSO", "ID_MDFE", "INTEGER"},
        {"MDFE_UF_PERCURSO", "UF", "VARCHAR(2)", true, "", "NONE"},
        {"MDFE_VALE_PEDAGIO", "ID", "INTEGER", false},
        {"MDFE_VALE_PEDAGIO", "ID_MDFE", "INTEGER"},
        {"MDFE_VALE_PEDAGIO", "NRO_COMPROV", "VARCHAR(20)", true, "", "NONE"},
        {"MDFE_VALE_PEDAGIO", "VALOR", "DECIMAL(18,6)", true, "0"},
        {"MDFE_VALE_PEDAGIO", "CNPJ_FORN", "VARCHAR(14)", true, "", "NONE"},
        {"MDFE_VALE_PEDAGIO", "CPF_CNPJ_RESP", "VARCHAR(14)", true, "", "NONE"},

        {"MOTORISTAS", "ID", "INTEGER", false},
        {"MOTORISTAS", "DESCRICAO", "VARCHAR(60)", true, "", "NONE"},
        {"MOTORISTAS", "CPF", "VARCHAR(11)", true, "", "NONE"},
        {"MOTORISTAS", "CNH", "VARCHAR(20)", true, "", "NONE"},
        {"SEGURADORA", "ID", "INTEGER", false},
        {"SEGURADORA", "NOME", "VARCHAR(30)", true, "", "NONE"},
        {"SEGURADORA", "CNPJ", "VARCHAR(14)", true, "", "NONE"},

        {"REDES_TEF", "ID", "INTEGER", false},
        {"REDES_TEF", "CODIGO_REDE", "CHAR(3)", true, "", "NONE"},
        {"REDES_TEF", "NOME_REDE", "VARCHAR(100)", true, "", "NONE"},
        {"REDES_TEF", "NOME_REDE_TEF", "VARCHAR(50)", true, "", "NONE"},
        {"REDES_TEF", "CNPJ_REDE", "VARCHAR(14)", true, "", "NONE"},
    };
    return columns;
}

// Columns the steps add to the suite's tables (the tables hold others, so only these are
// compared).
const std::vector<ExpectedColumn>& addedColumns() {
    // Compared with wholeTables=false because these tables hold other columns, so only these
    // entries must match. The last three are the same additions the RedeTef tests look for.
    static const std::vector<ExpectedColumn> columns = {
        {"NOTA_COMPRA_DETALHE", "FCP_TAXA_ST", "NUMERIC(18,2)"},
        {"NOTA_COMPRA_DETALHE", "FCP_VALOR_ST", "NUMERIC(18,2)"},
        {"NOTA_COMPRA_DETALHE", "FCP_BASE_ST", "NUMERIC(18,2)"},
        {"VEICULO", "TIPO_CARROCERIA", "INTEGER"},
        {"VEICULO", "TIPO_RODADO", "INTEGER"},
        {"VEICULO", "TARA_KG", "NUMERIC(18,2)"},
        {"VEICULO", "RENAVAM", "VARCHAR(30)"},
        {"VEICULO", "CAPACIDADE_KG", "NUMERIC(18,2)"},
        {"VEICULO", "CAPACIDADE_M3", "NUMERIC(18,2)"},
        {"VEICULO", "EMIT_PROTERC", "CHAR(1)", true, "", "NONE"},
        {"VEICULO", "EMIT_TERC_NOME", "VARCHAR(60)", true, "", "NONE"},
        {"VEICULO", "EMIT_TERC_RNTRC", "VARCHAR(8)", true, "", "NONE"},
        {"VEICULO", "EMIT_TERC_CPFCNPJ", "VARCHAR(14)", true, "", "NONE"},
        {"VEICULO", "EMIT_TERC_IE", "VARCHAR(14)", true, "", "NONE"},
        {"VEICULO", "EMIT_TERC_UF", "VARCHAR(2)", true, "", "NONE"},
        {"VEICULO", "EMIT_TERC_TPPROPR", "INTEGER"},
        {"EMITENTE", "EMAIL", "VARCHAR(100)"},
        {"NFCE_TEF_REDES", "CODIGO_REDE", "CHAR(3)", true, "", "NONE"},
        {"NFCE", "TIPO_IMPORT", "VARCHAR(20)"},
        {"NFCE", "SAT_NRO_SESSAO", "INTEGER"},
    };
    return columns;
}

// One entry per created table, each with a primary key on ID.
struct KeyedTable {
    const char* table;
    const char* primaryKeyName;  // nullptr: declared without a name
    // Also decides the generator: the test expects <table>_GEN to exist exactly when this is true,
    // and expectedNamedStructures uses it to choose keyed over a bare key.
    bool keyTrigger;             // <table>_ID from <table>_GEN
};

// Eighteen tables: four with a named key and fourteen declared without a name. MOTORISTAS is the
// only one with a key but no generator and no key trigger.
const KeyedTable kKeyedTables[] = {
    {"PRODUTOS_ALIQUOTAS_ST", "PK_PRODUTOS_ALIQUOTAS_ST", true},
    {"ENCARTE", "PK_ENCARTE", true},
    {"ENCARTE_ITENS", "PK_ENCARTE_ITENS", true},
    {"PRODUTOS_MOVIMENTACAO", "PK_PRODUTOS_MOVIMENTACAO", true},
    {"MDFE", nullptr, true},
    {"MDFE_CIOT", nullptr, true},
    {"MDFE_CONDUTORES", nullptr, true},
    {"MDFE_LACRE", nullptr, true},
    {"MDFE_MUNICIPIO_CARREG", nullptr, true},
    {"MDFE_MUNICIPIO_DESCARREG", nullptr, true},
    {"MDFE_REBOQUE", nullptr, true},
    {"MDFE_SEGURO", nullptr, true},
    {"MDFE_SEGURO_AVERBACAO", nullptr, true},
    {"MDFE_UF_PERCURSO", nullptr, true},
    {"MDFE_VALE_PEDAGIO", nullptr, true},
    {"MOTORISTAS", nullptr, false},
    {"SEGURADORA", nullptr, true},
    {"REDES_TEF", nullptr, true},
};

class NamedStructures : public CatalogueFixture {};

// Builds the trigger list as it goes, starting with the two BEFORE DELETE triggers and adding one
// <table>_ID trigger per entry with keyTrigger, then compares the whole list at the end.
TEST_F(NamedStructures, leave_every_table_column_key_and_trigger_of_the_data_model) {
    runStructureSteps(ctx);

    // Each created table must hold exactly the listed columns.
    EXPECT_THAT(columnDifferences(db(), createdTables()), IsEmpty());
    // Only the listed columns are compared; the other columns of these tables are ignored.
    EXPECT_THAT(columnDifferences(db(), addedColumns(), /*wholeTables=*/false), IsEmpty());

    std::vector<ExpectedTrigger> triggers = {
        {"ENCARTE", "ENCARTE_DELETE", "BEFORE DELETE"},
        {"MDFE", "MDFE_DELETE", "BEFORE DELETE"},
    };
    for (const auto& t : kKeyedTables) {
        SCOPED_TRACE(t.table);
        const auto pk = primaryKey(db(), t.table);
        // A failure here ends the whole test at the first table without a primary key, since pk is
        // dereferenced next; SCOPED_TRACE names that table.
        ASSERT_TRUE(pk.has_value());
        EXPECT_EQ(pk->columns, std::vector<std::string>{"ID"});
        // nullptr means the key must be reported as unnamed; the streamed constraintName shows
        // which name was found instead.
        if (t.primaryKeyName)
            EXPECT_EQ(pk->constraintName, t.primaryKeyName);
        else
            EXPECT_TRUE(pk->unnamed()) << pk->constraintName;
        const std::string table = t.table;
        // Checks both ways: MOTORISTAS must have no MOTORISTAS_GEN, and every other table must
        // have its own generator.
        EXPECT_EQ(generatorExists(db(), table + "_GEN"), t.keyTrigger);
        if (t.keyTrigger) triggers.push_back({table, table + "_ID"});
    }
    // The list holds the two delete triggers plus seventeen ID triggers, one per table except
    // MOTORISTAS.
    EXPECT_THAT(triggerDifferences(db(), triggers), IsEmpty());
    // The structure steps are silent.
    EXPECT_THAT(takeLines(), IsEmpty());
}

TEST_F(NamedStructures, second_run_changes_no_structure_and_no_row) {
    runStructureSteps(ctx);
    // The snapshot and row count are taken after the first run, so the comparison isolates what
    // the second run changes.
    const auto before = structureSnapshot(db());
    const auto redes = db().scalar("SELECT COUNT(*) FROM REDES_TEF")->asInt();

    runStructureSteps(ctx);

    // The whole snapshot must be equal and the REDES_TEF count must not grow, so the rerun neither
    // alters a structure nor inserts networks again.
    EXPECT_EQ(structureSnapshot(db()), before);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM REDES_TEF")->asInt(), redes);
    EXPECT_THAT(takeLines(), IsEmpty());
}

}  // namespace
}  // namespace quor::test

namespace quor::test {

// Outside the anonymous namespace because the header declares it and registeredParts refers to it.
// It restates the test's expectations from the same createdTables, addedColumns and kKeyedTables,
// so the two cannot drift apart.
ExpectedPart expectedNamedStructures() {
    ExpectedPart p;
    p.tables = createdTables();
    p.columns = addedColumns();
    // The two delete triggers are listed directly; the ID triggers come from keyed below.
    p.triggers = {{"ENCARTE", "ENCARTE_DELETE", "BEFORE DELETE"},
                  {"MDFE", "MDFE_DELETE", "BEFORE DELETE"}};
    for (const auto& t : kKeyedTables) {
        // A null key name becomes "", which ExpectedKey reads as a constraint declared without a
        // name.
        const std::string name = t.primaryKeyName ? t.primaryKeyName : "";
        // keyed adds the <table>_GEN generator and <table>_ID trigger along with the key.
        // MOTORISTAS gets only its key, so partDifferences neither expects nor rejects a generator
        // for it.
        if (t.keyTrigger)
            p.keyed(t.table, name);
        else
            p.keys.push_back({t.table, name});
    }
    return p;
}

}  // namespace quor::test
