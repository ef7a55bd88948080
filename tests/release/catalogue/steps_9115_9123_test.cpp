// Steps 9115 to 9123 on the real server: the objects they leave, their run-log lines in order,
// a second run, and the cases where a step reads data, reports or writes Conexao.ini.
#include <gtest/gtest.h>

#include "expected_parts.h"
#include "platform/ini_file.h"
#include "steps_9115_9134_fixture.h"
#include "steps_9115_9134_lines.h"

namespace quor::test {
namespace {

using release::CriaEstruturaTabelas9117;
using release::CriaEstruturaTabelas9118b;
using release::CriaEstruturaTabelas9118c;
using release::CriaEstruturaTabelas9119;
using release::CriaEstruturaTabelas9122;
using release::CriaEstruturaTabelas9123;

// The tables the steps create, column by column.
std::vector<ExpectedColumn> tabelasCriadas() {
    // Builds the expected columns of the tables the steps create. id() gives a NOT NULL INTEGER
    // ID, none() gives a nullable column with collation NONE, and col() with false gives a NOT
    // NULL column, with "0" as its default when given. The first test checks this list with
    // columnDifferences, and expectedSteps9115a9123 at the end of the file reuses it, so any edit
    // here changes both.
    std::vector<ExpectedColumn> c = {
        id("TROCA"),
        col("TROCA", "ID_VENDA", "INTEGER"),
        none("TROCA", "TIPO_VENDA", "VARCHAR(30)"),
        col("TROCA", "ID_CLIENTE", "INTEGER"),
        col("TROCA", "ID_USUARIO", "INTEGER"),
        col("TROCA", "DT_TROCA", "DATE"),
        none("TROCA", "HORA", "VARCHAR(8)"),
        col("TROCA", "VALOR_CREDITO", "DECIMAL(18,6)"),
        none("TROCA", "STATUS", "VARCHAR(30)"),
        none("TROCA", "OBS", "VARCHAR(300)"),
        col("TROCA", "TERMINAL", "VARCHAR(30)"),
        id("TROCA_ITENS"),
        col("TROCA_ITENS", "ID_TROCA", "INTEGER", false),
        col("TROCA_ITENS", "ID_PRODUTO", "INTEGER", false),
        col("TROCA_ITENS", "ID_VENDEDOR", "INTEGER", false),
        col("TROCA_ITENS", "ID_VENDA", "INTEGER", false),
        col("TROCA_ITENS", "ID_ITEM", "INTEGER", false),
        none("TROCA_ITENS", "TIPO_VENDA", "VARCHAR(30)"),
        none("TROCA_ITENS", "HR_VENDA", "VARCHAR(8)"),
        col("TROCA_ITENS", "DT_VENDA", "DATE"),
        col("TROCA_ITENS", "NROVENDA", "INTEGER", false),
        col("TROCA_ITENS", "QUANTIDADE", "DECIMAL(18,6)", true, "0"),
        col("TROCA_ITENS", "QTDE_ORIGINAL", "DECIMAL(18,6)", true, "0"),
        col("TROCA_ITENS", "VALOR_UNITARIO", "DECIMAL(18,6)", true, "0"),
        id("CLIENTES_CREDITO"),
        col("CLIENTES_CREDITO", "ID_CLIENTE", "INTEGER"),
        col("CLIENTES_CREDITO", "ID_TROCA", "INTEGER"),
        none("CLIENTES_CREDITO", "DC", "CHAR(1)"),
        none("CLIENTES_CREDITO", "HISTORICO", "VARCHAR(600)"),
        col("CLIENTES_CREDITO", "VALOR", "NUMERIC(18,2)"),
        col("CLIENTES_CREDITO", "SALDO", "NUMERIC(18,2)"),
        col("CLIENTES_CREDITO", "DT_LANC", "DATE"),
        col("CLIENTES_CREDITO", "HR_LANC", "TIME"),
        id("CLIENTES_DEPENDENTES"),
        col("CLIENTES_DEPENDENTES", "ID_CLIENTE", "INTEGER"),
        none("CLIENTES_DEPENDENTES", "NOME", "VARCHAR(100)"),
        none("CLIENTES_DEPENDENTES", "GRAU_PARENTESCO", "VARCHAR(30)"),
        col("CLIENTES_DEPENDENTES", "DT_CADASTRO", "DATE"),
        col("CLIENTES_DEPENDENTES", "DT_NASC", "DATE"),
        id("BENEFICIO_FISCAL"),
        none("BENEFICIO_FISCAL", "UF", "CHAR(2)"),
        none("BENEFICIO_FISCAL", "CODIGO", "VARCHAR(30)"),
    };
    // The eleven CST columns of BENEFICIO_FISCAL all have type CHAR(3) and collation NONE, so a
    // loop appends them after UF and CODIGO and before the date columns added next.
    for (const char* cst : {"CST00", "CST10", "CST20", "CST30", "CST40", "CST41", "CST50", "CST51",
                            "CST60", "CST70", "CST90"})
        c.push_back(none("BENEFICIO_FISCAL", cst, "CHAR(3)"));
    // The rest of BENEFICIO_FISCAL and all of BENEFICIO_FISCAL_NCM go on at the end, after the CST
    // loop, so the list keeps the same sequence as the tables' definitions above.
    c.insert(c.end(), {
                          col("BENEFICIO_FISCAL", "DT_INI", "DATE"),
                          col("BENEFICIO_FISCAL", "DT_FIN", "DATE"),
                          none("BENEFICIO_FISCAL", "DESCRICAO", "VARCHAR(600)"),
                          none("BENEFICIO_FISCAL", "OBS", "VARCHAR(600)"),
                          id("BENEFICIO_FISCAL_NCM"),
                          none("BENEFICIO_FISCAL_NCM", "NCM", "CHAR(8)"),
                          none("BENEFICIO_FISCAL_NCM", "CST", "CHAR(3)"),
                          none("BENEFICIO_FISCAL_NCM", "CODIGO", "VARCHAR(30)"),
                      });
    return c;
}

// Columns the steps add to or change in the suite's tables.
std::vector<ExpectedColumn> colunasAdicionadas() {
    // Lists columns that the steps add to tables already in the suite's schema. The first test
    // checks them with columnDifferences, passing false as the third argument, unlike the created
    // tables.
    std::vector<ExpectedColumn> c = {
        col("PARAMETROS", "CLI_PERMITE_DUPL_CNPJ", "CHAR(3)"),
        col("PARAMETROS", "CLI_PERMITE_DUPL_RAZ", "CHAR(3)"),
        col("PARAMETROS", "CLI_PERMITE_DUPL_FANT", "CHAR(3)"),
        col("PARAMETROS", "FORCA_REJ938_DFE", "CHAR(3)"),
        col("NFCE_ITENS", "ICMS_EFETIVO_BC", "NUMERIC(18,2)", true, "0"),
        col("NFCE_ITENS", "ICMS_EFETIVO", "NUMERIC(18,2)", true, "0"),
        col("NFCE_ITENS", "ICMS_EFETIVO_RED_BC", "NUMERIC(18,4)", true, "0"),
        col("NFCE_ITENS", "ICMS_EFETIVO_TAXA", "NUMERIC(18,4)", true, "0"),
        col("NFCE_ITENS", "ICMS_DESONER_MOT", "VARCHAR(3)"),
        col("NFCE_ITENS", "ICMS_DESONER", "NUMERIC(18,2)"),
        col("NFCE", "RECUPERA_VENDA", "VARCHAR(50)"),
        col("NFCE", "NFCE_NUMERO_AUX", "INTEGER"),
        none("NFCE", "HASH_ID", "VARCHAR(600)"),
        col("NFCE", "TIPO_OPERACAO", "VARCHAR(20)"),
        col("NFCE", "ID_TROCA", "INTEGER"),
        col("NFCE", "ID_CLIENTE_CREDITO", "INTEGER"),
        col("NFCE", "VALOR_TROCA", "NUMERIC(18,2)"),
        col("NFCE", "VALOR_CREDITO", "NUMERIC(18,2)"),
        col("NFCE", "NFCE_CNF", "INTEGER"),
        col("NOTA_COMPRA_DETALHE", "ICMS_EFETIVO_BC", "NUMERIC(18,2)", true, "0"),
        col("NOTA_COMPRA_DETALHE", "ICMS_EFETIVO", "NUMERIC(18,2)", true, "0"),
        col("NOTA_COMPRA_DETALHE", "ICMS_EFETIVO_RED_BC", "NUMERIC(18,4)", true, "0"),
        col("NOTA_COMPRA_DETALHE", "ICMS_EFETIVO_TAXA", "NUMERIC(18,4)", true, "0"),
        col("NOTA_COMPRA_DETALHE", "ICMS_BC_RETIDO", "NUMERIC(18,2)", true, "0"),
        col("NOTA_COMPRA_DETALHE", "ICMS_SUBSTITUTO", "NUMERIC(18,2)", true, "0"),
        col("LEVANTAMENTO", "ID_USUARIO", "INTEGER"),
        col("LEVANTAMENTO", "HORA", "TIME"),
        col("LEVANTAMENTO", "STATUS", "VARCHAR(30)"),
        col("NFE", "NFE_CNF", "INTEGER"),
        col("CONTAS_RECEBER", "ID_COBRANCA_BOLETO", "INTEGER"),
        col("CONTAS_RECEBER", "ID_CONTA_BANCARIA", "INTEGER"),
        col("PRODUTOS", "VALOR_PROMOCIONAL", "NUMERIC(18,6)", true, "0"),
        col("PRODUTOS", "ALINHADO_GTIN", "CHAR(1)"),
        none("VEICULO", "EMIT_PROTERC", "CHAR(1)"),
        none("VEICULO", "EMIT_TERC_NOME", "VARCHAR(60)"),
        none("VEICULO", "EMIT_TERC_RNTRC", "VARCHAR(8)"),
        none("VEICULO", "EMIT_TERC_CPFCNPJ", "VARCHAR(14)"),
        none("VEICULO", "EMIT_TERC_IE", "VARCHAR(14)"),
        none("VEICULO", "EMIT_TERC_UF", "VARCHAR(2)"),
        col("VEICULO", "EMIT_TERC_TPPROPR", "INTEGER"),
        col("ORDEM_SERVICO_ITENS", "INFORMACAO_COMPLEMENTAR", "VARCHAR(600)"),
        col("NFCE_CONFIGURACAO", "MENSAGEM_NFE", "VARCHAR(600)"),
        col("NFCE_CONFIGURACAO", "MODO_DESCACRESC_OS", "VARCHAR(3)"),
        col("NFCE_CONFIGURACAO", "VENDE_NAGATIVO_NFE", "CHAR(1)"),
        col("NFCE_CONFIGURACAO", "UTILIZA_BENEF_FISCAL", "CHAR(1)"),
        col("NFCE_CONFIGURACAO", "UTILIZA_ICMS_DESONERADO", "CHAR(1)"),
        col("NATUREZA_OPERACAO", "MENSAGEM_FIXA", "VARCHAR(600)"),
        col("BOLETO", "STATUS", "VARCHAR(20)"),
        col("BOLETO", "BANCO_TIPO_COBRANCA", "INTEGER"),
        col("BOLETO", "TIPO_LAYOUT", "INTEGER"),
        col("BOLETO", "CONVENIO", "VARCHAR(30)"),
        col("BOLETO", "IMPRIMIR_VERSO", "CHAR(1)"),
        col("NFE_ITENS", "ICMS_EFETIVO_BC", "NUMERIC(18,2)", true, "0"),
        col("NFE_ITENS", "ICMS_EFETIVO", "NUMERIC(18,2)", true, "0"),
        col("NFE_ITENS", "ICMS_EFETIVO_RED_BC", "NUMERIC(18,4)", true, "0"),
        col("NFE_ITENS", "ICMS_SUBSTITUTO", "NUMERIC(18,2)", true, "0"),
        col("NFE_ITENS", "ICMS_EFETIVO_TAXA", "NUMERIC(18,4)", true, "0"),
        col("NFE_ITENS", "ICMS_DESONER_MOT", "VARCHAR(3)"),
        col("NFE_ITENS", "ICMS_DESONER", "NUMERIC(18,2)"),
        none("DAV", "HASH_ID", "VARCHAR(600)"),
        col("DAV", "ID_TROCA", "INTEGER"),
        col("DAV", "ID_CLIENTE_CREDITO", "INTEGER"),
        col("DAV", "VALOR_TROCA", "NUMERIC(18,2)"),
        col("DAV", "VALOR_CREDITO", "NUMERIC(18,2)"),
        col("CLIENTES", "CELULAR", "VARCHAR(15)"),
        col("CLIENTES", "CELULAR2", "VARCHAR(15)"),
        col("CLIENTES", "CREDITO_SALDO", "NUMERIC(18,2)", true, "0"),
        col("CLIENTES", "CONJUGE_PAI", "VARCHAR(100)"),
        col("CLIENTES", "CONJUGE_MAE", "VARCHAR(100)"),
        col("CLIENTES", "CONJUGE_CPF", "VARCHAR(11)"),
        col("CLIENTES", "CONJUGE_RG", "VARCHAR(14)"),
        col("CLIENTES", "CONJUGE_FONE", "VARCHAR(15)"),
        col("CLIENTES", "CONJUGE_DTNASC", "DATE"),
        col("CLIENTES", "CONJUGE_NATURALIDADE", "VARCHAR(100)"),
        col("CLIENTES", "VALOR_SALARIAL", "NUMERIC(18,2)"),
    };
    // Each of REF1 to REF3 adds four CLIENTES columns. For n = "2" these are REF2, REF2_FONE,
    // REF2_CLIDESDE and REF2_ULTCOMPRA, so the loop appends 3 × 4 = 12 columns.
    for (const char* n : {"1", "2", "3"}) {
        const std::string r = std::string("REF") + n;
        c.push_back(col("CLIENTES", r, "VARCHAR(50)"));
        c.push_back(col("CLIENTES", r + "_FONE", "VARCHAR(15)"));
        c.push_back(col("CLIENTES", r + "_CLIDESDE", "DATE"));
        c.push_back(col("CLIENTES", r + "_ULTCOMPRA", "DATE"));
    }
    return c;
}

// Only LEVANTAMENTO_DELETE and TROCA_DELETE spell out "BEFORE DELETE". The rest leave the third
// field at its default; these are the ID-filling triggers that the key test below shows at work
// for BOLETO and TROCA.
const std::vector<ExpectedTrigger> kGatilhos = {
    {"LEVANTAMENTO", "LEVANTAMENTO_DELETE", "BEFORE DELETE"},
    {"TROCA", "TROCA_DELETE", "BEFORE DELETE"},
    {"BOLETO", "BOLETO_ID"},
    {"TROCA", "TROCA_ID"},
    {"TROCA_ITENS", "TROCA_ITENS_ID"},
    {"CLIENTES_CREDITO", "CLIENTES_CREDITO_ID"},
    {"CLIENTES_DEPENDENTES", "CLIENTES_DEPENDENTES_ID"},
    {"BENEFICIO_FISCAL", "BENEFICIO_FISCAL_ID"},
    {"BENEFICIO_FISCAL_NCM", "BENEFICIO_FISCAL_NCM_ID"},
};

// Primary keys on ID ("" = declared without a name) and generators of the created tables.
const std::vector<std::pair<std::string, std::string>> kChaves = {
    {"TROCA", ""},
    {"TROCA_ITENS", ""},
    {"CLIENTES_CREDITO", "PK_CLIENTES_CREDITO"},
    {"CLIENTES_DEPENDENTES", "PK_CLIENTES_DEPENDENTES"},
    {"BENEFICIO_FISCAL", "PK_BENEFICIO_FISCAL"},
    {"BENEFICIO_FISCAL_NCM", "PK_BENEFICIO_FISCAL_NCM"}};
// Seven generators: one for each of the six created tables, plus BOLETO_GEN, which the first test
// also expects to hold 1 after the run.
const std::vector<std::string> kGeradores = {"TROCA_GEN",
                                             "TROCA_ITENS_GEN",
                                             "CLIENTES_CREDITO_GEN",
                                             "CLIENTES_DEPENDENTES_GEN",
                                             "BENEFICIO_FISCAL_GEN",
                                             "BENEFICIO_FISCAL_NCM_GEN",
                                             "BOLETO_GEN"};

// Uses StepsFixture's default template, the base schema with a PARAMETROS row at 9100. Tests that
// need a 9114 database call bringToBuild themselves.
class Steps9115a9123 : public StepsFixture {};

// Brings the database to 9114, runs the gates once, and checks the whole result: exact log lines,
// columns, triggers, keys, generators and the dropped objects. It then runs the gates again and
// compares unorderedSnapshot before and after, so any step that is not repeatable fails here.
TEST_F(Steps9115a9123, bring_a_9114_database_to_the_data_model_logging_exactly_their_lines) {
    bringToBuild(9114);
    runSteps9115a9123();

    // The expected lines take ctx.Origem because linhasDasGates9115a9123 puts the release folder's
    // path into its "Script não encontrado" line.
    EXPECT_EQ(takeLines(), linhasDasGates9115a9123(ctx.Origem));
    EXPECT_EQ(columnDifferences(db(), tabelasCriadas()), std::vector<std::string>{});
    EXPECT_EQ(columnDifferences(db(), colunasAdicionadas(), false), std::vector<std::string>{});
    EXPECT_EQ(triggerDifferences(db(), kGatilhos), std::vector<std::string>{});
    // Every created table must have a primary key on ID alone. ASSERT_TRUE stops the test before
    // key is dereferenced when a table has none.
    for (const auto& [tabela, pk] : kChaves) {
        const auto key = primaryKey(db(), tabela);
        ASSERT_TRUE(key) << tabela;
        EXPECT_EQ(key->columns, std::vector<std::string>{"ID"}) << tabela;
        // An empty name in kChaves means the key was declared without a name. For those the key
        // must report unnamed(), and the server-given constraint name is printed only to explain a
        // failure.
        if (pk.empty())
            EXPECT_TRUE(key->unnamed()) << tabela << " " << key->constraintName;
        else
            EXPECT_EQ(key->constraintName, pk);
    }
    for (const auto& gen : kGeradores) EXPECT_TRUE(generatorExists(db(), gen)) << gen;
    // BOLETO_GEN ends the run at 1. The key test relies on this when it expects the next BOLETO
    // row to get ID 2.
    EXPECT_EQ(generatorValue(db(), "BOLETO_GEN"), 1);
    EXPECT_FALSE(procedureExists(db(), "SP_NOSSO_NUMERO"));
    // These four BOLETO columns, and PRODUTOS.VALOR_PROMOCIONAL2 below, must be gone once the
    // steps have run. Each is checked against every actual column of its table.
    for (const char* gone : {"LAYOUT", "CONT_REMESSA", "ABATIMENTO", "TIPO_CARTEIRA"}) {
        for (const auto& c : actualColumns(db(), "BOLETO")) EXPECT_NE(c.column, gone);
    }
    for (const auto& c : actualColumns(db(), "PRODUTOS")) EXPECT_NE(c.column, "VALOR_PROMOCIONAL2");

    // The second run must leave the same sorted snapshot. Column order and system constraint
    // numbers are ignored, because the second run moves or renames them without changing the
    // objects.
    const auto antes = unorderedSnapshot(db());
    runSteps9115a9123();
    EXPECT_EQ(unorderedSnapshot(db()), antes);
}

// Runs the gates on the default 9100 template, without bringToBuild, and then checks the triggers
// by their effects on real rows.
TEST_F(Steps9115a9123, key_and_cascade_triggers_fill_ids_and_delete_children) {
    runSteps9115a9123();
    // No ID is given, so BOLETO_ID takes the next value of BOLETO_GEN, which is 2.
    db().execute("INSERT INTO BOLETO (BANCO) VALUES ('Itau')");
    EXPECT_EQ(scalarText("SELECT MAX(ID) FROM BOLETO"), "2");  // BOLETO_GEN starts at 1

    // TROCA_ID replaces the ID 0 with the generator's first value, 1, and keeps the explicit 40,
    // which gives "1,40".
    db().execute("INSERT INTO TROCA (ID) VALUES (0)");
    db().execute("INSERT INTO TROCA (ID) VALUES (40)");
    EXPECT_EQ(scalarText("SELECT LIST(ID, ',') FROM (SELECT ID FROM TROCA ORDER BY ID)"), "1,40");
    // TROCA 1 gets two items and TROCA 40 gets one. Deleting TROCA 1 fires TROCA_DELETE, which
    // must remove both of its items, so only ID_TROCA 40 is left.
    for (int troca : {1, 1, 40})
        db().execute(
            "INSERT INTO TROCA_ITENS (ID_TROCA, ID_PRODUTO, ID_VENDEDOR, ID_VENDA, ID_ITEM, "
            "NROVENDA) VALUES (:T, 1, 1, 1, 1, 1)",
            {{"T", troca}});
    db().execute("DELETE FROM TROCA WHERE ID = 1");
    EXPECT_EQ(scalarText("SELECT LIST(ID_TROCA) FROM TROCA_ITENS"), "40");

    // Same check for LEVANTAMENTO_DELETE: parents 7 and 8 get one item each, and deleting 7 must
    // leave only the item of 8.
    db().execute("INSERT INTO LEVANTAMENTO (ID) VALUES (7)");
    db().execute("INSERT INTO LEVANTAMENTO (ID) VALUES (8)");
    db().execute("INSERT INTO LEVANTAMENTO_ITENS (ID, ID_LEVANTAMENTO) VALUES (1, 7)");
    db().execute("INSERT INTO LEVANTAMENTO_ITENS (ID, ID_LEVANTAMENTO) VALUES (2, 8)");
    db().execute("DELETE FROM LEVANTAMENTO WHERE ID = 7");
    EXPECT_EQ(scalarText("SELECT LIST(ID_LEVANTAMENTO) FROM LEVANTAMENTO_ITENS"), "8");
}

// Sets up what step 9115 reads: an existing RECIBO_PAGAR_GEN (created under run.guarded), a
// receipt with ID 57, a promotional price, and an account payable with TIPO_DOC 'CT'. There is no
// supplier with ID 0 yet.
TEST_F(Steps9115a9123, step_9115_sets_the_receipt_generator_keeps_prices_and_adds_the_supplier) {
    run.guarded("CREATE GENERATOR RECIBO_PAGAR_GEN");
    db().execute("INSERT INTO RECIBO_PAGAR (ID) VALUES (57)");
    db().execute("INSERT INTO PRODUTOS (ID, VALOR_PROMOCIONAL) VALUES (1, 12.34)");
    db().execute("INSERT INTO CONTAS_PAGAR (ID, TIPO_DOC) VALUES (1, 'CT')");
    runStep(release::CriaEstruturaTabelas9115);

    // Four lines: the three that every run logs, plus the supplier insert, because no FORNECEDOR
    // with ID_FORNECEDOR 0 existed.
    EXPECT_EQ(takeLines(), (std::vector<std::string>{
                               "Release 9115 Ajuste Campos NFCe ...",
                               "Release 9115 Ajuste GEN Recibo Pagar ...",
                               "Release 9115 Ajuste 4 decimais Preço Atacado ...",
                               "Release 9115 INSERT INTO FORNECEDOR PADRAO ...",
                           }));
    // The generator is set to the highest receipt ID, 57. The price reads back as "12.340000", the
    // six decimals of the NUMERIC(18,6) column, and TIPO_DOC 'CT' has become 'CC'.
    EXPECT_EQ(generatorValue(db(), "RECIBO_PAGAR_GEN"), 57);
    EXPECT_EQ(scalarText("SELECT VALOR_PROMOCIONAL FROM PRODUTOS"), "12.340000");
    EXPECT_EQ(scalarText("SELECT TIPO_DOC FROM CONTAS_PAGAR"), "CC");
    EXPECT_EQ(scalarText("SELECT FANTASIA || '|' || MUNICIPIO || '|' || CODIGO_MUNICIPIO || '|' || "
                         "CEP || '|' || UF FROM FORNECEDOR WHERE ID_FORNECEDOR = 0"),
              "FORNECEDOR PADRAO|SENHOR DO BONFIM|2930105|48970000|BA");

    // With the supplier there and no receipt, only the three fixed lines remain.
    db().execute("DELETE FROM RECIBO_PAGAR");
    // Second run: the supplier now exists and RECIBO_PAGAR is empty, so only the three fixed lines
    // appear. The generator keeps 57 rather than being set from an empty table.
    runStep(release::CriaEstruturaTabelas9115);
    EXPECT_EQ(takeLines().size(), 3u);
    EXPECT_EQ(generatorValue(db(), "RECIBO_PAGAR_GEN"), 57);
}

// A BEFORE UPDATE trigger makes every update of PRODUTOS raise an exception, so the step's copy of
// the promotional price fails. The value must then read back as inserted, "12.34", not in the
// "12.340000" form of a successful run.
TEST_F(Steps9115a9123, step_9115_keeps_the_promotional_prices_when_their_copy_is_refused) {
    db().execute("INSERT INTO PRODUTOS (ID, VALOR_PROMOCIONAL) VALUES (1, 12.34)");
    db().execute("CREATE EXCEPTION PRODUTO_BLOQUEADO 'bloqueado'");
    db().execute(
        "CREATE TRIGGER PRODUTOS_BLOQUEIO FOR PRODUTOS ACTIVE BEFORE UPDATE POSITION 0 AS "
        "BEGIN EXCEPTION PRODUTO_BLOQUEADO; END");
    runStep(release::CriaEstruturaTabelas9115);

    EXPECT_EQ(scalarText("SELECT VALOR_PROMOCIONAL FROM PRODUTOS"), "12.34");
}

// Boletos as the database returns them, first row first, and the collection type all get.
struct CasoBoleto {
    // Bank names inserted as BOLETO rows with IDs 1, 2, … in this order, so the first name is the
    // row with ID 1.
    std::vector<std::string> bancos;
    // Expected BANCO_TIPO_COBRANCA for every row, whatever each row's own bank is.
    int tipo;
};

class Step9117Boletos : public StepsFixture, public ::testing::WithParamInterface<CasoBoleto> {};

// Each row gets NRO_INICIAL 77 and CODIGO_CEDENTE "CED<id>". After step 9117, every row must carry
// the first bank's collection type, layout 1 and status ATIVO, and CONVENIO must equal its own
// CODIGO_CEDENTE. NRO_INICIAL must be reset to 0.
TEST_P(Step9117Boletos, every_boleto_gets_the_type_of_the_first_ones_bank) {
    int id = 1;
    for (const auto& banco : GetParam().bancos) {
        db().execute(
            "INSERT INTO BOLETO (ID, BANCO, CODIGO_CEDENTE, NRO_INICIAL) VALUES (:ID, "
            ":BANCO, :CED, 77)",
            {{"ID", id}, {"BANCO", banco}, {"CED", "CED" + std::to_string(id)}});
        ++id;
    }
    runStep(CriaEstruturaTabelas9117);

    // Seven lines whatever the number of rows, including the case with no rows at all.
    EXPECT_EQ(takeLines().size(), 7u);
    for (const auto& r : db().query("SELECT * FROM BOLETO")) {
        EXPECT_EQ(r["BANCO_TIPO_COBRANCA"].asInt(), GetParam().tipo) << r["BANCO"].asString();
        EXPECT_EQ(r["TIPO_LAYOUT"].asInt(), 1);
        EXPECT_EQ(r["STATUS"].asString(), "ATIVO");
        EXPECT_EQ(r["CONVENIO"].asString(), "CED" + r["ID"].asString());
        EXPECT_EQ(r["NRO_INICIAL"].asInt(), 0);
    }
}

// With {"Itau", "Bradesco"} both rows expect 6, the type of Itau, the first bank. "ITAU" written
// in capitals, "Nubank" and an empty table all expect 1.
INSTANTIATE_TEST_SUITE_P(Bancos, Step9117Boletos,
                         ::testing::Values(CasoBoleto{{"Itau", "Bradesco"}, 6},
                                           CasoBoleto{{"Banco do Brasil Sicob"}, 21},
                                           CasoBoleto{{"Banco da Amazonia"}, 20},
                                           CasoBoleto{{"HSBC"}, 12}, CasoBoleto{{"ITAU"}, 1},
                                           CasoBoleto{{"Nubank"}, 1}, CasoBoleto{{}, 1}),
                         [](const auto& info) {
                             // Builds each instance's name from its banks: they are joined with
                             // '_' and spaces become '_'. For example, {"Itau", "Bradesco"} gives
                             // "Itau_Bradesco". The empty case is named "no_bank" because gtest
                             // does not accept an empty parameter name.
                             std::string name;
                             for (const auto& banco : info.param.bancos)
                                 name += (name.empty() ? "" : "_") + banco;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name.empty() ? std::string("no_bank") : name;
                         });

// A rate of '30' with ID 11 exists before the step. Each of the two runs must log the same two
// lines and leave exactly the ten listed rates, so the old row is deleted and nothing piles up
// across runs.
TEST_F(Steps9115a9123, step_9118b_replaces_the_rate_list_on_every_run) {
    db().execute("INSERT INTO TRIBUTACAO (ID, ALIQUOTA) VALUES (11, '30')");
    for (int vez = 0; vez < 2; ++vez) {
        runStep(CriaEstruturaTabelas9118b);
        EXPECT_EQ(takeLines(),
                  (std::vector<std::string>{"Release 9118b 1 DELETE FROM TRIBUTACAO ...",
                                            "Release 9118b 2 Inserts TRIBUTACAO ..."}));
        EXPECT_EQ(scalarText("SELECT LIST(ALIQUOTA, ' ') FROM (SELECT ALIQUOTA FROM TRIBUTACAO "
                             "ORDER BY ID)"),
                  "0 7 12 17 17,5 18 19 20 25 27");
    }
}

// The trigger refuses only the row with ID 6. Five rows remain, the "2 Inserts" line is never
// logged, and the DELETE line still is, so the step stops at the first refused insert instead of
// skipping it.
TEST_F(Steps9115a9123, step_9118b_stops_its_rate_list_at_the_first_refused_insert) {
    db().execute("CREATE EXCEPTION E_TAXA 'recusada'");
    db().execute(
        "CREATE TRIGGER RECUSA_TAXA_6 FOR TRIBUTACAO BEFORE INSERT AS BEGIN "
        "IF (NEW.ID = 6) THEN EXCEPTION E_TAXA; END");
    runStep(CriaEstruturaTabelas9118b);
    EXPECT_EQ(takeLines(), std::vector<std::string>{"Release 9118b 1 DELETE FROM TRIBUTACAO ..."});
    EXPECT_EQ(scalarText("SELECT COUNT(*) FROM TRIBUTACAO"), "5");
}

// Two runs log the IPI nature's line twice, but only one row may exist. The step inserts the
// nature when it is missing and otherwise only logs.
TEST_F(Steps9115a9123, step_9118c_logs_the_nature_whether_it_inserts_it_or_finds_it) {
    runStep(CriaEstruturaTabelas9118c);
    runStep(CriaEstruturaTabelas9118c);
    const auto lines = takeLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Release 9118c 1 Complemento de IPI ..."), 2);
    const auto rows = db().query(
        "SELECT TIPO, CFOP, TRIBUTACAO, OPERACAO, MOVIMENTA_ESTOQUE FROM NATUREZA_OPERACAO "
        "WHERE NATUREZA_OPERACAO = 'Complemento de IPI'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["TIPO"].asString(), "SAIDA");
    EXPECT_EQ(rows[0]["CFOP"].asString(), "5202");
    EXPECT_EQ(rows[0]["TRIBUTACAO"].asString(), "NAO TRIBUTADA");
    EXPECT_EQ(rows[0]["OPERACAO"].asString(), "COMPLEMENTO");
    EXPECT_EQ(rows[0]["MOVIMENTA_ESTOQUE"].asString(), "N");
}

TEST_F(Steps9115a9123, step_9119_sets_empty_models_only_and_logs_its_third_line_regardless) {
    db().execute("INSERT INTO NFCE (ID, NFCE_MODELO) VALUES (1, '')");
    db().execute("INSERT INTO NFCE (ID, NFCE_MODELO) VALUES (2, '59')");
    db().execute("INSERT INTO NFCE (ID) VALUES (3)");
    runStep(CriaEstruturaTabelas9119);
    runStep(CriaEstruturaTabelas9119);  // nothing left to change; the line still comes
    const auto lines = takeLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "3 Release 9119 UPDATE NFCE SET NFCE_MODELO = 65 WHERE NFCE_MODELO = "
                         "VAZIO ..."),
              2);
    EXPECT_EQ(scalarText("SELECT LIST(COALESCE(NFCE_MODELO, 'null'), ' ') FROM (SELECT "
                         "NFCE_MODELO FROM NFCE ORDER BY ID)"),
              "65 59 null");
}

TEST_F(Steps9115a9123, step_9122_shows_the_customer_error_goes_on_and_keeps_other_ini_keys) {
    run.guarded(
        "ALTER TABLE CLIENTES ADD CREDITO_SALDO NUMERIC(18,2) DEFAULT 0, "
        "ADD VALOR_SALARIAL NUMERIC(18,2)");
    db().execute("INSERT INTO CLIENTES (ID, CREDITO_SALDO) VALUES (1, NULL)");
    writeConexaoIni("127.0.0.1", "3050", "/srv/loja/Quor.fdb");
    platform::IniFile::writeValue(conexaoIni(), "GERAL", "IMPRESSORA_NOTA_DAV", "Epson");
    platform::IniFile::writeValue(conexaoIni(), "GERAL", "COR_FUNDO_FIXO", "Azul");

    runStep(CriaEstruturaTabelas9122);

    ASSERT_EQ(op.boxes.size(), 1u);
    // rfind from position 0 returning 0 means the text starts with the message. The size check
    // below makes sure something, the server's error, follows it.
    EXPECT_EQ(op.boxes[0].text.rfind("Erro atualizando Tab Clientes!\r\n", 0), 0u);
    EXPECT_GT(op.boxes[0].text.size(), std::string("Erro atualizando Tab Clientes!\r\n").size());
    EXPECT_EQ(op.boxes[0].icon, release::MessageIcon::Information);
    const auto lines = takeLines();
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(),
                   "6 Release 9122 ALTER TABLE CLIENTES ADD CREDITO_SALDO  NUMERIC( 18, 2) ..."),
        0);
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(),
                   "7 Release 9122 update CLIENTES set CREDITO_SALDO = 0 where CREDITO_SALDO is "
                   "null ..."),
        1);
    // Under SQL rules a NULL in either column makes the whole concatenation NULL, so "0.00|0.00"
    // proves that both values were set.
    EXPECT_EQ(scalarText("SELECT CREDITO_SALDO || '|' || VALOR_SALARIAL FROM CLIENTES"),
              "0.00|0.00");

    // The CONEXAO keys and COR_FUNDO_FIXO, which the step does not write, must survive.
    // IMPRESSORA_NOTA_DAV was "Epson" and must end up "Impressora Padrao", so the step overwrites
    // the keys it sets.
    platform::IniFile ini(conexaoIni());
    EXPECT_EQ(ini.read("CONEXAO", "RETAGUARDA"), "/srv/loja/Quor.fdb");
    EXPECT_EQ(ini.read("CONEXAO", "IP_SERVIDOR"), "127.0.0.1");
    EXPECT_EQ(ini.read("GERAL", "COR_FUNDO_FIXO"), "Azul");
    for (const char* key :
         {"IMPRIME_COBRANCA_TIPO_IMPRESSAO", "IMPRIME_PROMISSORIA_TIPO_IMPRESSAO",
          "IMPRIME_CONFDIVIDA_TIPO_IMPRESSAO", "IMPRIME_COBRANCA_TIPO_IMPRESSAO_NFCe",
          "IMPRIME_PROMISSORIA_TIPO_IMPRESSAO_NFCe", "IMPRIME_CONFDIVIDA_TIPO_IMPRESSAO_NFCe"})
        EXPECT_EQ(ini.read("GERAL", key), "Cupom 80mm") << key;
    for (const char* key :
         {"IMPRESSORA_PROMISSORIA_DAV", "IMPRESSORA_NOTA_DAV", "IMPRESSORA_CONFDIVIDA_DAV",
          "IMPRESSORA_COBRANCA_CARNES_DAV", "IMPRESSORA_PROMISSORIA_NFCe", "IMPRESSORA_NOTA_NFCe",
          "IMPRESSORA_CONFDIVIDA_NFCe", "IMPRESSORA_COBRANCA_CARNES_NFCe"})
        EXPECT_EQ(ini.read("GERAL", key), "Impressora Padrao") << key;
}

// Both payment tables must hold exactly IDs 13 (CREDITO CLIENTE, type CR) and 14 (TROCA, type TR).
// Each has its five flag columns set to N and VISIVEL set to S.
TEST_F(Steps9115a9123, step_9122_writes_both_payment_forms_into_both_tables) {
    runStep(CriaEstruturaTabelas9122);
    for (const char* tabela : {"NFCE_FORMAS_PAGAMENTO", "DAV_FORMAS_PAGAMENTO"}) {
        EXPECT_EQ(
            scalarText(std::string("SELECT LIST(ID || ':' || CODIGO || ':' || DESCRICAO || ':' "
                                   "|| TEF || IMPRIME_VINCULADO || PERMITE_TROCO || TEF_TIPO_GP "
                                   "|| GERA_PARCELAS || ':' || TIPO_PAGAMENTO || ':' || VISIVEL, "
                                   "' ') FROM (SELECT * FROM ") +
                       tabela + " ORDER BY ID)"),
            "13:13:CREDITO CLIENTE:NNNNN:CR:S 14:14:TROCA:NNNNN:TR:S")
            << tabela;
    }
}

TEST_F(Steps9115a9123, step_9123_loads_the_benefit_codes_before_its_eleventh_line) {
    writeReleaseFile("CodigosBeneficioFiscal.sql",
                     "INSERT INTO BENEFICIO_FISCAL (UF, CODIGO) VALUES ('GO', 'GO800001')\n"
                     "INSERT INTO BENEFICIO_FISCAL_NCM (NCM, CST, CODIGO) VALUES ('22030000', "
                     "'040', 'GO800001')\n");
    runStep(CriaEstruturaTabelas9123);
    const auto lines = takeLines();
    const auto onze = std::find(lines.begin(), lines.end(),
                                "11 Release 9123 Insert CodigosBeneficioFiscal.sql ...");
    ASSERT_NE(onze, lines.end());
    EXPECT_EQ(*(onze - 1), "14 Release 9161 ...  " + ctx.Origem + "CodigosBeneficioFiscal.sql  1");
    EXPECT_EQ(*(onze + 1),
              "12 Release 9123 ALTER TABLE NFCE_CONFIGURACAO ADD UTILIZA_BENEF_FISCA ...");
    EXPECT_EQ(scalarText("SELECT ID || UF || CODIGO FROM BENEFICIO_FISCAL"), "1GOGO800001");
    EXPECT_EQ(scalarText("SELECT ID || NCM FROM BENEFICIO_FISCAL_NCM"), "122030000");
}

}  // namespace
}  // namespace quor::test

namespace quor::test {

// Gathers the same lists into an ExpectedPart, outside the anonymous namespace so other files can
// link to it. Each kChaves pair becomes one key entry, with "" still meaning an unnamed key.
ExpectedPart expectedSteps9115a9123() {
    ExpectedPart p;
    p.tables = tabelasCriadas();
    p.columns = colunasAdicionadas();
    p.triggers = kGatilhos;
    p.generators = kGeradores;
    for (const auto& [tabela, pk] : kChaves) p.keys.push_back({tabela, pk});
    return p;
}

}  // namespace quor::test
