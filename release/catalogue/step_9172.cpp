// Build 9172: the six front-end tables replaced by new empty ones with their payment forms, the
// build-9171 statements again, NFC-e numbering, delivery addresses, two payment dashboards, the
// IBS/CBS columns of products and of the front end, API credentials and mobile settings.
#include "catalogue/catalogue.h"
#include "catalogue/keyed_table.h"
#include "catalogue/steps_9170_9175_support.h"

namespace quor::release {

namespace {

// Rebuilds the six front-end sale tables from nothing and then applies the rest of this build's
// schema changes. CriaEstruturaTabelas9172 first drops every table listed in kTabelasFrente, each
// followed by its generator. It then recreates them in the same order through createKeyedTable,
// and tabela9172 gives each table three numbered labels. After that it loads kFormasFrente into
// the new FRENTE_FORMAS_PAGAMENTO, reruns the shared 9171 statements, and adds indexes, tables and
// columns one guarded statement at a time. The IBS/CBS column groups reach FRENTE and FRENTE_ITENS
// only after both tables are recreated.
const char* const kCreateFrente =
    "CREATE TABLE FRENTE (\n"
    "    ID                          INTEGER NOT NULL,\n"
    "    ID_MOVIMENTO                INTEGER NOT NULL,\n"
    "    ID_CLIENTE                  INTEGER,\n"
    "    ID_USUARIO                  INTEGER,\n"
    "    ID_CAIXA                    INTEGER,\n"
    "    ID_VENDEDOR                 INTEGER,\n"
    "    TIPO_IMPORT                 VARCHAR(20) COLLATE NONE,\n"
    "    CFOP                        INTEGER,\n"
    "    NFCE_NUMERO                 INTEGER,\n"
    "    NFCE_CODIGO_DFE             INTEGER,\n"
    "    NFCE_NATUREZA_OPERACAO      VARCHAR(65) COLLATE NONE,\n"
    "    NFCE_MODELO                 CHAR(2) COLLATE NONE,\n"
    "    NFCE_SERIE                  INTEGER,\n"
    "    NFCE_DATA_EMISSAO           DATE,\n"
    "    NFCE_DATA_SAIDA             DATE,\n"
    "    NFCE_CHAVE_ACESSO           VARCHAR(44) COLLATE NONE,\n"
    "    NFCE_CHAVE_ACESSO_ORIGINAL  VARCHAR(44) COLLATE NONE,\n"
    "    NFCE_PROTOCOLO              VARCHAR(100) COLLATE NONE,\n"
    "    NFCE_AMBIENTE               INTEGER,\n"
    "    NFCE_ENVIO                  VARCHAR(20) COLLATE NONE,\n"
    "    NFCE_DH_EMISSAO             TIMESTAMP,\n"
    "    NFCE_DH_AUTORIZACAO         VARCHAR(30) COLLATE NONE,\n"
    "    NFCE_STATUS                 VARCHAR(30) COLLATE NONE,\n"
    "    NFCE_NRO_RECIBO             VARCHAR(50) COLLATE NONE,\n"
    "    DATA_VENDA                  DATE,\n"
    "    HORA_VENDA                  VARCHAR(8) COLLATE NONE,\n"
    "    TOTAL_PRODUTOS              DECIMAL(18,6),\n"
    "    VALOR_FINAL                 DECIMAL(18,6),\n"
    "    VALOR_RECEBIDO              DECIMAL(18,6),\n"
    "    TROCO                       DECIMAL(18,6),\n"
    "    VALOR_CANCELADO             DECIMAL(18,6),\n"
    "    BASE_ICMS                   DECIMAL(18,6),\n"
    "    ICMS                        DECIMAL(18,6),\n"
    "    ICMS_OUTRAS                 DECIMAL(18,6),\n"
    "    ISSQN                       DECIMAL(18,6),\n"
    "    PIS                         DECIMAL(18,6) DEFAULT 0,\n"
    "    COFINS                      DECIMAL(18,6) DEFAULT 0,\n"
    "    BASE_PIS                    DECIMAL(18,6),\n"
    "    BASE_COFINS                 DECIMAL(18,6),\n"
    "    ACRESCIMO                   DECIMAL(18,6),\n"
    "    DESCONTO                    DECIMAL(18,6),\n"
    "    DESCONTO_ITENS              NUMERIC(18,6),\n"
    "    ACRESCIMO_ITENS             NUMERIC(18,6),\n"
    "    STATUS_VENDA                CHAR(1) COLLATE NONE,\n"
    "    NOME_CLIENTE                VARCHAR(100) COLLATE NONE,\n"
    "    CPF_CNPJ_CLIENTE            VARCHAR(14) COLLATE NONE,\n"
    "    CUPOM_CANCELADO             CHAR(1) COLLATE NONE,\n"
    "    NOME_COMPUTADOR             VARCHAR(100) COLLATE NONE,\n"
    "    NOME_CAIXA                  VARCHAR(30) COLLATE NONE,\n"
    "    LEMBRETE                    VARCHAR(800) COLLATE NONE,\n"
    "    DATA_CANCELAMENTO           DATE,\n"
    "    NFE                         CHAR(1) COLLATE NONE,\n"
    "    FCP_VALOR                   NUMERIC(18,2) DEFAULT 0,\n"
    "    FCP_VALORST                 NUMERIC(18,2) DEFAULT 0,\n"
    "    FCP_VALORRET                NUMERIC(18,2) DEFAULT 0,\n"
    "    SAT_NRO_SESSAO              INTEGER,\n"
    "    NFCE_NUMERO_AUX             INTEGER,\n"
    "    TIPO_OPERACAO               VARCHAR(20) COLLATE NONE,\n"
    "    ID_TROCA                    INTEGER,\n"
    "    ID_CLIENTE_CREDITO          INTEGER,\n"
    "    VALOR_TROCA                 NUMERIC(18,2),\n"
    "    VALOR_CREDITO               NUMERIC(18,2),\n"
    "    NFCE_CNF                    INTEGER,\n"
    "    TOTAL_CUSTOS                NUMERIC(18,2) DEFAULT 0,\n"
    "    IMPORTACAO_ID               INTEGER,\n"
    "    IMPORTACAO_ORIGEM           VARCHAR(30) COLLATE NONE,\n"
    "    NFCE_FURO                   VARCHAR(1) COLLATE NONE,\n"
    "    RECUPERA_VENDA              VARCHAR(50) COLLATE NONE,\n"
    "    MOTIVO_CANCELAMENTO         VARCHAR(300) COLLATE NONE,\n"
    "    UUID_TERMINAL               VARCHAR(600) COLLATE NONE,\n"
    "    NFCE_ERRO_ENVIO             VARCHAR(800) COLLATE NONE,\n"
    "    INDICADOR_FRM_PAGTO         INTEGER,\n"
    "    PRIMARY KEY (ID)\n"
    ")";

// Only ID is a key, so two forms may share a CODIGO, as the 03 and 21 entries of kFormasFrente do.
// CODIGO is CHAR(3), while every code loaded here has two characters.
const char* const kCreateFrenteFormasPagamento =
    "CREATE TABLE FRENTE_FORMAS_PAGAMENTO (\n"
    "    ID                 INTEGER NOT NULL,\n"
    "    CODIGO             CHAR(3) COLLATE NONE,\n"
    "    DESCRICAO          VARCHAR(20) COLLATE NONE,\n"
    "    TEF                CHAR(1) COLLATE NONE,\n"
    "    IMPRIME_VINCULADO  CHAR(1) COLLATE NONE,\n"
    "    PERMITE_TROCO      CHAR(1) COLLATE NONE,\n"
    "    TEF_TIPO_GP        CHAR(1) COLLATE NONE,\n"
    "    GERA_PARCELAS      CHAR(1) COLLATE NONE,\n"
    "    SIGLA              VARCHAR(30) COLLATE NONE,\n"
    "    VISIVEL            CHAR(1) COLLATE NONE,\n"
    "    PRIMARY KEY (ID)\n"
    ")";

// ID_FRENTE is NOT NULL, so every item row must name its sale. The indexes labelled 55 and 56
// cover ID and ID_FRENTE, and the IBS/CBS item columns are added later from kGrupoItemIbsCbs.
const char* const kCreateFrenteItens =
    "CREATE TABLE FRENTE_ITENS (\n"
    "    ID                   INTEGER NOT NULL,\n"
    "    ID_PRODUTO           INTEGER NOT NULL,\n"
    "    ID_FRENTE            INTEGER NOT NULL,\n"
    "    CFOP                 INTEGER NOT NULL,\n"
    "    GTIN                 VARCHAR(14) COLLATE NONE,\n"
    "    ITEM                 INTEGER,\n"
    "    QUANTIDADE           DECIMAL(18,6) DEFAULT 0,\n"
    "    VALOR_UNITARIO       DECIMAL(18,6) DEFAULT 0,\n"
    "    VALOR_CUSTO_UNIT     NUMERIC(18,6) DEFAULT 0,\n"
    "    VALOR_TOTAL          DECIMAL(18,6) DEFAULT 0,\n"
    "    TOTAL_ITEM           DECIMAL(18,6) DEFAULT 0,\n"
    "    BASE_ICMS            DECIMAL(18,6) DEFAULT 0,\n"
    "    TAXA_ICMS            DECIMAL(18,6) DEFAULT 0,\n"
    "    ICMS                 DECIMAL(18,6) DEFAULT 0,\n"
    "    TAXA_DESCONTO        DECIMAL(18,6) DEFAULT 0,\n"
    "    TAXA_ACRESCIMO       DECIMAL(18,6) DEFAULT 0,\n"
    "    DESCONTO             DECIMAL(18,6) DEFAULT 0,\n"
    "    ACRESCIMO            DECIMAL(18,6) DEFAULT 0,\n"
    "    DESCONTO_RATEIO      DECIMAL(18,6) DEFAULT 0,\n"
    "    ACRESCIMO_RATEIO     DECIMAL(18,6) DEFAULT 0,\n"
    "    TAXA_ISSQN           DECIMAL(18,6) DEFAULT 0,\n"
    "    ISSQN                DECIMAL(18,6) DEFAULT 0,\n"
    "    TAXA_PIS             DECIMAL(18,6) DEFAULT 0,\n"
    "    PIS                  DECIMAL(18,6) DEFAULT 0,\n"
    "    TAXA_COFINS          DECIMAL(18,6) DEFAULT 0,\n"
    "    COFINS               DECIMAL(18,6) DEFAULT 0,\n"
    "    CST                  CHAR(3) COLLATE NONE,\n"
    "    CANCELADO            CHAR(1) COLLATE NONE,\n"
    "    MOVIMENTA_ESTOQUE    CHAR(1) COLLATE NONE,\n"
    "    ICMS_ST              VARCHAR(4) COLLATE NONE,\n"
    "    ID_GRADE_ITENS       INTEGER,\n"
    "    FCP_BASE             NUMERIC(18,2) DEFAULT 0,\n"
    "    FCP_TAXA             NUMERIC(18,2) DEFAULT 0,\n"
    "    FCP_TAXA_ST          NUMERIC(18,2),\n"
    "    FCP_VALOR            NUMERIC(18,2) DEFAULT 0,\n"
    "    FCP_VALOR_ST         NUMERIC(18,2),\n"
    "    FCP_BASE_ST          NUMERIC(18,2),\n"
    "    FCP_VALOR_STRET      NUMERIC(18,2),\n"
    "    FCP_TAXA_STRET       NUMERIC(18,2),\n"
    "    FCP_BASE_STRET       NUMERIC(18,2),\n"
    "    ICMS_BC_STRT         NUMERIC(18,2),\n"
    "    ICMS_TAXA_STRT       NUMERIC(18,2),\n"
    "    ICMS_VALOR_STRT      NUMERIC(18,2),\n"
    "    ANP_GLP_TAXA         NUMERIC(18,4),\n"
    "    ANP_GNN_TAXA         NUMERIC(18,4),\n"
    "    ANP_GNI_TAXA         NUMERIC(18,4),\n"
    "    ANP_GLP_PESO_LIQ     NUMERIC(18,4),\n"
    "    CSOSN                VARCHAR(3) COLLATE NONE,\n"
    "    ICMS_EFETIVO_BC      NUMERIC(18,2),\n"
    "    ICMS_EFETIVO         NUMERIC(18,2),\n"
    "    ICMS_EFETIVO_RED_BC  NUMERIC(18,4),\n"
    "    ICMS_EFETIVO_TAXA    NUMERIC(18,4),\n"
    "    ICMS_DESONER_MOT     VARCHAR(3) COLLATE NONE,\n"
    "    ICMS_DESONER         NUMERIC(18,2),\n"
    "    ICMS_MONO_RET_VALOR  NUMERIC(18,2),\n"
    "    ICMS_MONO_RET_TAXA   NUMERIC(18,6),\n"
    "    ICMS_MONO_RET_QTDE   NUMERIC(18,6),\n"
    "    ANP_CODIGO           VARCHAR(15) COLLATE NONE,\n"
    "    RED_BASE_ICMS        NUMERIC(18,6),\n"
    "    NATUREZA_RECEITA     INTEGER,\n"
    "    NCM                  VARCHAR(8) COLLATE NONE,\n"
    "    CEST                 VARCHAR(8) COLLATE NONE,\n"
    "    TIPO_ITEM            INTEGER,\n"
    "    CST_PISCOFINS_SAIDA  INTEGER,\n"
    "    CODIGO_BENEF_FISCAL  VARCHAR(30) COLLATE NONE,\n"
    "    ST                   CHAR(1) COLLATE NONE,\n"
    "    COMBUSTIVEL          CHAR(1) COLLATE NONE,\n"
    "    PRIMARY KEY (ID)\n"
    ")";

// Only ID is required; the movement, till, user, date and value may all be null. FRENTE_SUPRIMENTO
// below has the same columns but lists VALOR before its time column, so an insert that relies on
// column order must follow each table's own order.
const char* const kCreateFrenteSangria =
    "CREATE TABLE FRENTE_SANGRIA (\n"
    "    ID             INTEGER NOT NULL,\n"
    "    ID_MOVIMENTO   INTEGER,\n"
    "    ID_CAIXA       INTEGER,\n"
    "    ID_USUARIO     INTEGER,\n"
    "    DATA_SANGRIA   DATE,\n"
    "    HORA_SANGRIA   VARCHAR(8) COLLATE NONE,\n"
    "    VALOR          DECIMAL(18,6),\n"
    "    JUSTIFICATIVA  VARCHAR(2000) COLLATE NONE,\n"
    "    PRIMARY KEY (ID)\n"
    ")";

const char* const kCreateFrenteSuprimento =
    "CREATE TABLE FRENTE_SUPRIMENTO (\n"
    "    ID               INTEGER NOT NULL,\n"
    "    ID_MOVIMENTO     INTEGER,\n"
    "    ID_CAIXA         INTEGER,\n"
    "    ID_USUARIO       INTEGER,\n"
    "    DATA_SUPRIMENTO  DATE,\n"
    "    VALOR            DECIMAL(18,6),\n"
    "    HORA_SUPRIMENTO  VARCHAR(8) COLLATE NONE,\n"
    "    JUSTIFICATIVA    VARCHAR(2000) COLLATE NONE,\n"
    "    PRIMARY KEY (ID)\n"
    ")";

// Builds the CREATE TABLE text at run time because the TEF/PIX payment columns come from the
// shared kColunasPagamentoTefPix. That text sits between the NOME_CAIXA line, which ends in a
// comma, and the PRIMARY KEY line, so it must itself end in a comma for the statement to parse.
std::string createFrenteTotalTipoPgto() {
    // The first literal is wrapped in std::string so that each + appends text instead of adding to
    // a pointer.
    return std::string(
               "CREATE TABLE FRENTE_TOTAL_TIPO_PGTO (\n"
               "    ID                    INTEGER NOT NULL,\n"
               "    ID_VENDA_CABECALHO    INTEGER NOT NULL,\n"
               "    ID_TIPO_PAGAMENTO     INTEGER NOT NULL,\n"
               "    NOME_COMPUTADOR       VARCHAR(100) COLLATE NONE,\n"
               "    NOME_CAIXA            VARCHAR(30) COLLATE NONE,\n") +
           kColunasPagamentoTefPix + "    PRIMARY KEY (ID)\n)";
}

// The key is the pair (SERIE, AMBIENTE), so there is one ULTIMO_NUMERO per series and environment.
// With no ID column, it is created by a plain guarded statement at label 58 and gets no generator
// or trigger.
const char* const kCreateNfceNumeracao =
    "CREATE TABLE NFCE_NUMERACAO (\n"
    "    SERIE          SMALLINT,\n"
    "    AMBIENTE       SMALLINT,\n"
    "    ULTIMO_NUMERO  INTEGER,\n"
    "    PRIMARY KEY (SERIE, AMBIENTE)\n"
    ")";

// Created at labels 63 to 65 with its generator and key trigger. ENTREGA gains
// ID_ENDERECO_ENTREGA, defaulting to 0, right after it.
const char* const kCreateEnderecoEntrega =
    "CREATE TABLE ENDERECO_ENTREGA (\n"
    "    ID                INTEGER NOT NULL,\n"
    "    ID_CLIENTE        INTEGER,\n"
    "    CONTATO           VARCHAR(50) COLLATE NONE,\n"
    "    LOGRADOURO        VARCHAR(60) COLLATE NONE,\n"
    "    NUMERO            VARCHAR(60) COLLATE NONE,\n"
    "    COMPLEMENTO       VARCHAR(50) COLLATE NONE,\n"
    "    BAIRRO            VARCHAR(50) COLLATE NONE,\n"
    "    CIDADE            VARCHAR(60) COLLATE NONE,\n"
    "    CELULAR           VARCHAR(15) COLLATE NONE,\n"
    "    PONTO_REFERENCIA  VARCHAR(100) COLLATE NONE,\n"
    "    CONSTRAINT PK_ENDERECO_ENTREGA PRIMARY KEY (ID)\n"
    ")";

// Same shape as DASHBOARD_MPAGO below, plus a CHAVE_PIX column. Both are created near the end of
// the step, at labels 72 to 77.
const char* const kCreateDashboardInfopago =
    "CREATE TABLE DASHBOARD_INFOPAGO (\n"
    "    ID         INTEGER NOT NULL,\n"
    "    CLIENT_ID  VARCHAR(200) COLLATE NONE,\n"
    "    API_KEY    VARCHAR(2000) COLLATE NONE,\n"
    "    CHAVE_PIX  VARCHAR(600) COLLATE NONE,\n"
    "    CONSTRAINT PK_DASHBOARD_INFOPAGO PRIMARY KEY (ID)\n"
    ")";

const char* const kCreateDashboardMpago =
    "CREATE TABLE DASHBOARD_MPAGO (\n"
    "    ID         INTEGER NOT NULL,\n"
    "    CLIENT_ID  VARCHAR(200) COLLATE NONE,\n"
    "    API_KEY    VARCHAR(2000) COLLATE NONE,\n"
    "    CONSTRAINT PK_DASHBOARD_MPAGO PRIMARY KEY (ID)\n"
    ")";

// The codes 03 and 21 each occur twice; the SIGLA of "Cashback" is PF.
const std::vector<FormaPagamento> kFormasFrente = {
    {1, "01", "DINHEIRO", "N", "N", "S", "N", "N", "DN", "S"},
    {2, "02", "CHEQUE", "N", "N", "N", "N", "N", "CH", "S"},
    {3, "03", "TEF", "S", "S", "N", "1", "N", "TEF", "N"},
    {4, "03", "CARTAO DE CREDITO", "N", "N", "N", "N", "N", "CC", "S"},
    {5, "04", "CARTAO DE DEBITO", "N", "N", "N", "N", "N", "CD", "S"},
    {6, "05", "PRAZO", "N", "N", "N", "N", "S", "PZ", "S"},
    {7, "10", "VALE ALIMENTACAO", "N", "N", "N", "N", "N", "VA", "N"},
    {8, "11", "VALE REFEICAO", "N", "N", "N", "N", "N", "VR", "N"},
    {9, "12", "VALE PRESENTE", "N", "N", "N", "N", "N", "VP", "N"},
    {10, "13", "VALE COMBUSTIVEL", "N", "N", "N", "N", "N", "VC", "N"},
    {11, "14", "DUPLICATA MERCANTIL", "N", "N", "N", "N", "S", "DP", "N"},
    {12, "15", "BOLETO", "N", "N", "N", "N", "S", "BO", "N"},
    {13, "16", "DEPOSITO BANCARIO", "N", "N", "N", "N", "N", "DB", "N"},
    {14, "17", "PIX", "N", "N", "N", "N", "N", "PX", "S"},
    {15, "18", "CARTEIRA DIGITAL", "N", "N", "N", "N", "N", "CA", "N"},
    {16, "19", "Cashback", "N", "N", "N", "N", "N", "PF", "N"},
    {17, "20", "PIX ESTATICO", "N", "N", "N", "N", "N", "PE", "S"},
    {18, "21", "CREDITO CLIENTE", "N", "N", "N", "N", "N", "CR", "S"},
    {19, "21", "TROCA", "N", "N", "N", "N", "N", "TR", "S"},
    {20, "22", "SEM PAGTO ELETRONICO", "N", "N", "N", "N", "N", "SE", "S"},
    {21, "90", "SEM PAGAMENTO", "N", "N", "N", "N", "N", "SP", "N"},
    {22, "99", "OUTRO", "N", "N", "N", "N", "N", "OU", "N"},
};

// The three lines of a front-end table, from counter k on.
// A table of 9172 with its generator and key trigger, their lines numbered from k.
KeyedTable tabela9172(int k, const std::string& tabela, const std::string& createTable) {
    // Builds the label prefix; for example, prefixo(16) gives "16/ Release 9172 ".
    auto prefixo = [](int n) { return std::to_string(n) + "/ Release 9172 "; };
    // The three labels use k, k+1 and k+2. For k = 63 and ENDERECO_ENTREGA they begin "63/", "64/"
    // and "65/", the last one naming the trigger ENDERECO_ENTREGA_ID.
    return {tabela, createTable, prefixo(k) + "CREATE TABLE " + tabela + " ...",
            prefixo(k + 1) + "CREATE GENERATOR " + tabela + "_GEN; ...",
            prefixo(k + 2) + "CREATE TRIGGER " + tabela + "_ID FOR " + tabela +
                " ACTIVE BEFORE INSERT POSITION 0 AS ..."};
}

// Pairs a table name with its CREATE TABLE text. createTable is a std::string rather than a
// pointer so that it can also own the text built by createFrenteTotalTipoPgto.
struct TabelaFrente {
    const char* nome;
    std::string createTable;
};

// This order fixes both the drop order and the label numbers. With the counter starting at 1 and
// stepping by 3, FRENTE gets labels 1 to 3, FRENTE_FORMAS_PAGAMENTO 4 to 6, and
// FRENTE_TOTAL_TIPO_PGTO 16 to 18. Inserting or moving an entry therefore renumbers every later
// table.
const std::vector<TabelaFrente> kTabelasFrente = {
    {"FRENTE", kCreateFrente},
    {"FRENTE_FORMAS_PAGAMENTO", kCreateFrenteFormasPagamento},
    {"FRENTE_ITENS", kCreateFrenteItens},
    {"FRENTE_SANGRIA", kCreateFrenteSangria},
    {"FRENTE_SUPRIMENTO", kCreateFrenteSuprimento},
    {"FRENTE_TOTAL_TIPO_PGTO", createFrenteTotalTipoPgto()},
};

}  // namespace

// Uses only ctx.run from the context. Statements run in source order, and several depend on
// earlier ones. The payment-form inserts need the recreated FRENTE_FORMAS_PAGAMENTO, the ENTREGA
// address column follows ENDERECO_ENTREGA, and the IBS/CBS groups need FRENTE and FRENTE_ITENS to
// exist again.
void CriaEstruturaTabelas9172(StepContext& ctx) {
    auto& run = ctx.run;
    // Each generator goes only after its table: a table that cannot be dropped keeps its
    // generator (and its rows and structure).
    for (const auto& t : kTabelasFrente) {
        // Copied into std::string because nome is a const char*, and the + below would otherwise
        // add to the pointer.
        const std::string tabela = t.nome;
        // Both drops carry empty labels, so only the creations below are numbered.
        run.block({{"DROP TABLE " + tabela, ""}, {"DROP GENERATOR " + tabela + "_GEN", ""}});
    }
    // Label counter for the six creations; it stands at 19 once the loop ends.
    int contador = 1;
    for (const auto& t : kTabelasFrente) {
        createKeyedTable(run, tabela9172(contador, t.nome, t.createTable));
        // Steps by 3 because tabela9172 uses k, k+1 and k+2 for the table, generator and trigger.
        contador += 3;
    }
    run.guarded("ALTER TABLE CONTAS_RECEBER ADD UUID_FORM_PGATO  VARCHAR(   300)",
                "20/ Release 9172 ALTER TABLE CONTAS_RECEBER ADD UUID_FORM_PGATO  VARCHAR(   300) "
                "...");
    // Runs only after the creation loop, so the forms land in the new, empty
    // FRENTE_FORMAS_PAGAMENTO. The inserts form one block with the single label 22, and SIGLA is
    // the column name handed to insertsFormasPagamento.
    run.block(insertsFormasPagamento("FRENTE_FORMAS_PAGAMENTO", "SIGLA", kFormasFrente,
                                     "22/ Release 9172 INSERT INTO FRENTE_FORMAS_PAGAMENTO..."));
    // Passes "9172" so that the shared 9171 statements are labelled for this build. They run after
    // the payment forms and before the indexes labelled 55 onward.
    estruturas9171(run, "9172");
    run.guarded("CREATE ASC INDEX  FRENTE_ITENS_IDX1 ON  FRENTE_ITENS (ID);",
                "55/ Release 9172 CREATE ASC INDEX  FRENTE_ITENS_IDX1 ON  FRENTE_ITENS (ID);  ...");
    // Index on ID_FRENTE, used when looking up the items of one sale on the recreated table.
    run.guarded("CREATE ASC INDEX  FRENTE_ITENS_ID_FRENTEX1 ON  FRENTE_ITENS (ID_FRENTE);",
                "56/ Release 9172 CREATE ASC INDEX  FRENTE_ITENS_ID_FRENTEX1 ON  FRENTE_ITENS "
                "(ID_FRENTE);  ...");
    run.guarded("CREATE INDEX IDX_PRODUTOS_ID_PRODUTO ON PRODUTOS (ID_PRODUTO);",
                "57/ Release 9172 CREATE INDEX IDX_PRODUTOS_ID_PRODUTO ON PRODUTOS (ID_PRODUTO);  "
                "...");
    run.guarded(kCreateNfceNumeracao, "58/ Release 9172 CREATE TABLE NFCE_NUMERACAO...");
    // Adds two ENTREGA columns in one statement; its label names only QTDE_REGISTROS.
    run.guarded("ALTER TABLE ENTREGA ADD QTDE_REGISTROS  INTEGER, ADD HR_EMISSAO VARCHAR(8)",
                "59/  Release 9172 ALTER TABLE ENTREGA ADD QTDE_REGISTROS  INTEGER");
    run.guarded("ALTER TABLE NFCE_CONFIGURACAO ADD ENTREGA_OBSERVACOES_GERAL VARCHAR( 600)",
                "60/  Release 9172 ALTER TABLE NFCE_CONFIGURACAO ADD ENTREGA_OBSERVACOES_GERAL "
                "VARCHAR( 600)");
    run.guarded("ALTER TABLE ENTREGA_PARCIAIS ADD TIPO_RETIRADA VARCHAR(    50)",
                "61/  Release 9172 ALTER TABLE ENTREGA_PARCIAIS ADD TIPO_RETIRADA VARCHAR(    50)");
    // Adds the three credential columns to PARAMETROS in one statement, labelled 62.
    run.guarded(
        "ALTER TABLE PARAMETROS ADD CLIENT_ID VARCHAR(   300)  COLLATE NONE, "
        "ADD API_KEY VARCHAR(600) COLLATE NONE, ADD TOKEN_AUTH VARCHAR(1200) COLLATE NONE",
        "62/  Release 9172 ALTER TABLE PARAMETROS ADD CLIENT_ID VARCHAR(   300)  COLLATE NONE");
    // Starts at 63 because labels 58 to 62 went to the guarded statements above; the next free
    // label is 66.
    createKeyedTable(run, tabela9172(63, "ENDERECO_ENTREGA", kCreateEnderecoEntrega));
    // Follows the ENDERECO_ENTREGA creation at labels 63 to 65; the new column defaults to 0.
    run.guarded("ALTER TABLE ENTREGA ADD ID_ENDERECO_ENTREGA INTEGER DEFAULT 0",
                "66/  Release 9172 ALTER TABLE ENTREGA ADD ID_ENDERECO_ENTREGA INTEGER DEFAULT 0");
    // cClassTrib is unquoted, so the database stores it as CCLASSTRIB.
    run.guarded(
        "ALTER TABLE PRODUTOS ADD IBSCBS_CST VARCHAR(   3) DEFAULT '000', "
        "ADD cClassTrib VARCHAR(6) DEFAULT '000001', ADD TAXA_RED_CBS NUMERIC(18, 4) DEFAULT 0, "
        "ADD TAXA_RED_IBS NUMERIC(18, 4) DEFAULT 0",
        "67/  Release 9172 ALTER TABLE PRODUTOS ADD IBSCBS_CST VARCHAR(   3)");
    // kGrupoCabecalhoIbsCbs is appended straight after the table name, so it must start with a
    // space. FRENTE was recreated at labels 1 to 3 without these columns, so this is where they
    // are added.
    run.guarded(std::string("ALTER TABLE FRENTE") + kGrupoCabecalhoIbsCbs,
                "68/  Release 9172 ALTER TABLE FRENTE ADD BASE_IBSCBS NUMERIC(18, 4) DEFAULT 0)");
    // Same pattern for FRENTE_ITENS, which was recreated at labels 7 to 9.
    run.guarded(std::string("ALTER TABLE FRENTE_ITENS") + kGrupoItemIbsCbs,
                "69/  Release 9172 ALTER TABLE FRENTE_ITENS ADD IBSCBS_CST VARCHAR(3)");
    // kAddFavoritos and kAddMobileVendeSemEstoque hold the statement texts; only their labels are
    // written here.
    run.guarded(kAddFavoritos, "70/  Release 9172 ALTER TABLE PRODUTOS ADD FAVORITOS CHAR(     1)");
    run.guarded(kAddMobileVendeSemEstoque,
                "71/  Release 9172 ALTER TABLE PARAMETROS ADD MOBILE_VENDE_SEM_ESTOQUE CHAR( 1) ");
    // INFOPAGO takes labels 72 to 74 and MPAGO 75 to 77, so the TROCA statement below is 78.
    createKeyedTable(run, tabela9172(72, "DASHBOARD_INFOPAGO", kCreateDashboardInfopago));
    createKeyedTable(run, tabela9172(75, "DASHBOARD_MPAGO", kCreateDashboardMpago));
    // Adds two TROCA columns in one statement at label 78, the last label of this step.
    run.guarded("ALTER TABLE TROCA ADD ID_VENDA INTEGER, ADD TIPO_VENDA VARCHAR(30)",
                "78/  Release 9172 ALTER TABLE TROCA ADD ID_VENDA INTEGER");
}

}  // namespace quor::release
