// Steps 9152 to 9169 on the real server, from a database the alignment's gates brought to 9151:
// the objects they leave, their run-log lines in order, a second run, the benefit-code loads
// of step 9160, and the repair run of step 9162 by step 9163.
#include <gtest/gtest.h>

#include "expected_parts.h"
#include "steps_9152_9169_fixture.h"

namespace quor::test {
namespace {

using release::CriaEstruturaTabelas9160;
using release::CriaEstruturaTabelas9161;
using release::CriaEstruturaTabelas9162;
using release::CriaEstruturaTabelas9163;
using release::CriaEstruturaTabelas9169;

// Expected columns of every table the steps create. Single shapes are listed literally, and groups
// that several tables share are added in loops. The same list drives both the first test's column
// check and expectedSteps9152a9169, so an entry changed here changes both.
std::vector<ExpectedColumn> tabelasCriadas() {
    std::vector<ExpectedColumn> c = {
        id("PROCON"),
        none("PROCON", "UF", "VARCHAR(2)"),
        none("PROCON", "FONE", "VARCHAR(20)"),
        none("PROCON", "ENDERECO", "VARCHAR(200)"),
        id("ROMANEIO"),
        col("ROMANEIO", "ID_USUARIO", "INTEGER"),
        none("ROMANEIO", "OBSERVACAO", "VARCHAR(300)"),
        none("ROMANEIO", "MOTORISTA", "VARCHAR(50)"),
        none("ROMANEIO", "CAMINHAO", "VARCHAR(50)"),
        none("ROMANEIO", "STATUS", "VARCHAR(20)"),
        col("ROMANEIO", "DATA_LANCAMENTO", "DATE"),
        col("ROMANEIO", "DATA_ENTREGA", "DATE"),
        col("ROMANEIO", "HORA_LANCAMENTO", "TIME"),
        id("ROMANEIO_PEDIDOS"),
        col("ROMANEIO_PEDIDOS", "ID_ROMANEIO", "INTEGER"),
        col("ROMANEIO_PEDIDOS", "ID_PEDIDO", "INTEGER"),
        none("ROMANEIO_PEDIDOS", "OBSERVACAO", "VARCHAR(500)"),
        none("ROMANEIO_PEDIDOS", "STATUS", "VARCHAR(20)"),
        col("ROMANEIO_PEDIDOS", "DTHR_LANCAMENTO", "TIMESTAMP"),
        id("PRODUTOS_IMPORT_DIFAL"),
        col("PRODUTOS_IMPORT_DIFAL", "NCM", "VARCHAR(8)"),
        none("PRODUTOS_IMPORT_DIFAL", "FLAG", "VARCHAR(20)"),
        col("PRODUTOS_IMPORT_DIFAL", "TAXA_RED_BC", "NUMERIC(18,3)"),
        id("REDES_PIX"),
        none("REDES_PIX", "CNPJ_REDE", "VARCHAR(14)"),
        col("REDES_PIX", "NOME_REDE", "VARCHAR(50)"),
        none("REDES_PIX", "CIDADE", "VARCHAR(50)"),
        col("REDES_PIX", "CODIGO_MUNICIPIO", "INTEGER"),
        none("REDES_PIX", "UF", "VARCHAR(2)"),
        none("REDES_PIX", "CODIGO_PAIS", "CHAR(3)"),
        none("REDES_PIX", "NOME_PAIS", "VARCHAR(50)"),
        id("PIX"),
        none("PIX", "PSP", "VARCHAR(30)"),
        col("PIX", "PSP_INDICE", "INTEGER"),
        none("PIX", "CHAVE_PIX", "VARCHAR(150)"),
        none("PIX", "TIPO_CHAVE", "VARCHAR(30)"),
        none("PIX", "TOKEN_AUTH", "VARCHAR(1200)"),
        none("PIX", "TOKEN_CSC", "VARCHAR(600)"),
        none("PIX", "KEYCLIENT_ID", "VARCHAR(300)"),
        none("PIX", "KEYCLIENT_SECRET", "VARCHAR(600)"),
        none("PIX", "AMBIENTE", "VARCHAR(30)"),
        col("PIX", "TIMEOUT", "INTEGER"),
        none("PIX", "DEVELOPER_APPLICATION_KEY", "VARCHAR(600)"),
        id("PIX_MOVIMENTO"),
        none("PIX_MOVIMENTO", "TIPO_VENDA", "VARCHAR(30)"),
        col("PIX_MOVIMENTO", "ID_VENDA", "INTEGER"),
        none("PIX_MOVIMENTO", "TXID", "VARCHAR(150)"),
        col("PIX_MOVIMENTO", "VALOR", "NUMERIC(18,2)"),
        none("PIX_MOVIMENTO", "STATUS", "VARCHAR(20)"),
        col("PIX_MOVIMENTO", "DATA_EMISSAO", "TIMESTAMP"),
        id("TOKEN"),
        none("TOKEN", "TOKEN_CSC", "VARCHAR(600)"),
        none("TOKEN", "TOKEN_AUTH", "VARCHAR(2000)"),
        id("TOKEN_COBRANCA"),
        none("TOKEN_COBRANCA", "TXID", "VARCHAR(150)"),
        col("TOKEN_COBRANCA", "VALOR", "NUMERIC(18,2)"),
        none("TOKEN_COBRANCA", "STATUS", "VARCHAR(20)"),
        col("TOKEN_COBRANCA", "DATA_EMISSAO", "TIMESTAMP"),
        none("TOKEN_COBRANCA", "HASH_COBRANCA", "VARCHAR(600)"),
        id("PAYMENTS"),
        col("PAYMENTS", "ID_VENDA", "INTEGER"),
        none("PAYMENTS", "TIPO_VENDA", "VARCHAR(20)"),
        none("PAYMENTS", "QR_CODE_COPIA_COLA", "VARCHAR(1200)"),
        id("DASHBOARD"),
        id("ENTREGA"),
        col("ENTREGA", "ID_ORIGEM", "INTEGER"),
        col("ENTREGA", "ID_CLIENTE", "INTEGER"),
        col("ENTREGA", "DT_EMISSAO", "DATE"),
        col("ENTREGA", "DT_VENDA", "DATE"),
        none("ENTREGA", "HISTORICO", "VARCHAR(150)"),
        none("ENTREGA", "TIPO_ORIGEM", "VARCHAR(20)"),
        col("ENTREGA", "VALOR_VENDA", "DECIMAL(18,6)", true, "0"),
        col("ENTREGA", "SITUACAO", "VARCHAR(30)", true, "'PENDENTE'", "NONE"),
        col("ENTREGA", "ID_OPERADOR", "INTEGER"),
        none("ENTREGA", "OPERADOR", "VARCHAR(40)"),
        none("ENTREGA", "OBSERVACOES", "VARCHAR(600)"),
        id("ENTREGA_ITENS"),
        col("ENTREGA_ITENS", "ITEM", "INTEGER"),
        col("ENTREGA_ITENS", "ID_PRODUTO", "INTEGER", false),
        col("ENTREGA_ITENS", "ID_ENTREGA", "INTEGER", false),
        id("ENTREGA_PARCIAIS"),
        col("ENTREGA_PARCIAIS", "ID_PRODUTO", "INTEGER", false),
        col("ENTREGA_PARCIAIS", "ID_ENTREGA", "INTEGER", false),
        col("ENTREGA_PARCIAIS", "ID_ENTREGA_ITENS", "INTEGER", false),
        col("ENTREGA_PARCIAIS", "ENTREGUE", "DECIMAL(18,6)", true, "0"),
        col("ENTREGA_PARCIAIS", "RETIRADA", "DECIMAL(18,6)", true, "0"),
        col("ENTREGA_PARCIAIS", "CREATED_AT", "TIMESTAMP"),
        col("ENTREGA_PARCIAIS", "ID_OPERADOR", "INTEGER"),
        none("ENTREGA_PARCIAIS", "OPERADOR", "VARCHAR(40)"),
        none("ENTREGA_PARCIAIS", "OBSERVACOES", "VARCHAR(600)"),
        none("ENTREGA_PARCIAIS", "STATUS", "VARCHAR(20)"),
        id("WEB_CONTROL"),
        col("WEB_CONTROL", "ID_TABELA", "INTEGER"),
        none("WEB_CONTROL", "TIPO_DOCUMENTO", "VARCHAR(15)"),
        none("WEB_CONTROL", "SITUACAO", "VARCHAR(20)"),
        none("WEB_CONTROL", "AUDITADO", "VARCHAR(1)"),
        col("WEB_CONTROL", "DT_OCORRENCIA", "DATE"),
        none("WEB_CONTROL", "DT_HR_OCORRENCIA", "VARCHAR(20)"),
        id("WEB_PONTEIROS"),
    };
    // PAYMENTS and DASHBOARD get the same eleven columns. PAYMENTS also has the three columns
    // listed above, while DASHBOARD has only its ID entry.
    for (const char* t : {"PAYMENTS", "DASHBOARD"}) {
        c.push_back(none(t, "INTEGRACAO", "VARCHAR(30)"));
        c.push_back(none(t, "STATUS", "VARCHAR(14)"));
        c.push_back(none(t, "TXID", "VARCHAR(400)"));
        c.push_back(none(t, "TYPE_ACTION", "VARCHAR(30)"));
        c.push_back(col(t, "AMOUNT", "NUMERIC(15,2)"));
        c.push_back(none(t, "CNPJ", "VARCHAR(14)"));
        c.push_back(none(t, "FANTASIA", "VARCHAR(100)"));
        c.push_back(none(t, "RAZAO_SOCIAL", "VARCHAR(250)"));
        c.push_back(none(t, "OBSERVACOES", "VARCHAR(600)"));
        c.push_back(col(t, "UPDATED_AT", "TIMESTAMP"));
        c.push_back(col(t, "CREATED_AT", "TIMESTAMP"));
    }
    // The two configuration tables share an ID entry and the same three columns.
    for (const char* t : {"PAYMENTS_CONFIG", "DASHBOARD_CONFIG"}) {
        c.push_back(id(t));
        c.push_back(none(t, "CLIENT_ID", "VARCHAR(200)"));
        c.push_back(none(t, "API_KEY", "VARCHAR(2000)"));
        c.push_back(none(t, "TOKEN_AUTH", "VARCHAR(1200)"));
    }
    // Six DECIMAL(18,6) columns of ENTREGA_ITENS, each passed true and "0", as ENTREGA's
    // VALOR_VENDA is.
    for (const char* c2 :
         {"QUANTIDADE", "VALOR_UNITARIO", "TOTAL_ITEM", "ENTREGUE", "RETIRADA", "SALDO"})
        c.push_back(col("ENTREGA_ITENS", c2, "DECIMAL(18,6)", true, "0"));
    // The five INTEGER columns of WEB_PONTEIROS. The first test expects its single row to hold 0
    // in each, printed together as "00000".
    for (const char* c2 : {"NFCE", "NFE", "SAT", "MDFE", "FORNECEDORES"})
        c.push_back(col("WEB_PONTEIROS", c2, "INTEGER"));
    return c;
}

// Expected columns that the steps add to tables already present at 9151; the first test checks
// them with false as the last argument. ISS_NUMERO is kept in this list, and
// expectedSteps9152a9169 separates it out.
std::vector<ExpectedColumn> colunasAdicionadas() {
    std::vector<ExpectedColumn> c = {
        col("PARAMETROS", "MSG_CARNES", "VARCHAR(100)"),
        col("PARAMETROS", "IMPORT_AJUSTA_PRECO_ATACADO", "CHAR(3)"),
        col("PARAMETROS", "CONSUMO_INDEVIDO_DATA", "VARCHAR(100)"),
        col("PARAMETROS", "CONSUMO_INDEVIDO_MINUTOS", "VARCHAR(100)"),
        col("PARAMETROS", "IMPORT_DEDUZIR20_ANT_PGTOIMP", "CHAR(3)"),
        col("PARAMETROS", "WHATS_VERSION", "VARCHAR(10)"),
        col("ORCAMENTO_ITENS", "ID_USUARIO_INSERT", "INTEGER"),
        col("ORCAMENTO_ITENS", "ID_USUARIO_UPDATE", "INTEGER"),
        col("ORCAMENTO_ITENS", "ID_USUARIO_EXCLUSAO", "INTEGER"),
        col("ORCAMENTO_ITENS", "DTHR_EXCLUSAO", "TIMESTAMP"),
        col("ORCAMENTO_ITENS", "DTHR_INSERCAO", "TIMESTAMP"),
        col("ORCAMENTO_ITENS", "COMPUTADOR_EXCLUSAO", "VARCHAR(100)"),
        none("NFCE_CONFIGURACAO", "MODO_DESCACRESC_ORC", "CHAR(3)"),
        col("NFCE_CONFIGURACAO", "VENDE_NAGATIVO_ORC", "CHAR(1)"),
        col("NFCE_CONFIGURACAO", "TEF_NUMERO_VIAS_ADM", "INTEGER"),
        col("NFCE_CONFIGURACAO", "INVERT_MOV_ESTOQUE_KIT_ORFAO", "CHAR(1)"),
        col("BOLETO", "AGENCIA_CONTA_DG", "VARCHAR(10)"),
        col("NOTA_COMPRA_DETALHE", "ICMS_CUSTO_DIFAL", "NUMERIC(18,2)", true, "0"),
        none("NOTA_COMPRA_DETALHE", "MED_NRO_LOTE", "VARCHAR(20)"),
        col("NOTA_COMPRA_DETALHE", "MED_QTDE_LOTE", "NUMERIC(18,2)"),
        col("NOTA_COMPRA_DETALHE", "MED_VLR_PMC", "NUMERIC(18,2)"),
        col("NOTA_COMPRA_DETALHE", "MED_SALDO_LOTE", "NUMERIC(18,2)"),
        col("NOTA_COMPRA_DETALHE", "MED_DTFAB", "DATE"),
        col("NOTA_COMPRA_DETALHE", "MED_DTVAL", "DATE"),
        none("NOTA_COMPRA_DETALHE", "MED_COD_ANVISA", "VARCHAR(13)"),
        col("NOTA_COMPRA_DETALHE", "ICMS_MODBC_ST", "VARCHAR(2)"),
        col("PRODUTOS_MOVIMENTACAO", "AUDITADO", "CHAR(1)"),
        col("NFE", "ENTRG_COD_MUNICIPIO", "INTEGER"),
        col("NFE", "ENTRG_COD_PAIS", "INTEGER"),
        col("NFE", "ENTRG_FONE", "VARCHAR(10)"),
        col("NFE", "ENTRG_EMAIL", "VARCHAR(50)"),
        col("NFE", "ENTRG_UF", "VARCHAR(2)"),
        col("NFE", "ENTRG_CEP", "VARCHAR(8)"),
        col("NFE", "ENTRG_CNPJ", "VARCHAR(14)"),
        col("NFE", "ENTRG_IE", "VARCHAR(14)"),
        col("NFE_ITENS", "MED_QTDE_LOTE", "NUMERIC(18,2)"),
        col("NFE_ITENS", "MED_NRO_LOTE", "VARCHAR(20)"),
        col("NFE_ITENS", "MED_COD_AGREG", "VARCHAR(20)"),
        col("NFE_ITENS", "MED_DTFAB", "DATE"),
        col("NFE_ITENS", "MED_DTVAL", "DATE"),
        col("NFE_ITENS", "MED_COD_ANVISA", "VARCHAR(13)"),
        col("NFE_ITENS", "MED_MOT_ISENCAO", "VARCHAR(255)"),
        col("NFE_ITENS", "VALOR_COMERCIAL", "NUMERIC(18,2)"),
        col("NFE_ITENS", "QUANTIDADE_COMERCIAL", "NUMERIC(18,3)"),
        col("NFE_ITENS", "ICMS_DIF_TAXA", "NUMERIC(18,2)"),
        col("NFE_ITENS", "ICMS_DIF_VALOR", "NUMERIC(18,2)"),
        col("NFE_ITENS", "ID_GRADE_ITENS", "INTEGER"),
        col("NFE_ITENS", "ICMS_MODBC_ST", "VARCHAR(2)"),
        col("NFE_ITENS", "TAXA_IRRF", "NUMERIC(18,4)", true, "0"),
        col("NFE_ITENS", "TAXA_CSLL", "NUMERIC(18,4)", true, "0"),
        col("NFE_ITENS", "VALOR_IRRF", "NUMERIC(18,6)", true, "0"),
        col("NFE_ITENS", "VALOR_CSLL", "NUMERIC(18,6)", true, "0"),
        col("NFCE_ITENS", "RED_BASE_ICMS", "NUMERIC(18,6)"),
        col("ORCAMENTO", "FLAG_USO", "CHAR(1)"),
        col("ORCAMENTO", "FLAG_SERIAL_HD", "VARCHAR(300)"),
        col("NOTA_COMPRA", "FLAG_USO", "CHAR(1)"),
        col("NOTA_COMPRA", "FLAG_SERIAL_HD", "VARCHAR(300)"),
        col("NFSE_CONFIGURACAO", "INFORMAR_ALIQ_SIMPLES", "INTEGER"),
        col("NFSE", "ID_SUBSTITUTO", "INTEGER"),
        col("NFSE", "ISS_NUM_SUBSTITUTO", "VARCHAR(20)"),
        col("NFSE", "ISS_NUMERO", "VARCHAR(20)"),
        col("PRODUTOS", "RED_DIF_BASE_ICMS", "NUMERIC(18,4)"),
        col("PRODUTOS", "COMBUSTIVEL_BIO", "INTEGER", true, "0"),
        col("PRODUTOS", "COMBUSTIVEL_UFORIG", "CHAR(2)"),
        col("PRODUTOS", "COMBUSTIVEL_TAXA_UFORIG", "INTEGER", true, "0"),
        col("PRODUTOS", "CODIGO_BENEF_FISCAL", "VARCHAR(30)"),
        col("PRODUTOS", "COMBUSTIVEL_TIPO", "VARCHAR(30)"),
        col("PRODUTOS", "MARGEM_APRAZO", "NUMERIC(18,2)"),
        col("PRODUTOS", "TAXA_IRRF", "NUMERIC(18,4)", true, "0"),
        col("PRODUTOS", "TAXA_CSLL", "NUMERIC(18,4)", true, "0"),
        col("PRODUTOS", "APRAZO_AUTOMATICO", "CHAR(1)", true, "'N'", "NONE"),
        col("IBPT", "VIGENCIA", "VARCHAR(10)"),
        col("IBPT", "UN", "VARCHAR(20)"),
        col("BENEFICIO_FISCAL", "CST02", "CHAR(3)", true, {}, "NONE"),
        col("BENEFICIO_FISCAL", "CST15", "CHAR(3)", true, {}, "NONE"),
        col("BENEFICIO_FISCAL", "CST53", "CHAR(3)"),
        col("BENEFICIO_FISCAL", "CST61", "CHAR(3)"),
        col("ORDEM_SERVICO_ITENS", "ID_TECNICO", "INTEGER"),
        col("INVENTARIO_ITENS", "UNIDADE", "VARCHAR(6)"),
        col("CLIENTES", "RET_IRRF_CSLL", "CHAR(3)", true, "'Nao'"),
        col("NFCE_TOTAL_TIPO_PGTO", "TXID_VIA_TEF", "VARCHAR(300)"),
    };
    // Seven ENTRG_ columns of NFE, all VARCHAR(60), such as ENTRG_NOME and ENTRG_COMPLEMENTO.
    for (const char* n :
         {"NOME", "CIDADE", "PAIS", "BAIRRO", "LOGRADOURO", "NUMERO", "COMPLEMENTO"})
        c.push_back(col("NFE", std::string("ENTRG_") + n, "VARCHAR(60)"));
    // NFE_ITENS and NFCE_ITENS each get the same four columns.
    for (const char* t : {"NFE_ITENS", "NFCE_ITENS"}) {
        c.push_back(col(t, "ICMS_MONO_RET_VALOR", "NUMERIC(18,2)"));
        c.push_back(col(t, "ICMS_MONO_RET_TAXA", "NUMERIC(18,6)"));
        c.push_back(col(t, "ICMS_MONO_RET_QTDE", "NUMERIC(18,6)"));
        c.push_back(col(t, "ANP_CODIGO", "VARCHAR(15)"));
    }
    return c;
}

// One trigger per created table, named after the table plus "_ID". TOKEN is left out. The first
// test checks a generator named after the table plus "_GEN" for each entry, and checks that
// TOKEN_GEN does not exist.
std::vector<ExpectedTrigger> gatilhos() {
    std::vector<ExpectedTrigger> g;
    for (const char* t : {"PROCON", "ROMANEIO", "ROMANEIO_PEDIDOS", "PRODUTOS_IMPORT_DIFAL",
                          "REDES_PIX", "PIX", "PIX_MOVIMENTO", "TOKEN_COBRANCA", "PAYMENTS",
                          "PAYMENTS_CONFIG", "DASHBOARD", "DASHBOARD_CONFIG", "ENTREGA",
                          "ENTREGA_ITENS", "ENTREGA_PARCIAIS", "WEB_CONTROL", "WEB_PONTEIROS"})
        g.push_back({t, std::string(t) + "_ID"});
    return g;
}

// Index, table and columns of every index the steps create.
struct Indice {
    const char* nome;
    const char* tabela;
    const char* coluna;
};
// The 23 single-column indexes the steps create, given as name, table and column. DAV_IDX9 to
// DAV_IDX11 name NFCE as their table, as the 9163 log lines do. The first test reads each one from
// the system tables, and expectedSteps9152a9169 turns them into expected indexes.
const Indice kIndices[] = {
    {"PRODUTOS_MOVIMENTACAO_IDX1", "PRODUTOS_MOVIMENTACAO", "ID"},
    {"PRODUTOS_MOVIMENTACAO_IDX2", "PRODUTOS_MOVIMENTACAO", "AUDITADO"},
    {"PRODUTOS_MOVIMENTACAO_IDX3", "PRODUTOS_MOVIMENTACAO", "ID_PRODUTO"},
    {"NFCE_IDX8", "NFCE", "ID"},
    {"CLIENTES_IDX1", "CLIENTES", "ID_CLIENTE"},
    {"USUARIO_IDX1", "USUARIO", "ID"},
    {"DAV_IDX2", "DAV", "VALOR_VENDA"},
    {"DAV_IDX3", "DAV", "MODO"},
    {"DAV_IDX4", "DAV", "DATA_VENDA"},
    {"DAV_IDX5", "DAV", "STATUS_VENDA"},
    {"DAV_IDX9", "NFCE", "IMPORTACAO_ORIGEM"},
    {"DAV_IDX10", "NFCE", "NFCE_MODELO"},
    {"DAV_IDX11", "NFCE", "DATA_VENDA"},
    {"DAV_FORMAS_PAGAMENTO_IDX1", "DAV_FORMAS_PAGAMENTO", "ID"},
    {"NFCE_FORMAS_PAGAMENTO_IDX1", "NFCE_FORMAS_PAGAMENTO", "ID"},
    {"DAV_ITENS_IDX1", "DAV_ITENS", "CANCELADO"},
    {"DAV_ITENS_IDX2", "DAV_ITENS", "ID_PRODUTO"},
    {"NFCE_ITENS_IDX1", "NFCE_ITENS", "CANCELADO"},
    {"NFCE_ITENS_IDX2", "NFCE_ITENS", "ID_PRODUTO"},
    {"PRODUTOS_IDX4", "PRODUTOS", "ID_PRODUTO"},
    {"DAV_TOTAL_TIPO_PGTO_IDX2", "DAV_TOTAL_TIPO_PGTO", "ID_TIPO_PAGAMENTO"},
    {"NFCE_TOTAL_TIPO_PGTO_IDX2", "NFCE_TOTAL_TIPO_PGTO", "ID_TIPO_PAGAMENTO"},
    {"PROD_MOV_DT_MOVIMENTO", "PRODUTOS_MOVIMENTACAO", "DT_MOVIMENTO"},
};

// Adds nothing to Base9151: each test starts from the 9151 database with its reference files and
// decides how far to run.
class Steps9152a9169 : public Base9151 {};

// Runs every step once for the GO issuer, then checks the whole log, the schema, the reference
// rows and a second run.
TEST_F(Steps9152a9169, bring_a_9151_database_to_the_data_model_logging_exactly_their_lines) {
    runSteps9152a9169();

    EXPECT_EQ(takeLines(), linhasDe9151("GO", ctx.Origem));
    EXPECT_EQ(columnDifferences(db(), tabelasCriadas()), std::vector<std::string>{});
    EXPECT_EQ(columnDifferences(db(), colunasAdicionadas(), false), std::vector<std::string>{});
    EXPECT_EQ(triggerDifferences(db(), gatilhos()), std::vector<std::string>{});
    // Every table with a trigger also needs its generator; TOKEN has a named key but no generator.
    for (const auto& g : gatilhos()) EXPECT_TRUE(generatorExists(db(), g.table + "_GEN"));
    EXPECT_FALSE(generatorExists(db(), "TOKEN_GEN"));
    // Six created tables must have a primary key without a chosen name. The twelve that follow
    // must have one named PK_ plus the table, on ID alone.
    for (const char* unnamed : {"PROCON", "REDES_PIX", "ENTREGA_ITENS", "ENTREGA_PARCIAIS",
                                "WEB_CONTROL", "WEB_PONTEIROS"}) {
        const auto key = primaryKey(db(), unnamed);
        // Stops the test if a table has no key, because the key is dereferenced on the next line.
        ASSERT_TRUE(key) << unnamed;
        EXPECT_TRUE(key->unnamed()) << unnamed << " " << key->constraintName;
    }
    for (const char* named : {"ROMANEIO", "ROMANEIO_PEDIDOS", "PRODUTOS_IMPORT_DIFAL", "PIX",
                              "PIX_MOVIMENTO", "TOKEN", "TOKEN_COBRANCA", "PAYMENTS",
                              "PAYMENTS_CONFIG", "DASHBOARD", "DASHBOARD_CONFIG", "ENTREGA"}) {
        const auto key = primaryKey(db(), named);
        ASSERT_TRUE(key) << named;
        EXPECT_EQ(key->constraintName, std::string("PK_") + named);
        EXPECT_EQ(key->columns, std::vector<std::string>{"ID"});
    }
    // For each index, the query joins its definition with its segments and prints table, column,
    // unique flag and index type, reading nulls as 0. "0 0" therefore requires a non-unique
    // ascending index.
    for (const auto& [nome, tabela, coluna] : kIndices) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(scalarText(std::string("SELECT TRIM(I.RDB$RELATION_NAME) || ' ' || "
                                         "TRIM(S.RDB$FIELD_NAME) || ' ' || "
                                         "COALESCE(I.RDB$UNIQUE_FLAG, 0) || ' ' || "
                                         "COALESCE(I.RDB$INDEX_TYPE, 0) FROM RDB$INDICES I JOIN "
                                         "RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = "
                                         "I.RDB$INDEX_NAME WHERE I.RDB$INDEX_NAME = '") +
                             nome + "'"),
                  std::string(tabela) + " " + coluna + " 0 0");
    }
    // Only present when 9162 ran after its RED_BASE_ICMS column existed, as the 9163 repair test
    // shows.
    EXPECT_TRUE(procedureExists(db(), "SP_RATEIO_NFCE"));

    // The reference rows.
    EXPECT_EQ(scalarText("SELECT COUNT(*) || ' ' || MIN(ID) || ' ' || MAX(ID) FROM PROCON"),
              "27 1 27");
    EXPECT_EQ(scalarText("SELECT UF || '|' || FONE || '|' || ENDERECO FROM PROCON WHERE ID = 3"),
              "MG|(31) 3250-5010|Rua Dias Adorno, 347 – Santo Agostinho");
    EXPECT_EQ(scalarText("SELECT ENDERECO FROM PROCON WHERE ID = 1"),
              "Avenida Rangel Pestana, nº 300, São Paulo/SP");
    // Eighteen forms in ID order, each at 0.00. The second-run test changes them and expects this
    // state back.
    EXPECT_EQ(scalarText("SELECT LIST(TIPO_PAGAMENTO || '=' || PERCENTUAL, ',') FROM (SELECT * "
                         "FROM DESCONTOS_TIPO_PAGAMENTO ORDER BY ID)"),
              "DN=0.00,TEF=0.00,CC=0.00,CD=0.00,PZ=0.00,CH=0.00,VA=0.00,VR=0.00,VP=0.00,VC=0.00,"
              "BO=0.00,CR=0.00,TR=0.00,DB=0.00,PX=0.00,TB=0.00,PF=0.00,OU=0.00");
    // Fifteen rates, the same list the states test reaches after 9168.
    EXPECT_EQ(scalarText("SELECT LIST(ALIQUOTA, ' ') FROM (SELECT * FROM TRIBUTACAO ORDER BY ID)"),
              "0 4 7 12 17 17,5 18 19 19,5 20 20,5 21 22 25 27");
    // MODO_DESCACRESC_ORC must be filled by 9155's update on the existing configuration row, not
    // left null.
    EXPECT_EQ(scalarText("SELECT COALESCE(MODO_DESCACRESC_ORC, '<null>') FROM NFCE_CONFIGURACAO"),
              "SIM");
    // The single PIX row inserted by 9163, with CHAVE_PIX left null.
    EXPECT_EQ(scalarText("SELECT ID || ' ' || PSP || ' ' || PSP_INDICE || ' ' || TIPO_CHAVE || "
                         "' ' || AMBIENTE || ' ' || TIMEOUT || ' ' || COALESCE(CHAVE_PIX, "
                         "'<null>') FROM PIX"),
              "1 Santander 3 CNPJ Producao 90000 <null>");
    EXPECT_EQ(scalarText("SELECT COUNT(*) || ' ' || COALESCE(MAX(TOKEN_CSC), '<null>') FROM TOKEN"),
              "1 <null>");
    EXPECT_EQ(scalarText("SELECT ID || ' ' || NFCE || NFE || SAT || MDFE || FORNECEDORES FROM "
                         "WEB_PONTEIROS"),
              "1 00000");
    // The NCM refresh of 2024 replaced the 2023 table and stamped it with the issuer's state.
    EXPECT_EQ(scalarText("SELECT LIST(NCM || ' ' || SEFAZ || ' ' || UPDATE_SEFAZ || ' ' || UF, "
                         "', ') FROM (SELECT * FROM IBPT ORDER BY NCM)"),
              "04011010 S 01/04/2024 GO, 22030000 S 01/04/2024 GO");

    const auto antes = unorderedSnapshot(db());
    runSteps9152a9169();
    EXPECT_EQ(unorderedSnapshot(db()), antes);
}

// Edits a discount and a PROCON phone after the first run, then runs all steps again and checks
// which inserts repeat.
TEST_F(Steps9152a9169, a_second_run_rewrites_the_data_and_duplicates_only_what_has_no_key) {
    runSteps9152a9169();
    db().execute("UPDATE DESCONTOS_TIPO_PAGAMENTO SET PERCENTUAL = 5");
    db().execute("UPDATE PROCON SET FONE = 'X' WHERE ID = 1");
    takeLines();

    runSteps9152a9169();
    const auto linhas = takeLines();
    auto tem = [&](const std::string& l) {
        return std::find(linhas.begin(), linhas.end(), l) != linhas.end();
    };
    // PROCON's insert is skipped on the second run, writing no line and keeping the edited phone.
    // 9157 deletes and rewrites the discounts, which brings the 5s back to 0.00 over the same 18
    // rows.
    EXPECT_FALSE(tem("1 Release 9155 INSERT INTO PROCON ..."));
    EXPECT_TRUE(
        tem("3/ Release 9157 Insertsdas formas de pagamento de DESCONTOS_TIPO_PAGAMENTO ..."));
    // With SP_RATEIO_NFCE present from the first run, 9162 now writes its DROP PROCEDURE line
    // before recreating it.
    EXPECT_TRUE(tem("5/ Release 9162 DROP PROCEDURE SP_RATEIO_NFCE ..."));
    EXPECT_FALSE(tem("22/ Release 9169 INSERT INTO WEB_PONTEIROS ..."));
    EXPECT_EQ(scalarText("SELECT FONE FROM PROCON WHERE ID = 1"), "X");
    EXPECT_EQ(scalarText("SELECT SUM(PERCENTUAL) || ' ' || COUNT(*) FROM DESCONTOS_TIPO_PAGAMENTO"),
              "0.00 18");
    // PIX, TOKEN and WEB_PONTEIROS keep their single row, and the rate table keeps 15 rates, so
    // those loads do not duplicate.
    EXPECT_EQ(scalarText("SELECT COUNT(*) FROM PIX"), "1");
    EXPECT_EQ(scalarText("SELECT COUNT(*) FROM TOKEN"), "1");
    EXPECT_EQ(scalarText("SELECT COUNT(*) FROM WEB_PONTEIROS"), "1");
    EXPECT_EQ(scalarText("SELECT COUNT(*) FROM TRIBUTACAO"), "15");
    // The four new GO codes come again; the retired ones stay away.
    EXPECT_EQ(scalarText("SELECT COUNT(*) FROM BENEFICIO_FISCAL WHERE CODIGO = 'GO890004'"), "2");
    EXPECT_EQ(scalarText("SELECT COUNT(*) FROM BENEFICIO_FISCAL WHERE CODIGO = 'GO822010'"), "0");
    // Each run adds one static-PIX form per payment-form table, one above the maximum.
    for (const char* t : {"NFCE_FORMAS_PAGAMENTO", "NFE_FORMAS_PAGAMENTO", "DAV_FORMAS_PAGAMENTO"})
        EXPECT_EQ(scalarText(std::string("SELECT COUNT(*) || ' ' || (MAX(ID) - MIN(ID)) || ' ' || "
                                         "IIF(MAX(ID) = (SELECT MAX(ID) FROM ") +
                             t +
                             "), 'max', '-') || ' ' || MIN(CODIGO || DESCRICAO || TEF || "
                             "IMPRIME_VINCULADO || PERMITE_TROCO || TEF_TIPO_GP || "
                             "GERA_PARCELAS || VISIVEL) FROM " +
                             t + " WHERE TIPO_PAGAMENTO = 'PE'"),
                  "2 1 max 20PIX ESTATICONNNNNS")
            << t;
}

// After all steps, the five retired GO codes are gone, including GO822010, which the GO script of
// 9160 had inserted. Four new codes remain and are read in ID order.
TEST_F(Steps9152a9169, step_9164_retires_and_adds_the_go_benefit_codes) {
    runSteps9152a9169();
    EXPECT_EQ(scalarText("SELECT COUNT(*) FROM BENEFICIO_FISCAL WHERE CODIGO IN ('GO822010', "
                         "'GO822009', 'GO821007', 'GO811030', 'GO811023')"),
              "0");
    const auto r = db().query(
        "SELECT CODIGO, UF, DT_INI, DT_FIN, OBS, CST00, CST02, CST10, CST15, CST20, CST30, CST40, "
        "CST41, CST50, CST51, CST53, CST60, CST61, CST70, CST90, DESCRICAO FROM BENEFICIO_FISCAL "
        "WHERE CODIGO LIKE 'GO89%' OR CODIGO = 'GO822019' ORDER BY ID");
    ASSERT_EQ(r.size(), 4u);
    std::vector<std::string> linhas;
    // Each row prints every column except the last, DESCRICAO, showing null as "-" with a space
    // after each value, which is why every expected string ends in a space. The fourth row's
    // DESCRICAO, at index 20, is compared separately.
    for (const auto& row : r) {
        std::string s;
        for (size_t i = 0; i + 1 < row.size(); ++i)
            s += (row[i].isNull() ? "-" : row[i].asString()) + " ";
        linhas.push_back(s);
    }
    EXPECT_EQ(linhas, (std::vector<std::string>{
                          "GO890004 GO 2023-07-01 - - - SIM - SIM - - - - - - SIM - SIM - - ",
                          "GO822019 GO 2023-07-01 - - - - - - SIM - - - - - - - - SIM - ",
                          "GO890001 GO 2023-07-01 - - - - - - - - - SIM - - - - - - - ",
                          "GO890003 GO 2023-07-01 - - - - - - SIM - - - - - - - - SIM - "}));
    EXPECT_EQ(r[3][20].asString(),
              "GO890003|EDUÇÃO DA BASE DE CÁLCULO - saída interna promovida por empresa comercial "
              "importadora e exportadora, beneficiária do programa COMEXPRODUZIR, com bens e "
              "mercadorias importados do exterior e destinados à comercialização, produção ou "
              "industrialização|01072023|");
}

// Stops at 9159 so that 9160 can be run by hand once per UF, each time listing only the rows above
// the highest ID read just before.
TEST_F(Steps9152a9169, step_9160_sets_the_generator_before_loading_the_codes_of_the_state) {
    runSteps9152a9169("CriaEstruturaTabelas9159");
    struct Caso {
        const char* uf;
        std::vector<std::string> linhasBeneficio;
        const char* codigos;  // codes inserted by this run, with their IDs
    };
    // Cases run in order, and their IDs depend on it. The table holds ID 7, so once the generator
    // is set GO's two codes get 8 and 9, and DF's code then gets 10. SP and lower-case "go" write
    // no benefit line and insert nothing, because the UF is compared exactly.
    const Caso casos[] = {
        {"GO",
         {"4 Release 9160 SET GENERATOR BENEFICIO_FISCAL_GEN TO ...",
          "5 Release 9160 Insert ScriptCodigoBenfGO.sql ..."},
         "8 GO200001, 9 GO822010"},
        {"DF",
         {"4 Release 9160 SET GENERATOR BENEFICIO_FISCAL_GEN TO ...",
          "6 Release 9160 Insert ScriptCodigoBenfDF.sql ..."},
         "10 DF000001"},
        {"SP", {}, ""},
        {"go", {}, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.uf);
        defineUf(c.uf);
        const auto maior = scalarText("SELECT MAX(ID) FROM BENEFICIO_FISCAL");
        const auto linhas = linhasDe(CriaEstruturaTabelas9160);
        std::vector<std::string> beneficio;
        for (const auto& l : linhas)
            if (l.find("9160 SET") != std::string::npos ||
                l.find("Insert Script") != std::string::npos)
                beneficio.push_back(l);
        EXPECT_EQ(beneficio, c.linhasBeneficio);
        // COALESCE turns the NULL that LIST gives over no rows into an empty string, matching the
        // empty codigos of SP and "go".
        EXPECT_EQ(scalarText("SELECT COALESCE(LIST(ID || ' ' || CODIGO, ', '), '') FROM (SELECT * "
                             "FROM BENEFICIO_FISCAL WHERE ID > " +
                             maior + " ORDER BY ID)"),
                  c.codigos);
    }
}

// With BENEFICIO_FISCAL gone, 9160 for GO or DF writes its first three lines and stops at the
// table read, before it reaches its deferral columns.
TEST_F(Steps9152a9169, step_9160_without_the_benefit_table_ends_at_its_read_for_go_and_df) {
    runSteps9152a9169("CriaEstruturaTabelas9159");
    db().execute("DROP TABLE BENEFICIO_FISCAL");
    for (const char* uf : {"GO", "DF"}) {
        SCOPED_TRACE(uf);
        defineUf(uf);
        EXPECT_EQ(linhasDe(CriaEstruturaTabelas9160),
                  (std::vector<std::string>{
                      "1/ Release 9160 ALTER TABLE NFCE_CONFIGURACAO  ADD TEF_NUMERO_VIAS_ADM "
                      "INTEGER ...",
                      "2/ Release 9160 ALTER TABLE NFE_ITENS ADD VALOR_COMERCIAL NUMERIC(18,2) ...",
                      "3/ Release 9160 ALTER TABLE NFE_ITENS ADD QUANTIDADE_COMERCIAL "
                      "NUMERIC(18,3) ...",
                  }));
        EXPECT_EQ(scalarText("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                             "'NFE_ITENS' AND RDB$FIELD_NAME = 'ICMS_DIF_TAXA'"),
                  "0");
        // The three columns 9160 did add are dropped after each case, so the DF run starts from
        // the same schema and writes the same three lines.
        db().execute("ALTER TABLE NFCE_CONFIGURACAO DROP TEF_NUMERO_VIAS_ADM");
        db().execute("ALTER TABLE NFE_ITENS DROP VALOR_COMERCIAL, DROP QUANTIDADE_COMERCIAL");
    }
    // Step 9161 adds the deferral columns that 9160 never reached.
    const auto linhas = linhasDe(CriaEstruturaTabelas9161);
    ASSERT_GE(linhas.size(), 2u);
    EXPECT_EQ(linhas[0],
              "1/ Release 9161 ALTER TABLE NFE_ITENS ADD ICMS_DIF_TAXA  NUMERIC( 18, 2), ADD "
              "ICMS_DIF_VALOR  NUMERIC( 18, 2) ...");
    EXPECT_EQ(linhas[1],
              "2/ Release 9161 ALTER TABLE PRODUTOS ADD RED_DIF_BASE_ICMS  NUMERIC( 18, 4) ...");
}

TEST_F(Steps9152a9169, step_9163_runs_9162_again_only_where_9162_ran_without_red_base_icms) {
    runSteps9152a9169("CriaEstruturaTabelas9162b");
    // 9162 completed: nothing to repair.
    auto linhas = linhasDe(CriaEstruturaTabelas9163);
    ASSERT_FALSE(linhas.empty());
    EXPECT_EQ(linhas.front(), "2/ Release 9163 CREATE TABLE PIX ...");

    // A database on which 9162 ran without the column, and so without its procedure.
    db().execute("DROP PROCEDURE SP_RATEIO_NFCE");
    db().execute("ALTER TABLE NFCE_ITENS DROP RED_BASE_ICMS");
    linhas = linhasDe(CriaEstruturaTabelas9163);
    EXPECT_EQ(std::vector<std::string>(linhas.begin(), linhas.begin() + 3),
              (std::vector<std::string>{
                  "1/ Release 9162 ALTER TABLE NFCE_ITENS ADD RED_BASE_ICMS NUMERIC( 18, 6), ...",
                  "6/ Release 9162 CREATE OR ALTER PROCEDURE SP_RATEIO_NFCE, ...",
                  "7/ Release 9162 UPDATE CIDADES SET CIDADE = 'CAIADA' WHERE CODIGO = 2410306 "
                  "...",
              }));
    EXPECT_TRUE(procedureExists(db(), "SP_RATEIO_NFCE"));
}

// Stops after 9161 and seeds a city with code 2410306 for 9162's update to rename.
TEST_F(Steps9152a9169, step_9162_drops_the_procedure_only_where_it_exists_and_fixes_the_city) {
    runSteps9152a9169("CriaEstruturaTabelas9161");
    db().execute(
        "INSERT INTO CIDADES (ID, NOME, CIDADE, CODIGO) VALUES (1, 'CAICARA', 'CAICARA', 2410306)");
    const std::vector<std::string> cria = {
        "6/ Release 9162 CREATE OR ALTER PROCEDURE SP_RATEIO_NFCE, ...",
        "7/ Release 9162 UPDATE CIDADES SET CIDADE = 'CAIADA' WHERE CODIGO = 2410306 ...",
    };
    auto linhas = linhasDe(CriaEstruturaTabelas9162);
    // Four lines on the first run, with no DROP line, because the procedure does not exist yet.
    ASSERT_EQ(linhas.size(), 4u);  // the medicine batch and RED_BASE_ICMS columns first
    EXPECT_EQ(std::vector<std::string>(linhas.begin() + 2, linhas.end()), cria);
    EXPECT_TRUE(procedureExists(db(), "SP_RATEIO_NFCE"));
    EXPECT_EQ(scalarText("SELECT CIDADE FROM CIDADES WHERE CODIGO = 2410306"), "CAIADA");

    // On the second run the columns exist and write nothing; the procedure now exists, so DROP
    // comes first and is followed by the recreate and the city update.
    linhas = linhasDe(CriaEstruturaTabelas9162);
    EXPECT_EQ(linhas, (std::vector<std::string>{"5/ Release 9162 DROP PROCEDURE SP_RATEIO_NFCE ...",
                                                cria[0], cria[1]}));
}

// Empties the three payment-form tables, then gives NFCE a row with ID 31 and NFE a row with ID 5.
// 9169 numbers the PE form 32 and 6, one above each maximum, and 20 in the empty DAV table.
TEST_F(Steps9152a9169, step_9169_numbers_the_static_pix_form_above_each_table_maximum) {
    for (const char* t : {"NFCE_FORMAS_PAGAMENTO", "NFE_FORMAS_PAGAMENTO", "DAV_FORMAS_PAGAMENTO"})
        db().execute(std::string("DELETE FROM ") + t);
    db().execute("INSERT INTO NFCE_FORMAS_PAGAMENTO (ID, CODIGO) VALUES (31, '31')");
    db().execute("INSERT INTO NFE_FORMAS_PAGAMENTO (ID, CODIGO) VALUES (5, '5')");
    linhasDe(CriaEstruturaTabelas9169);
    EXPECT_EQ(scalarText("SELECT ID FROM NFCE_FORMAS_PAGAMENTO WHERE TIPO_PAGAMENTO = 'PE'"), "32");
    EXPECT_EQ(scalarText("SELECT ID FROM NFE_FORMAS_PAGAMENTO WHERE TIPO_PAGAMENTO = 'PE'"), "6");
    EXPECT_EQ(scalarText("SELECT ID FROM DAV_FORMAS_PAGAMENTO WHERE TIPO_PAGAMENTO = 'PE'"), "20");
}

}  // namespace
}  // namespace quor::test

namespace quor::test {

// Assembles the expected schema of these steps from the same lists the tests use: created tables,
// added columns with ISS_NUMERO moved to changed, the two IBPT columns of 9168, a trigger and a
// generator for each entry of gatilhos(), the indexes of kIndices and SP_RATEIO_NFCE.
ExpectedPart expectedSteps9152a9169() {
    ExpectedPart p;
    p.tables = tabelasCriadas();
    // 9153 re-types a column of 9151's NFSE; the rest are additions.
    for (auto& c : colunasAdicionadas())
        (c.table == "NFSE" && c.column == "ISS_NUMERO" ? p.changed : p.columns).push_back(c);
    // The 2024 NCM refresh of 9168 marks the IBPT rows it brings.
    p.columns.push_back(col("IBPT", "SEFAZ", "VARCHAR(1)"));
    p.columns.push_back(col("IBPT", "UPDATE_SEFAZ", "VARCHAR(10)"));
    for (const auto& g : gatilhos()) {
        p.triggers.push_back(g);
        // Generator names follow the trigger's table, giving 17 generators and none for TOKEN.
        p.generators.push_back(g.table + "_GEN");
    }
    // Each index entry is built as table, name and then its one column, which differs from the
    // field order of Indice.
    for (const auto& i : kIndices) p.indexes.push_back({i.tabela, i.nome, {i.coluna}});
    p.procedures = {"SP_RATEIO_NFCE"};
    return p;
}

}  // namespace quor::test
