// Steps 9125 to 9134 on the real server: the objects they leave, their run-log lines in order,
// a second run, and the cases where a step drops data, reads a setting or loads a script.
#include <gtest/gtest.h>

#include "expected_parts.h"
#include "platform/ini_file.h"
#include "steps_9115_9134_fixture.h"
#include "steps_9115_9134_lines.h"

namespace quor::test {
namespace {

using release::CriaEstruturaTabelas9128;
using release::CriaEstruturaTabelas9128b;
using release::CriaEstruturaTabelas9129;
using release::CriaEstruturaTabelas9130;
using release::CriaEstruturaTabelas9132;

// Expected columns of the tables that steps 9125 to 9134 create, listed table by table: NOTA_CTE,
// IBPT, IMG, PLANO_CONTAS_GRUPOS, CLIENTES_ARQUIVOS and NFCE_RC190. Each table opens with an id
// entry except IMG, whose key in kChaves is ID_PRODUTO, so its list starts with that column. Where
// col gets a fourth argument false or a fifth "0", as for NFCE_RC190.ICMS with DECIMAL(18,6) and
// "0", the entry carries that extra expectation for the column.
std::vector<ExpectedColumn> tabelasCriadas() {
    // Built afresh on each call, so a test can filter the copy it gets, as the IBPT test below
    // does, without touching what other tests see.
    return {
        id("NOTA_CTE"),
        col("NOTA_CTE", "ID_FORNECEDOR", "INTEGER"),
        none("NOTA_CTE", "MODELO", "VARCHAR(2)"),
        none("NOTA_CTE", "SERIE", "VARCHAR(3)"),
        col("NOTA_CTE", "NUMERO", "INTEGER"),
        col("NOTA_CTE", "DATA_EMISSAO", "DATE"),
        none("NOTA_CTE", "CHAVE_ACESSO", "VARCHAR(44)"),
        none("NOTA_CTE", "TIPO_CTE", "VARCHAR(1)"),
        none("NOTA_CTE", "CTE_STATUS", "VARCHAR(10)"),
        none("NOTA_CTE", "CFOP", "VARCHAR(4)"),
        none("NOTA_CTE", "MUNICIPIO_INICIAL", "VARCHAR(60)"),
        none("NOTA_CTE", "UF_INICIAL", "VARCHAR(2)"),
        col("NOTA_CTE", "COD_MUN_INICIAL", "INTEGER"),
        none("NOTA_CTE", "MUNICIPIO_FINAL", "VARCHAR(60)"),
        none("NOTA_CTE", "UF_FINAL", "VARCHAR(2)"),
        col("NOTA_CTE", "COD_MUN_FINAL", "INTEGER"),
        col("NOTA_CTE", "VALOR_TOTAL", "NUMERIC(18,6)"),
        col("NOTA_CTE", "BC_ICMS", "NUMERIC(18,2)"),
        col("NOTA_CTE", "ICMS", "NUMERIC(18,2)"),
        none("NOTA_CTE", "TIPO_FRETE", "VARCHAR(1)"),
        none("NOTA_CTE", "SITUACAO_DOCUMENTO", "VARCHAR(2)"),
        col("NOTA_CTE", "VALOR_SERVICO", "NUMERIC(18,2)"),
        col("NOTA_CTE", "CTA_ANALITICA", "VARCHAR(30)"),
        col("NOTA_CTE", "VALOR_NAO_TRIB", "NUMERIC(18,2)"),
        col("NOTA_CTE", "CST", "VARCHAR(3)"),
        col("NOTA_CTE", "VALOR_DESC", "NUMERIC(18,2)"),
        id("IBPT"),
        none("IBPT", "UF", "VARCHAR(2)"),
        none("IBPT", "NCM", "VARCHAR(8)"),
        none("IBPT", "EX", "VARCHAR(2)"),
        none("IBPT", "TABELA", "VARCHAR(2)"),
        none("IBPT", "DESCRICAO", "VARCHAR(500)"),
        col("IBPT", "NACIONAL", "NUMERIC(18,4)"),
        col("IBPT", "IMPORTADO", "NUMERIC(18,4)"),
        col("IBPT", "ESTADUAL", "NUMERIC(18,4)"),
        col("IBPT", "MUNICIPAL", "NUMERIC(18,4)"),
        col("IMG", "ID_PRODUTO", "INTEGER", false),
        col("IMG", "B64_TEXTO", "BLOB SUB_TYPE 1"),
        id("PLANO_CONTAS_GRUPOS"),
        none("PLANO_CONTAS_GRUPOS", "DESCRICAO_GRUPO", "VARCHAR(50)"),
        id("CLIENTES_ARQUIVOS"),
        col("CLIENTES_ARQUIVOS", "ID_CLIENTE", "INTEGER"),
        none("CLIENTES_ARQUIVOS", "NOME_ARQUIVO", "VARCHAR(100)"),
        none("CLIENTES_ARQUIVOS", "COMENTARIO", "VARCHAR(600)"),
        none("CLIENTES_ARQUIVOS", "DATAHORA", "VARCHAR(20)"),
        id("NFCE_RC190"),
        col("NFCE_RC190", "ID_NFCE", "INTEGER", false),
        col("NFCE_RC190", "VLR_TOTAL", "NUMERIC(18,2)"),
        col("NFCE_RC190", "VLR_PRODUTOS", "NUMERIC(18,2)"),
        col("NFCE_RC190", "VLR_ICMS", "NUMERIC(18,2)"),
        col("NFCE_RC190", "VLR_BC", "NUMERIC(18,2)"),
        none("NFCE_RC190", "CST", "CHAR(3)"),
        col("NFCE_RC190", "CFOP", "INTEGER", false),
        col("NFCE_RC190", "ICMS", "DECIMAL(18,6)", true, "0"),
    };
}

// Expected columns that the steps add to tables already present at the starting build. The first
// test checks them with columnDifferences' third argument false, while the created tables use the
// default.
std::vector<ExpectedColumn> colunasAdicionadas() {
    std::vector<ExpectedColumn> c = {
        col("BOLETO", "TRANSMISSAO", "VARCHAR(30)"),
        col("PARAMETROS", "CHKBARRAS", "CHAR(3)"),
        col("PARAMETROS", "CONSIDERAR_ESTOQUE_PENDENTE_ORC", "CHAR(3)"),
        col("PARAMETROS", "MOBILE_CADASTRA_CLIENTE", "CHAR(3)"),
        col("PARAMETROS", "MOBILE_HABILITA_CLIENTE", "CHAR(3)"),
        col("PARAMETROS", "IMPORT_ACEITA_CNPJ_TERCEIRO", "CHAR(3)"),
        col("PARAMETROS", "DESCONTO_ICMS_DESON", "CHAR(3)"),
        col("NFE_ITENS", "IPI_TAXA_DEVOL", "NUMERIC(18,4)"),
        col("NFE_ITENS", "IPI_VALOR_DEVOL", "NUMERIC(18,2)"),
        col("NFE_ITENS", "DESCRICAO_COMPLEMENTAR", "VARCHAR(500)"),
        col("NFCE_CONFIGURACAO", "REDUZ_BCICMS_NFCE", "CHAR(1)"),
        col("NFCE_CONFIGURACAO", "ESTOQUE_OS_MOVIMENTAR", "CHAR(1)"),
        col("NFE", "VALOR_IPI_DEVOL", "NUMERIC(18,2)"),
        col("NFE", "TOTAL_CUSTOS", "NUMERIC(18,2)", true, "0"),
        col("FORNECEDOR", "TRANSPORTADORA", "VARCHAR(30)"),
        col("NOTA_COMPRA_DETALHE", "MARCA", "INTEGER"),
        col("NOTA_COMPRA_DETALHE", "GRUPO", "INTEGER"),
        col("NOTA_COMPRA_DETALHE", "PRECO_ATACADO", "NUMERIC(18,6)"),
        col("NOTA_COMPRA_DETALHE", "MARGEM_ATAC", "NUMERIC(18,2)", true, "0"),
        col("NOTA_COMPRA_DETALHE", "ICMS_DESON", "NUMERIC(18,2)", true, "0"),
        col("NOTA_COMPRA_DETALHE", "ICMS_DESON_MOT", "VARCHAR(10)"),
        col("PRODUTOS", "MARGEM_ATAC", "NUMERIC(18,2)", true, "0"),
        col("NOTA_COMPRA", "ICMS_DESON", "NUMERIC(18,2)", true, "0"),
        col("DAV_RECEITA_OCULAR", "HASH_ID", "VARCHAR(600)"),
        col("PLANO_CONTAS", "ID_GRUPO", "INTEGER"),
        col("DAV", "TOTAL_CUSTOS", "NUMERIC(18,2)", true, "0"),
        col("NFCE", "TOTAL_CUSTOS", "NUMERIC(18,2)", true, "0"),
        col("ORDEM_SERVICO", "TOTAL_CUSTOS", "NUMERIC(18,2)", true, "0"),
        col("INVENTARIO_ITENS", "CST", "VARCHAR(3)"),
        col("INVENTARIO_ITENS", "BC_ICMS", "NUMERIC(18,2)"),
        col("INVENTARIO_ITENS", "VLR_ICMS", "NUMERIC(18,2)"),
        col("CONTAS_RECEBER", "VLR_MULTA", "DOUBLE PRECISION", true, "0"),
        none("NFCE_TEF_REDES", "IE", "VARCHAR(14)"),
        none("NFCE_TEF_REDES", "LOGRADOURO", "VARCHAR(60)"),
        none("NFCE_TEF_REDES", "NUMERO", "VARCHAR(60)"),
        none("NFCE_TEF_REDES", "COMPLEMENTO", "VARCHAR(50)"),
        none("NFCE_TEF_REDES", "BAIRRO", "VARCHAR(50)"),
        none("NFCE_TEF_REDES", "MUNICIPIO", "VARCHAR(60)"),
        col("NFCE_TEF_REDES", "CODIGO_MUNICIPIO", "INTEGER"),
        none("NFCE_TEF_REDES", "UF", "VARCHAR(2)"),
    };
    // The two payment-total tables get the same four TEF columns, so they are added in a loop: 40
    // listed entries plus 2 × 4 gives 48 in all.
    for (const char* t : {"NFCE_TOTAL_TIPO_PGTO", "NFE_TOTAL_TIPO_PGTO"}) {
        c.push_back(col(t, "REDE", "VARCHAR(50)"));
        c.push_back(col(t, "BANDEIRA", "VARCHAR(100)"));
        c.push_back(col(t, "TEF_1VIA", "BLOB SUB_TYPE 1"));
        c.push_back(col(t, "TEF_2VIA", "BLOB SUB_TYPE 1"));
    }
    return c;
}

// One ID trigger for each created table that has an ID key. IMG is keyed by ID_PRODUTO and has
// none, so there are five entries for six created tables.
const std::vector<ExpectedTrigger> kGatilhos = {
    {"NOTA_CTE", "NOTA_CTE_ID"},
    {"IBPT", "IBPT_ID"},
    {"PLANO_CONTAS_GRUPOS", "PLANO_CONTAS_GRUPOS_ID"},
    {"CLIENTES_ARQUIVOS", "CLIENTES_ARQUIVOS_ID"},
    {"NFCE_RC190", "NFCE_RC190_ID"},
};

// Primary keys (table, name or "" when declared without one, column) and generators.
const std::vector<std::tuple<std::string, std::string, std::string>> kChaves = {
    {"NOTA_CTE", "PK_NOTA_CTE", "ID"},
    {"IBPT", "PK_IBPT", "ID"},
    {"IMG", "PK_IMG", "ID_PRODUTO"},
    {"PLANO_CONTAS_GRUPOS", "PK_PLANO_CONTAS_GRUPOS", "ID"},
    {"CLIENTES_ARQUIVOS", "PK_CLIENTES_ARQUIVOS", "ID"},
    {"NFCE_RC190", "", "ID"}};
// The five generators those triggers draw from, one for each entry of kGatilhos.
const std::vector<std::string> kGeradores = {"NOTA_CTE_GEN", "IBPT_GEN", "PLANO_CONTAS_GRUPOS_GEN",
                                             "CLIENTES_ARQUIVOS_GEN", "NFCE_RC190_GEN"};

// Adds to StepsFixture a way to capture only the lines that a single step writes.
class Steps9125a9134 : public StepsFixture {
protected:
    // Reads the log twice. The first takeLines discards whatever setup or earlier steps logged, so
    // the second returns only what step wrote. Without it, lines from bringToBuild or a previous
    // call would leak into the result and break the size and equality checks.
    std::vector<std::string> linhasDe(void (*step)(release::StepContext&)) {
        takeLines();
        runStep(step);
        return takeLines();
    }
};

// Exact whole-line match. A line that differs only in spacing or in its trailing dots does not
// count.
bool contem(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Takes a database at 9123 through steps 9125 to 9134. It checks the log by exact equality, not
// order-only containment, and checks every object the steps promise. It then reruns the whole
// range to show that a second pass leaves the database as it was.
TEST_F(Steps9125a9134, bring_a_9123_database_to_the_data_model_logging_exactly_their_lines) {
    bringToBuild(9123);
    runSteps9125a9134();

    // linhasDe9123 depends on ctx.Origem, so the expected lines are built from the same context
    // the steps ran with.
    EXPECT_EQ(takeLines(), linhasDe9123(ctx.Origem));
    EXPECT_EQ(columnDifferences(db(), tabelasCriadas()), std::vector<std::string>{});
    EXPECT_EQ(columnDifferences(db(), colunasAdicionadas(), false), std::vector<std::string>{});
    EXPECT_EQ(triggerDifferences(db(), kGatilhos), std::vector<std::string>{});
    // NFCE_RC190's name is empty, so its key must be unnamed. Every other table must carry the
    // named constraint on its single column.
    for (const auto& [tabela, pk, campo] : kChaves) {
        const auto key = primaryKey(db(), tabela);
        // ASSERT ends the test at a missing key before key-> is dereferenced below.
        ASSERT_TRUE(key) << tabela;
        EXPECT_EQ(key->columns, std::vector<std::string>{campo}) << tabela;
        if (pk.empty())
            EXPECT_TRUE(key->unnamed()) << tabela << " " << key->constraintName;
        else
            EXPECT_EQ(key->constraintName, pk);
    }
    for (const auto& gen : kGeradores) EXPECT_TRUE(generatorExists(db(), gen)) << gen;
    // One of the steps drops this table. The test on an unwritable Conexao.ini shows it is still
    // there when step 9130 stops before its schema work.
    EXPECT_FALSE(tableExists(db(), "DAV_RECEITA_DEPENDENTE"));
    // LIST over a subquery ordered by ID joins the eight seeded groups, 1 to 8, into one string. A
    // missing, extra or renumbered group changes the text.
    EXPECT_EQ(
        scalarText("SELECT LIST(ID || ' ' || DESCRICAO_GRUPO, ', ') FROM (SELECT * FROM "
                   "PLANO_CONTAS_GRUPOS ORDER BY ID)"),
        "1 IMPOSTOS SOBRE VENDAS, 2 IMPOSTOS SOBRE RESULTADOS, 3 DESPESAS SOBRE VENDAS, 4 "
        "DESPESAS COM PESSOAL, 5 DESPESAS FINANCEIRAS, 6 DESPESAS COM VEÍCULOS, 7 DESPESAS COM "
        "DIRETORIA, 8 DESPESAS DIVERSAS");

    // Taken before rerunning 9115 to 9134 on the already updated database. Equality afterwards
    // means the second pass added, changed and removed nothing that the snapshot records.
    const auto antes = unorderedSnapshot(db());
    runSteps9115a9123();
    runSteps9125a9134();
    EXPECT_EQ(unorderedSnapshot(db()), antes);
}

// Three IBPT rows with IDs 1 to 3 exist before the step. Afterwards the table is empty and has the
// expected IBPT columns, and a row inserted without an ID gets 1, so the recreated trigger and
// generator start from scratch rather than after the old rows.
TEST_F(Steps9125a9134, step_9128_drops_a_full_ibpt_and_recreates_it_empty) {
    for (int i = 1; i <= 3; ++i)
        db().execute("INSERT INTO IBPT (ID, NCM, DESCRICAO) VALUES (:ID, '2203000', 'CERVEJA')",
                     {{"ID", i}});
    // Six lines, one for each line up to the step's 6/6 line.
    EXPECT_EQ(linhasDe(CriaEstruturaTabelas9128).size(), 6u);
    EXPECT_EQ(scalarText("SELECT COUNT(*) FROM IBPT"), "0");
    std::vector<ExpectedColumn> ibpt;
    // Filters the created-table list down to IBPT, so columnDifferences checks that table alone.
    for (const auto& c : tabelasCriadas())
        if (c.table == "IBPT") ibpt.push_back(c);
    EXPECT_EQ(columnDifferences(db(), ibpt), std::vector<std::string>{});
    db().execute("INSERT INTO IBPT (UF, NCM) VALUES ('BA', '22030000')");
    EXPECT_EQ(scalarText("SELECT ID FROM IBPT"), "1");
}

TEST_F(Steps9125a9134, step_9128_writes_its_last_line_before_an_update_that_then_fails) {
    run.guarded("ALTER TABLE PARAMETROS ADD MOBILE_CADASTRA_CLIENTE CHAR(3)");
    EXPECT_EQ(linhasDe(CriaEstruturaTabelas9128),
              (std::vector<std::string>{
                  "1/ Release 9128 2 DROP TABLE IBPT ...",
                  "2/ CREATE TABLE IBPT ...",
                  "3/ Release 9128 CREATE GENERATOR IBPT_GEN ...",
                  "4/ Release 9127 CREATE TRIGGER IBPT_ID FOR IBPT ACTIVE BEFORE INSERT POSITION 0 "
                  "AS ...",
                  "6/6 Release 9128 ALTER TABLE PARAMETROS ADD MOBILE_CADASTRA_CLIENTE ...",
              }));
    // COALESCE turns a NULL into the text 'null', so this check tells an unset value apart from an
    // empty string.
    EXPECT_EQ(scalarText("SELECT COALESCE(MOBILE_CADASTRA_CLIENTE, 'null') FROM PARAMETROS"),
              "null");
}

// PRODUTOS already has MARGEM_ATAC, holding 12.5. Step 9128b must skip both the column addition
// and the update that would zero it, and it logs 9 lines.
TEST_F(Steps9125a9134, step_9128b_keeps_existing_wholesale_margins) {
    run.guarded("ALTER TABLE PRODUTOS ADD MARGEM_ATAC NUMERIC(18,2) DEFAULT 0");
    db().execute("INSERT INTO PRODUTOS (ID, MARGEM_ATAC) VALUES (1, 12.5)");
    db().execute("INSERT INTO NOTA_COMPRA_DETALHE (ID) VALUES (1)");
    const auto lines = linhasDe(CriaEstruturaTabelas9128b);
    EXPECT_FALSE(contem(lines,
                        "4/12 Release 9128b ALTER TABLE PRODUTOS ADD MARGEM_ATAC NUMERIC( 18, "
                        "2) DEFAULT 0 ..."));
    EXPECT_FALSE(contem(lines, "5/12 update PRODUTOS set MARGEM_ATAC = 0 ..."));
    EXPECT_EQ(lines.size(), 9u);
    // NUMERIC(18,2) reads back with two decimals, so 12.5 comes out as 12.50. An update to 0 would
    // show 0.00 here instead.
    EXPECT_EQ(scalarText("SELECT MARGEM_ATAC FROM PRODUTOS"), "12.50");
    // The purchase-detail row existed before the step, and both its new columns read 0.00
    // afterwards.
    EXPECT_EQ(scalarText("SELECT MARGEM_ATAC || '|' || ICMS_DESON FROM NOTA_COMPRA_DETALHE"),
              "0.00|0.00");
}

// Module 100 starts in group Vendas with description Desconto. After the step it is in Frente with
// the new description, and module 110 exists. Both keep status Livre.
TEST_F(Steps9125a9134, step_9129_inserts_module_110_and_renames_module_100) {
    db().execute(
        "INSERT INTO USUARIO_MODULOS (ID, GRUPO, DESCRICAO, STATUS) VALUES (100, "
        "'Vendas', 'Desconto', 'Livre')");
    EXPECT_EQ(linhasDe(CriaEstruturaTabelas9129).size(), 6u);
    // LIST over rows ordered by ID gives one string, 100 first and then 110, joined by ' | '.
    EXPECT_EQ(
        scalarText("SELECT LIST(ID || ':' || GRUPO || ':' || DESCRICAO || ':' || STATUS, ' | ') "
                   "FROM (SELECT * FROM USUARIO_MODULOS ORDER BY ID)"),
        "100:Frente:Desconto Alem do Permitido:Livre | 110:Frente:Desconto Max "
        "Permitido:Livre");

    // Again: the additions and the module insert are refused, the three updates still run.
    EXPECT_EQ(linhasDe(CriaEstruturaTabelas9129),
              (std::vector<std::string>{
                  "2/6 Release 9129 update NOTA_COMPRA set ICMS_DESON = 0 ...",
                  "4/6 Release 9129 update PARAMETROS set DESCONTO_ICMS_DESON = 'NAO' ...",
                  "6/6 Release 9129 update USUARIO_MODULOS set GRUPO = 'Frente', DESCRICAO = "
                  "'Desconto Alem do Permitido' where ID = 100 ...",
              }));
}

// NFCE_CONFIGURACAO.PESQUISA_PARTE of the first row (nullopt: no row) and the INI value.
struct CasoPesquisa {
    std::optional<std::string> pesquisaParte;
    std::string esperado;
};

// Parameterised over CasoPesquisa, so one body runs for each PESQUISA_PARTE case.
class Step9130Pesquisa : public StepsFixture, public ::testing::WithParamInterface<CasoPesquisa> {};

// Seeds Conexao.ini with connection keys and three GERAL keys. It then checks that step 9130 sets
// the search keys, overwrites PESQUISA_REALTIME (N to S) and COR_FUNDO_FIXO (Azul to Branco), and
// keeps IMPRESSORA_NOTA_DAV and the connection settings.
TEST_P(Step9130Pesquisa, writes_the_search_settings_keeping_other_keys) {
    if (GetParam().pesquisaParte)
        db().execute("INSERT INTO NFCE_CONFIGURACAO (ID, PESQUISA_PARTE) VALUES (1, :P)",
                     {{"P", *GetParam().pesquisaParte}});
    writeConexaoIni("127.0.0.1", "3050", "/srv/loja/Quor.fdb");
    platform::IniFile::writeValue(conexaoIni(), "GERAL", "IMPRESSORA_NOTA_DAV", "Epson");
    platform::IniFile::writeValue(conexaoIni(), "GERAL", "COR_FUNDO_FIXO", "Azul");
    platform::IniFile::writeValue(conexaoIni(), "GERAL", "PESQUISA_REALTIME", "N");

    runStep(CriaEstruturaTabelas9130);

    platform::IniFile ini(conexaoIni());
    // Only 'S' in the database gives S. 'N', an empty string, a missing row and 'X' all give N.
    EXPECT_EQ(ini.read("GERAL", "PESQUISA_PARTE_NOME"), GetParam().esperado);
    EXPECT_EQ(ini.read("GERAL", "PESQUISA_REALTIME"), "S");
    EXPECT_EQ(ini.read("GERAL", "SEARCH_CUSTOM_CLI_TEMPOREAL"), "S");
    EXPECT_EQ(ini.read("GERAL", "SEARCH_CUSTOM_CLI_PORPARTE"), "S");
    EXPECT_EQ(ini.read("GERAL", "COR_FUNDO_FIXO"), "Branco");
    EXPECT_EQ(ini.read("GERAL", "IMPRESSORA_NOTA_DAV"), "Epson");
    EXPECT_EQ(ini.read("CONEXAO", "RETAGUARDA"), "/srv/loja/Quor.fdb");
    EXPECT_EQ(ini.read("CONEXAO", "PORTA"), "3050");
    // IMG exists after a successful INI write. The unwritable-INI test shows that it is not
    // created when the write fails.
    EXPECT_TRUE(tableExists(db(), "IMG"));
}

// Five cases: S, N, empty, no row, and an unexpected value X.
INSTANTIATE_TEST_SUITE_P(Valores, Step9130Pesquisa,
                         ::testing::Values(CasoPesquisa{"S", "S"}, CasoPesquisa{"N", "N"},
                                           CasoPesquisa{"", "N"}, CasoPesquisa{std::nullopt, "N"},
                                           CasoPesquisa{"X", "N"}),
                         [](const auto& info) {
                             // Test names must be non-empty and use only letters, digits and
                             // underscores. So nullopt becomes "null" and an empty string becomes
                             // "empty", while S, N and X are used as they are.
                             const auto& v = info.param.pesquisaParte;
                             return !v ? std::string("null") : v->empty() ? "empty" : *v;
                         });

// A directory at the Conexao.ini path makes the INI write fail. The step then logs nothing, keeps
// DAV_RECEITA_DEPENDENTE and does not create IMG, so the INI write comes before any schema change.
TEST_F(Steps9125a9134, step_9130_changes_no_schema_when_conexao_ini_cannot_be_written) {
    std::filesystem::create_directory(conexaoIni());  // a folder where the file should be
    EXPECT_TRUE(linhasDe(CriaEstruturaTabelas9130).empty());
    EXPECT_TRUE(tableExists(db(), "DAV_RECEITA_DEPENDENTE"));
    EXPECT_FALSE(tableExists(db(), "IMG"));
}

// Starts from 9114, whose seed provides the chart of accounts. Step 9132 must give a group only to
// debit rows of kind CONTA and leave ID_GRUPO null on every other row.
TEST_F(Steps9125a9134, step_9132_groups_the_chart_of_accounts_that_9114_seeds) {
    bringToBuild(9114);
    runStep(CriaEstruturaTabelas9132);
    std::map<std::string, std::string> grupos;
    for (const auto& r : db().query("SELECT DESCRICAO, ID_GRUPO, DC, ARVORE FROM PLANO_CONTAS")) {
        // Matching rows are collected by description. Rows outside the debit CONTA filter are
        // checked inline to be null.
        if (r["DC"].asString() == "D" && r["ARVORE"].asString() == "CONTA")
            grupos[r["DESCRICAO"].asString()] = r["ID_GRUPO"].asString();
        else
            EXPECT_TRUE(r["ID_GRUPO"].isNull()) << r["DESCRICAO"].asString();
    }
    // IDs refer to the eight groups checked in the first test. For example, JUROS 5 is DESPESAS
    // FINANCEIRAS, PROLABORE 7 is DESPESAS COM DIRETORIA and IMPOSTOS 1 is IMPOSTOS SOBRE VENDAS.
    const std::map<std::string, std::string> esperado = {{"ALUGUEL", "8"},
                                                         {"TELEFONE", "8"},
                                                         {"AGUA", "8"},
                                                         {"ENERGIA", "8"},
                                                         {"IMPOSTOS", "1"},
                                                         {"DIVERSOS", "8"},
                                                         {"GRÁFICA", "8"},
                                                         {"FRETE", "8"},
                                                         {"CONTABILIDADE", "8"},
                                                         {"MATERIAL LIMPEZA", "8"},
                                                         {"MATERIAL CONSUMO", "8"},
                                                         {"FORNECEDORES", "8"},
                                                         {"PROLABORE", "7"},
                                                         {"MANUTENÇÃO VEICULO", "6"},
                                                         {"PROPAGANDA", "8"},
                                                         {"JUROS", "5"},
                                                         {"INSS", "4"},
                                                         {"FGTS", "4"},
                                                         {"FOLHA DE PAGAMENTO", "4"},
                                                         {"COMBUSTIVEL", "6"},
                                                         {"MANUTENCAO EQUIPAMENTO", "8"},
                                                         {"COMISSOES", "3"},
                                                         {"VIAGENS NEGOCIO", "8"}};
    // Comparing whole maps fails on a missing, extra or differently grouped account. A description
    // that appears twice keeps its last ID.
    EXPECT_EQ(grupos, esperado);
}

// Puts a two-statement TabelaNCM-SH.sql in the release folder. The step loads it and reports the
// count in its second-to-last line.
TEST_F(Steps9125a9134, step_9132_reloads_ncm_sh_between_its_own_lines) {
    writeReleaseFile(
        "TabelaNCM-SH.sql",
        "INSERT INTO NCM_SH (NCM, DESCRICAO) VALUES ('22030000', 'Cervejas de malte')\n"
        "INSERT INTO NCM_SH (NCM, DESCRICAO) VALUES ('22021000', 'Águas')\n");
    const auto lines = linhasDe(CriaEstruturaTabelas9132);
    // Required before end() - 2 is read; with fewer than two lines that iterator would fall before
    // begin().
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "Atualizada nova tabela de NCM-SH...");
    EXPECT_EQ(*(lines.end() - 2), "Atualizado TabelaNCM-SH ...2 NCM Inseridos");
    // Exactly the two script rows are in NCM_SH after the step.
    EXPECT_EQ(scalarText("SELECT COUNT(*) FROM NCM_SH"), "2");
}

}  // namespace
}  // namespace quor::test

namespace quor::test {

// Packs the same expectations into an ExpectedPart. It is declared outside the anonymous namespace
// so that other test files can link to it. Each key becomes a one-column list.
ExpectedPart expectedSteps9125a9134() {
    ExpectedPart p;
    p.tables = tabelasCriadas();
    p.columns = colunasAdicionadas();
    p.triggers = kGatilhos;
    p.generators = kGeradores;
    for (const auto& [tabela, pk, campo] : kChaves) p.keys.push_back({tabela, pk, {campo}});
    return p;
}

}  // namespace quor::test
