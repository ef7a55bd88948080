// Builds 9163 to 9169: the repair of an incomplete build 9162, PIX settings and charges, tokens,
// indexes of the sale tables, the GO benefit codes of July 2023, the 2024 ICMS rates and NCM
// table, payment and dashboard integrations, deliveries, web synchronisation, IRRF/CSLL
// withholding and the static-PIX payment form.
#include <algorithm>

#include "catalogue/catalogue.h"
#include "catalogue/keyed_table.h"
#include "catalogue/named_structures_ddl.h"
#include "catalogue/steps_9152_9169_support.h"
#include "catalogue/steps_9163_9169_tables.h"
#include "reference_data/reference_data.h"

namespace quor::release {

namespace {

namespace t = tabelas9163;

// The indexes of step 9163, each with its counter (some counters repeat).
struct Indice {
    // Counter text placed before "/ Release 9163" in the log line; entries can share one, so it is
    // not a key.
    const char* contador;
    // Name, table and column are pasted unquoted into CREATE ASC INDEX.
    const char* nome;
    const char* tabela;
    const char* coluna;
};
// Eighteen indexes with counters 9 to 23, each run as its own guarded CREATE ASC INDEX in this
// order.
const Indice kIndices9163[] = {
    {"9", "CLIENTES_IDX1", "CLIENTES", "ID_CLIENTE"},
    {"10", "USUARIO_IDX1", "USUARIO", "ID"},
    {"11", "DAV_IDX2", "DAV", "VALOR_VENDA"},
    {"11", "DAV_IDX3", "DAV", "MODO"},
    {"12", "DAV_IDX4", "DAV", "DATA_VENDA"},
    {"13", "DAV_IDX5", "DAV", "STATUS_VENDA"},
    {"14", "DAV_IDX9", "NFCE", "IMPORTACAO_ORIGEM"},
    {"15", "DAV_IDX10", "NFCE", "NFCE_MODELO"},
    {"15", "DAV_IDX11", "NFCE", "DATA_VENDA"},
    {"16", "DAV_FORMAS_PAGAMENTO_IDX1", "DAV_FORMAS_PAGAMENTO", "ID"},
    {"17", "NFCE_FORMAS_PAGAMENTO_IDX1", "NFCE_FORMAS_PAGAMENTO", "ID"},
    {"18", "DAV_ITENS_IDX1", "DAV_ITENS", "CANCELADO"},
    {"18", "DAV_ITENS_IDX2", "DAV_ITENS", "ID_PRODUTO"},
    {"19", "NFCE_ITENS_IDX1", "NFCE_ITENS", "CANCELADO"},
    {"20", "NFCE_ITENS_IDX2", "NFCE_ITENS", "ID_PRODUTO"},
    {"21", "PRODUTOS_IDX4", "PRODUTOS", "ID_PRODUTO"},
    {"22", "DAV_TOTAL_TIPO_PGTO_IDX2", "DAV_TOTAL_TIPO_PGTO", "ID_TIPO_PAGAMENTO"},
    {"23", "NFCE_TOTAL_TIPO_PGTO_IDX2", "NFCE_TOTAL_TIPO_PGTO", "ID_TIPO_PAGAMENTO"},
};

// A GO benefit code of July 2023: 'SIM' in the listed CST columns, NULL in the others.
struct CodigoBeneficio {
    const char* codigo;
    // Compared exactly against the kCsts names; a name that is not in kCsts adds nothing to the
    // row.
    std::vector<std::string> cstsSim;
    // Inserted as is, between single quotes, as the DESCRICAO value.
    std::string descricao;
};

// Same fifteen names, in the same order, as the CST columns in insertBeneficioGO's INSERT; the
// emitted values line up with those columns only while both orders agree.
const char* const kCsts[] = {"CST00", "CST02", "CST10", "CST15", "CST20", "CST30", "CST40", "CST41",
                             "CST50", "CST51", "CST53", "CST60", "CST61", "CST70", "CST90"};

// Builds one INSERT for UF 'GO': the code, one value per kCsts entry, then DT_INI, DT_FIN,
// DESCRICAO and OBS. Example: GO890001 with {"CST41"} gives NULL seven times, 'SIM' in the eighth
// slot (CST41), then NULL seven more times.
std::string insertBeneficioGO(const CodigoBeneficio& b) {
    std::string sql =
        "INSERT INTO BENEFICIO_FISCAL (UF, CODIGO, CST00, CST02, CST10, CST15, CST20, CST30, "
        "CST40, CST41, CST50, CST51, CST53, CST60, CST61, CST70, CST90, DT_INI, DT_FIN, "
        "DESCRICAO, OBS) VALUES ('GO', '" +
        std::string(b.codigo) + "'";
    for (const char* cst : kCsts) {
        const bool sim = std::find(b.cstsSim.begin(), b.cstsSim.end(), cst) != b.cstsSim.end();
        // Every value starts with a comma because the text built so far ends with the quoted code.
        sql += sim ? ", 'SIM'" : ", NULL";
    }
    // DT_INI is fixed at '2023-07-01' and DT_FIN and OBS are NULL for every code.
    return sql + ", '2023-07-01', NULL, '" + b.descricao + "', NULL);";
}

// Deleted by step 9164, each code in its own guarded statement with no line logged.
const char* const kBeneficiosExtintosGO[] = {"GO822010", "GO822009", "GO821007", "GO811030",
                                             "GO811023"};

// Inserted by step 9164 in one block, after the ALTER that adds the CST02, CST15, CST53 and CST61
// columns these rows name.
const CodigoBeneficio kBeneficiosNovosGO[] = {
    {"GO890004",
     {"CST02", "CST15", "CST53", "CST61"},
     "GO890004|Regime de tributação monofásica, Conv.199/2022 (a partir de mai/2023) e "
     "Conv.15/2023 (a partir de jul/2023)|01072023|"},
    {"GO822019",
     {"CST20", "CST70"},
     "GO822019|REDUÇÃO DE BASE DE CÁLCULO - Fornecimento de refeições promovido por bares, "
     "restaurantes e estabelecimentos similares|01072023|"},
    {"GO890001",
     {"CST41"},
     "GO890001|OPERAÇÕES ESPECIAIS - Operações, sem benefício fiscal, para as quais a "
     "legislação define a emissão da NF sem destaque de ICMS|01072023|"},
    {"GO890003",
     {"CST20", "CST70"},
     std::string("GO890003|EDUÇÃO DA BASE DE CÁLCULO - saída interna promovida por empresa "
                 "comercial importadora ") +
         "e exportadora, beneficiária do programa COMEXPRODUZIR, com bens e mercadorias "
         "importados do exterior e destinados à comercialização, produção ou "
         "industrialização|01072023|"},
};

// The payment integration's tables, in steps 9168 and 9169 alike: each statement guarded, no
// lines.
void criaPayments(StatementRunner& run) {
    createKeyedTable(run, {"PAYMENTS", t::payments()});
    // Steps 9168 and 9169 both call this, so the same CREATE statements are tried in both steps.
    createKeyedTable(run, {"PAYMENTS_CONFIG", t::credenciais("PAYMENTS_CONFIG")});
}

// The static-PIX payment form of one payment-form table, with the ID one above the table's
// highest (19 when empty). `maiorId` carries over: a table whose maximum cannot be read uses the
// value kept before.
void formaPixEstatico(StatementRunner& run, const std::string& tabela, long long& maiorId) {
    // The read sits in its own guard, so a failing SELECT leaves maiorId unchanged and the INSERT
    // below still runs.
    run.guard([&] {
        const auto maior = run.read("select MAX(ID) as vMaiorId from " + tabela);
        // MAX over an empty table is NULL, so 19 is used and the new row gets ID 20; a table whose
        // highest ID is 25 gives ID 26.
        maiorId = maior && !maior->isNull() ? maior->asInt() : 19;
    });
    // CODIGO is always '20' and TIPO_PAGAMENTO always 'PE', whatever ID is chosen.
    run.guarded("INSERT INTO " + tabela +
                " (ID, CODIGO, DESCRICAO, TEF, IMPRIME_VINCULADO, PERMITE_TROCO, TEF_TIPO_GP, "
                "GERA_PARCELAS, TIPO_PAGAMENTO, VISIVEL) VALUES (" +
                std::to_string(maiorId + 1) +
                ", '20', 'PIX ESTATICO', 'N', 'N', 'N', 'N', 'N', 'PE', 'S');");
}

}  // namespace

// Order matters here: both keyed tables come before the INSERT that fills PIX row 1, and the
// indexes and columns follow in the order of their log counters.
void CriaEstruturaTabelas9163(StepContext& ctx) {
    // Only a database on which 9162 ran without the column (and so without its procedure) gets
    // the column here, and 9162 once more.
    ctx.run.guard([&] {
        // A failing ALTER makes the guard skip both the log and the 9162 rerun. The column must
        // exist before 9162 builds SP_RATEIO_NFCE, which reads NFCE_ITENS.RED_BASE_ICMS.
        ctx.run.execute(kAdicionaRedBaseIcmsNfce);
        ctx.run.log(
            "1/ Release 9162 ALTER TABLE NFCE_ITENS ADD RED_BASE_ICMS NUMERIC( 18, 6), ...");
        CriaEstruturaTabelas9162(ctx);
    });
    // Each createKeyedTable call gets the table name, its DDL and the lines for the table, the
    // generator and the trigger, logged here as counters 2 to 4.
    createKeyedTable(ctx.run, {"PIX", t::kPix, "2/ Release 9163 CREATE TABLE PIX ...",
                               "3/ Release 9163 CREATE GENERATOR PIX_GEN ...",
                               "4/ Release 9163 CREATE TRIGGER PIX_ID FOR PIX ACTIVE BEFORE INSERT "
                               "POSITION 0 AS ..."});
    createKeyedTable(
        ctx.run, {"PIX_MOVIMENTO", t::kPixMovimento, "5/ Release 9163 CREATE TABLE PIX_MOVIMENTO",
                  "6/ Release 9163 CREATE GENERATOR PIX_MOVIMENTO_GEN",
                  "7/ Release 9163 CREATE TRIGGER PIX_MOVIMENTO_ID FOR PIX_MOVIMENTO ACTIVE "
                  "BEFORE INSERT POSITION 0 AS"});
    // Row 1 of PIX with fixed provider settings and NULL keys, in its own guard after both PIX
    // tables.
    ctx.run.guarded(
        "INSERT INTO PIX (ID, PSP, PSP_INDICE, CHAVE_PIX, TIPO_CHAVE, TOKEN_AUTH, TOKEN_CSC, "
        "KEYCLIENT_ID, KEYCLIENT_SECRET, AMBIENTE, TIMEOUT, DEVELOPER_APPLICATION_KEY) VALUES (1, "
        "'Santander', 3, NULL, 'CNPJ', NULL, NULL, NULL, NULL, 'Producao', 90000, NULL);",
        "8/ Release 9163 INSERT INTO PIX");
    for (const auto& [contador, nome, tabela, coluna] : kIndices9163) {
        // Example: {"11", "DAV_IDX3", "DAV", "MODO"} gives "CREATE ASC INDEX DAV_IDX3 ON DAV
        // (MODO);".
        const std::string sql =
            std::string("CREATE ASC INDEX ") + nome + " ON " + tabela + " (" + coluna + ");";
        // The line embeds the whole statement between two-space gaps, as in "11/ Release 9163
        // CREATE ASC INDEX DAV_IDX3 ON DAV (MODO);  ...".
        ctx.run.guarded(sql, std::string(contador) + "/ Release 9163  " + sql + "  ...");
    }
    ctx.run.guarded("ALTER TABLE NFE_ITENS ADD ID_GRADE_ITENS INTEGER;",
                    "24/ Release 9163 ALTER TABLE NFE_ITENS ADD ID_GRADE_ITENS INTEGER; ...");
    ctx.run.guarded(
        "ALTER TABLE PARAMETROS ADD WHATS_VERSION VARCHAR(    10);",
        "25/ Release 9163 ALTER TABLE PARAMETROS ADD WHATS_VERSION VARCHAR(    10); ...");
    ctx.run.guarded("ALTER TABLE NFE_ITENS ADD ICMS_MODBC_ST VARCHAR( 2);",
                    "26/ Release 9163 ALTER TABLE NFE_ITENS ADD ICMS_MODBC_ST VARCHAR( 2); ...");
    // Shares counter 26 with the ALTER above, so both log lines start with "26/".
    ctx.run.guarded(
        "ALTER TABLE NOTA_COMPRA_DETALHE ADD ICMS_MODBC_ST VARCHAR( 2);",
        "26/ Release 9163 ALTER TABLE NOTA_COMPRA_DETALHE ADD ICMS_MODBC_ST VARCHAR( 2); ...");
}

// Step 9164 adds a column and an index, replaces the GO benefit codes, then creates TOKEN with its
// row 1 and the keyed TOKEN_COBRANCA table.
void CriaEstruturaTabelas9164(StepContext& ctx) {
    ctx.run.guarded(
        "ALTER TABLE NFCE_CONFIGURACAO ADD INVERT_MOV_ESTOQUE_KIT_ORFAO CHAR(1)",
        "1/ Release 9164 ALTER TABLE NFCE_CONFIGURACAO ADD INVERT_MOV_ESTOQUE_KIT_ORFAO "
        "CHAR(1) ...");
    ctx.run.guarded(
        "CREATE ASC INDEX PROD_MOV_DT_MOVIMENTO ON PRODUTOS_MOVIMENTACAO (DT_MOVIMENTO)",
        "2/ Release 9164 CREATE ASC INDEX PROD_MOV_DT_MOVIMENTO ON "
        "PRODUTOS_MOVIMENTACAO (DT_MOVIMENTO) ...");
    // This line is logged before the deletes run and does not depend on their outcome.
    ctx.run.log("3/ Release 9164 Removendo códigos de Beneficio Extinto pela SEFAZ ...");
    for (const char* codigo : kBeneficiosExtintosGO)
        ctx.run.guarded(std::string("delete from BENEFICIO_FISCAL where  CODIGO = '") + codigo +
                        "'; ");
    // The line names build 9163.
    ctx.run.guarded(
        "ALTER TABLE BENEFICIO_FISCAL ADD CST02 CHAR(3) COLLATE NONE, ADD CST15 CHAR(3) COLLATE "
        "NONE, ADD CST53 CHAR(3), ADD CST61 CHAR(3)",
        "4/ Release 9163 ALTER TABLE BENEFICIO_FISCAL ADD CST02 ...");
    ctx.run.log("5/ Release 9164 Inserido novo códigos de Beneficio  ...");
    // These INSERTs name CST02, CST15, CST53 and CST61, so they must come after the ALTER above.
    std::vector<Logged> novos;
    for (const auto& beneficio : kBeneficiosNovosGO)
        novos.push_back({insertBeneficioGO(beneficio), {}});
    // All four inserts share one block and carry no line; the log call above stands for them.
    ctx.run.block(novos);
    // TOKEN is made by a single guarded statement, unlike TOKEN_COBRANCA below, and its row 1 sets
    // the ID explicitly.
    ctx.run.guarded(t::kToken, "6/ Release 9164 CREATE TABLE ...");
    ctx.run.guarded("INSERT INTO TOKEN (ID, TOKEN_CSC, TOKEN_AUTH) VALUES (1, NULL, NULL);",
                    "7/ Release 9164 INSERT TABLE ...");
    createKeyedTable(
        ctx.run, {"TOKEN_COBRANCA", t::kTokenCobranca, "8/ Release 9164 CREATE TABLE 2 ...",
                  "9/ Release 9164 CREATE GENERATOR ...", "10/ Release 9164 CREATE TRIGGER ..."});
}

// In step 9165 the TRIBUTACAO and interstate changes apply to every database, while product rates
// change only when the issuer's state is listed.
void CriaEstruturaTabelas9165(StepContext& ctx) {
    // Because this comes first, nothing in 9165 runs when the issuer cannot be read.
    const std::string uf = ufEmitente(ctx);
    ctx.run.guarded("ALTER TABLE INVENTARIO_ITENS ALTER UNIDADE TYPE VARCHAR(6);",
                    "1/ Release 9165 ALTER TABLE INVENTARIO_ITENS ALTER UNIDADE TYPE VARCHAR(6); "
                    "...");
    // TRIBUTACAO is emptied and refilled as IDs 1 to 15 from kTributacao2024.
    reescreveTributacao(ctx.run, "Release 9165 2/ DELETE FROM TRIBUTACAO ...", kTributacao2024,
                        "Release 9165 3/ Update tributacao -  novas aliquotas 2024 ...");
    // Example: a PE issuer runs only the second entry, turning ICMS 17 or 18 into 20.5 and
    // ECF_ICMS_ST '17' or '18' into '20,5'. An issuer in CE, PB or TO runs the first entry, and an
    // SP issuer runs none.
    aumentaProdutos(
        ctx.run, uf,
        {{{"CE", "PB", "TO"},
          "update PRODUTOS set ICMS = 20, ECF_ICMS_ST = '20' where ((ICMS = 18) or (ICMS = 17) "
          "or (ECF_ICMS_ST = '17') or (ECF_ICMS_ST = '18')   ) ",
          "Release 9165 4/ update PRODUTOS set ICMS CE, PB, TO => 20 ..."},
         {{"PE"},
          "update PRODUTOS set ICMS = 20.5, ECF_ICMS_ST = '20,5' where ((ICMS = 18) or (ICMS = "
          "17) or (ECF_ICMS_ST = '17') or (ECF_ICMS_ST = '18')   ) ",
          "Release 9165 5/ update PRODUTOS set ICMS PE => 20.5 ..."},
         {{"RO"},
          "update PRODUTOS set ICMS = 19.5, ECF_ICMS_ST = '19,5' where ((ICMS = 17.5) or (ICMS = "
          "21) or (ECF_ICMS_ST = '17,5') or (ECF_ICMS_ST = '21')   ) ",
          "Release 9165 6/ update PRODUTOS set ICMS RO => 19.5 ..."},
         {{"RN"},
          "update PRODUTOS set ICMS = 18, ECF_ICMS_ST = '18' where ((ICMS = 20) or (ICMS = 17) "
          "or (ECF_ICMS_ST = '20') or (ECF_ICMS_ST = '17')   ) ",
          "Release 9165 7/ update PRODUTOS set ICMS RN => 18  ..."},
         {{"DF"},
          "update PRODUTOS set ICMS = 20, ECF_ICMS_ST = '20' where ((ICMS = 17) or (ICMS = 18) "
          "or (ECF_ICMS_ST = '17') or (ECF_ICMS_ST = '18')   ) ",
          "Release 9165 8/ update PRODUTOS set ICMS DF => 20  ..."}});
    // Not filtered by the issuer: the internal rows of all seven states are written in one block,
    // with dot decimals (PE 20.5), and the last update carries the line.
    atualizaInterestadual(ctx.run,
                          {{"CE", "20"},
                           {"PB", "20"},
                           {"TO", "20"},
                           {"PE", "20.5"},
                           {"RN", "18"},
                           {"RO", "19.5"},
                           {"DF", "20"}},
                          "Release 9165 11/Update tributacao na interestadual -  novas aliquotas "
                          "...");
}

// Step 9166 refills TRIBUTACAO with the same fifteen rates as 9165, then changes BA, MA and SP the
// same way.
void CriaEstruturaTabelas9166(StepContext& ctx) {
    const std::string uf = ufEmitente(ctx);
    reescreveTributacao(ctx.run, "Release 9166 1/ DELETE FROM TRIBUTACAO ...", kTributacao2024,
                        "Release 9166 2/ Update tributacao -  novas aliquotas 2024 ...");
    aumentaProdutos(
        ctx.run, uf,
        {{{"BA"},
          "update PRODUTOS set ICMS = 20.5, ECF_ICMS_ST = '20,5' where ((ICMS = 18) or (ICMS = "
          "19) or (ECF_ICMS_ST = '19') or (ECF_ICMS_ST = '18')   ) ",
          "Release 9166 3/ update PRODUTOS set ICMS BA => 20,5 ..."},
         {{"MA"},
          "update PRODUTOS set ICMS = 22, ECF_ICMS_ST = '22' where ((ICMS = 18) or (ICMS = 20) "
          "or (ECF_ICMS_ST = '20') or (ECF_ICMS_ST = '18')   ) ",
          "Release 9166 4/ update PRODUTOS set ICMS MA => 22 ..."},
         {{"SP"},
          "update PRODUTOS set ICMS = 18, ECF_ICMS_ST = '18' where ((ICMS = 18) or (ICMS = 19) "
          "or (ECF_ICMS_ST = '19') or (ECF_ICMS_ST = '18')   ) ",
          "Release 9166 5/ update PRODUTOS set ICMS SP => 18 ..."}});
    // As in 9165, these three internal rows change whatever the issuer's state.
    atualizaInterestadual(ctx.run, {{"BA", "20.5"}, {"MA", "22"}, {"SP", "18"}},
                          "Release 9166 6/Update tributacao na interestadual -  novas aliquotas "
                          "...");
    ctx.run.guarded("ALTER TABLE ORDEM_SERVICO_ITENS ADD ID_TECNICO INTEGER",
                    "Release 9166 7/ ALTER TABLE ORDEM_SERVICO_ITENS ADD ID_TECNICO INTEGER ...");
}

// Step 9167 leaves TRIBUTACAO as it is, changes only RJ and PR rates and adds
// PRODUTOS.CODIGO_BENEF_FISCAL.
void CriaEstruturaTabelas9167(StepContext& ctx) {
    const std::string uf = ufEmitente(ctx);
    // Example: for a PR issuer, products at ICMS 18 or 19 become 19.5 with ECF_ICMS_ST '19,5'; for
    // an RJ issuer they become 20.
    aumentaProdutos(
        ctx.run, uf,
        {{{"RJ"},
          "update PRODUTOS set ICMS = 20, ECF_ICMS_ST = '20' where ((ICMS = 18) or (ICMS = 19) "
          "or (ECF_ICMS_ST = '18') or (ECF_ICMS_ST = '19')   ) ",
          "Release 9167 1/ update PRODUTOS set ICMS RJ => 20 ..."},
         {{"PR"},
          "update PRODUTOS set ICMS = 19.5, ECF_ICMS_ST = '19,5' where ((ICMS = 18) or (ICMS = "
          "19) or (ECF_ICMS_ST = '19') or (ECF_ICMS_ST = '18')   ) ",
          "Release 9167 2/ update PRODUTOS set ICMS PR => 19,5 ..."}});
    atualizaInterestadual(ctx.run, {{"PR", "19.5"}, {"RJ", "20"}},
                          "Release 9167 3/Update tributacao na interestadual -  novas aliquotas "
                          "...");
    ctx.run.guarded(
        "ALTER TABLE PRODUTOS ADD CODIGO_BENEF_FISCAL VARCHAR(    30)",
        "Release 9167 4/ ALTER TABLE PRODUTOS ADD CODIGO_BENEF_FISCAL VARCHAR(    30) ...");
}

// Step 9168 changes GO rates, adds the fuel type column, loads the NCM table in force from
// 01/04/2024, then creates the payment tables.
void CriaEstruturaTabelas9168(StepContext& ctx) {
    const std::string uf = ufEmitente(ctx);
    aumentaProdutos(ctx.run, uf,
                    {{{"GO"},
                      "update PRODUTOS set ICMS = 19, ECF_ICMS_ST = '19' where ((ICMS = 17) or "
                      "(ICMS = 18) or (ECF_ICMS_ST = '17') or (ECF_ICMS_ST = '18')   ) ",
                      "Release 9168 1/ update PRODUTOS set ICMS GO => 19 ..."}});
    atualizaInterestadual(ctx.run, {{"GO", "19"}},
                          "Release 9168 2/Update tributacao na interestadual -  novas aliquotas "
                          "...");
    ctx.run.guarded("ALTER TABLE PRODUTOS ADD COMBUSTIVEL_TIPO VARCHAR(    30)",
                    "Release 9168 3/ALTER TABLE PRODUTOS ADD COMBUSTIVEL_TIPO VARCHAR(    30) ...");
    // Its line follows any return, whatever the refresh did; only a raise skips it.
    ctx.run.guard([&] {
        TNcmsController::FnInsertNovosNCMsBanco2024(ctx.run, ctx.Origem, "01/04/2024");
        ctx.run.log("Release 9168 4/Atualizando tabela de NCMs vigencia: 01/04/2024 ...");
    });
    // Unlogged, and called again by step 9169.
    criaPayments(ctx.run);
}

// Step 9169 creates keyed tables for dashboard, deliveries and web control plus the payment
// tables, then WEB_PONTEIROS with its first row, then IRRF/CSLL columns, the static-PIX form in
// three tables and a TXID column.
void CriaEstruturaTabelas9169(StepContext& ctx) {
    createKeyedTable(ctx.run,
                     {"DASHBOARD", t::dashboard(), "1/ Release 9169 CREATE TABLE DASHBOARD ...",
                      "2/ Release 9169 CREATE GENERATOR DASHBOARD_GEN; ...",
                      "3/ Release 9169 CREATE TRIGGER DASHBOARD_ID FOR DASHBOARD ACTIVE BEFORE "
                      "INSERT POSITION 0 AS ..."});
    createKeyedTable(ctx.run,
                     {"DASHBOARD_CONFIG", t::credenciais("DASHBOARD_CONFIG"),
                      "4/ Release 9169 CREATE TABLE DASHBOARD_CONFIG ...",
                      "5/ Release 9169 CREATE GENERATOR DASHBOARD_CONFIG_GEN; ...",
                      "6/ Release 9169 CREATE TRIGGER DASHBOARD_CONFIG_ID FOR DASHBOARD_CONFIG "
                      "ACTIVE BEFORE INSERT POSITION 0 AS ..."});
    createKeyedTable(ctx.run,
                     {"ENTREGA", t::kEntrega, "7/ Release 9169 CREATE TABLE ENTREGA ...",
                      "8/ Release 9169 CREATE GENERATOR ENTREGA_GEN; ...",
                      "9/ Release 9169 CREATE TRIGGER ENTREGA_ID FOR ENTREGA ACTIVE BEFORE "
                      "INSERT POSITION 0 AS ..."});
    createKeyedTable(ctx.run, {"ENTREGA_ITENS", t::kEntregaItens,
                               "10/ Release 9169 CREATE TABLE ENTREGA_ITENS ...",
                               "11/ Release 9169 CREATE GENERATOR ENTREGA_ITENS_GEN; ...",
                               "12/ Release 9169 CREATE TRIGGER ENTREGA_ITENS_ID FOR ENTREGA_ITENS "
                               "ACTIVE BEFORE INSERT POSITION 0 AS ..."});
    createKeyedTable(ctx.run,
                     {"ENTREGA_PARCIAIS", t::kEntregaParciais,
                      "13/ Release 9169 CREATE TABLE ENTREGA_PARCIAIS ...",
                      "14/ Release 9169 CREATE GENERATOR ENTREGA_PARCIAIS_GEN; ...",
                      "15/ Release 9169 CREATE TRIGGER ENTREGA_PARCIAIS_ID FOR ENTREGA_PARCIAIS "
                      "ACTIVE BEFORE INSERT POSITION 0 AS ..."});
    // Unlogged, between counters 15 and 16; this is the same call step 9168 makes.
    criaPayments(ctx.run);
    createKeyedTable(
        ctx.run, {"WEB_CONTROL", t::kWebControl, "16/ Release 9169 CREATE TABLE WEB_CONTROL ...",
                  "17/ Release 9169 CREATE GENERATOR WEB_CONTROL_GEN; ...",
                  "18/ Release 9169 CREATE TRIGGER WEB_CONTROL_ID FOR WEB_CONTROL ACTIVE "
                  "BEFORE INSERT POSITION 0 AS ..."});
    // WEB_PONTEIROS is built piece by piece rather than with createKeyedTable, so that its trigger
    // and its first row can share a block.
    ctx.run.guarded(t::kWebPonteiros, "19/ Release 9169 CREATE TABLE WEB_PONTEIROS ...");
    // The generator has its own guard, apart from the trigger block that follows.
    ctx.run.guarded(ddl::keyGenerator("WEB_PONTEIROS"),
                    "20/ Release 9169 CREATE GENERATOR WEB_PONTEIROS_GEN; ...");
    // The row comes only with a trigger created in the same run: a second run adds none.
    ctx.run.block({{ddl::keyTrigger("WEB_PONTEIROS"),
                    "21/ Release 9169 CREATE TRIGGER WEB_PONTEIROS_ID FOR WEB_PONTEIROS ACTIVE "
                    "BEFORE INSERT POSITION 0 AS ..."},
                   {"INSERT INTO WEB_PONTEIROS (ID, NFCE, NFE, SAT, MDFE, FORNECEDORES) VALUES "
                    "(1, 0, 0, 0, 0, 0) ",
                    "22/ Release 9169 INSERT INTO WEB_PONTEIROS ..."}});
    ctx.run.guarded("ALTER TABLE PRODUTOS ADD MARGEM_APRAZO NUMERIC(18, 2)",
                    "23/ Release 9169 ALTER TABLE PRODUTOS ADD MARGEM_APRAZO NUMERIC(18, 2) ...");
    ctx.run.guarded(
        "ALTER TABLE PRODUTOS ADD TAXA_IRRF NUMERIC(18, 4) DEFAULT 0;",
        "24/ Release 9169 ALTER TABLE PRODUTOS ADD TAXA_IRRF NUMERIC(18, 4) DEFAULT 0; ...");
    ctx.run.guarded(
        "ALTER TABLE PRODUTOS ADD TAXA_CSLL NUMERIC(18, 4) DEFAULT 0;",
        "25/ Release 9169 ALTER TABLE PRODUTOS ADD TAXA_CSLL NUMERIC(18, 4) DEFAULT 0; ...");
    ctx.run.guarded("ALTER TABLE PRODUTOS ADD APRAZO_AUTOMATICO CHAR(1) DEFAULT 'N' COLLATE NONE;",
                    "26/ Release 9169 ALTER TABLE PRODUTOS ADD APRAZO_AUTOMATICO CHAR(1) DEFAULT "
                    "'N' COLLATE NONE; ...");
    // Writes 'N' into every existing row after the column is added.
    ctx.run.guarded("UPDATE PRODUTOS SET APRAZO_AUTOMATICO = 'N' ",
                    "27/ Release 9169 UPDATE PRODUTOS SET APRAZO_AUTOMATICO = 'N'; ...");
    // Starts at 0 and carries from table to table. If the first read fails, the NFCE row gets ID
    // 1; if a later read fails, that table reuses the previous table's value.
    long long maiorId = 0;
    // Example: NFCE with maximum 30 gets ID 31, NFE with no rows gets 20, and DAV with maximum 22
    // gets 23.
    for (const char* tabela :
         {"NFCE_FORMAS_PAGAMENTO", "NFE_FORMAS_PAGAMENTO", "DAV_FORMAS_PAGAMENTO"})
        formaPixEstatico(ctx.run, tabela, maiorId);
    // NFE_ITENS gets a rate and a value column for each tax; rates keep 4 decimals and values 6.
    ctx.run.guarded(
        "ALTER TABLE NFE_ITENS ADD TAXA_IRRF NUMERIC(18, 4) DEFAULT 0;",
        "28/ Release 9169 ALTER TABLE NFE_ITENS ADD TAXA_IRRF NUMERIC(18, 4) DEFAULT 0; ...");
    ctx.run.guarded(
        "ALTER TABLE NFE_ITENS ADD TAXA_CSLL NUMERIC(18, 4) DEFAULT 0;",
        "29/ Release 9169 ALTER TABLE NFE_ITENS ADD TAXA_CSLL NUMERIC(18, 4) DEFAULT 0; ...");
    ctx.run.guarded(
        "ALTER TABLE NFE_ITENS ADD VALOR_IRRF NUMERIC(18, 6) DEFAULT 0;",
        "30/ Release 9169 ALTER TABLE NFE_ITENS ADD VALOR_IRRF NUMERIC(18, 6) DEFAULT 0; ...");
    ctx.run.guarded(
        "ALTER TABLE NFE_ITENS ADD VALOR_CSLL NUMERIC(18, 6) DEFAULT 0;",
        "31/ Release 9169 ALTER TABLE NFE_ITENS ADD VALOR_CSLL NUMERIC(18, 6) DEFAULT 0; ...");
    // New CLIENTES rows default to 'Nao' for withholding.
    ctx.run.guarded(
        "ALTER TABLE CLIENTES ADD RET_IRRF_CSLL CHAR(     3) DEFAULT 'Nao';",
        "32/ Release 9169 ALTER TABLE CLIENTES ADD RET_IRRF_CSLL CHAR(     3) DEFAULT 'Nao'; ...");
    ctx.run.guarded("ALTER TABLE NFCE_TOTAL_TIPO_PGTO ADD TXID_VIA_TEF VARCHAR(   300);",
                    "33/ Release 9169 ALTER TABLE NFCE_TOTAL_TIPO_PGTO ADD TXID_VIA_TEF VARCHAR(   "
                    "300); ...");
}

}  // namespace quor::release
