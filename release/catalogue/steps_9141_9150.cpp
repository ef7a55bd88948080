// Builds 9141 to 9150: the NF-e intermediary and wider weights, budget addresses, the deposit,
// PIX, transfer, loyalty and other payment forms, consignment sales, expiry control,
// single-channel promotions, authorised NF-e downloaders, the outgoing message queue with its
// event, instalment prices, customer groups, product composition, per-user cash closings and
// label reference columns. Step 9149 does nothing.
#include "catalogue/catalogue.h"
#include "catalogue/keyed_table.h"
#include "reference_data/row_helpers.h"

namespace quor::release {

namespace {

// The payment forms after the existing ones: the k-th gets ID and code m + k.
struct FormaPagamento {
    // Text written to the DESCRICAO column of the new row.
    const char* descricao;
    // Two-letter code written to TIPO_PAGAMENTO; 'OU' is the code whose old rows step 9142 deletes
    // from three tables before these inserts run.
    const char* tipo;
    // Value for VISIVEL; of the five entries only PIX gets 'S', so the other four are added
    // hidden.
    const char* visivel;
};
// The order of this array fixes the numbering. With m = 14, DEPOSITO BANCARIO gets ID and code 15,
// PIX gets 16, TRANSF BANCARIA 17, PROGRAMA FIDELIDADE 18 and OUTRO 19.
const FormaPagamento kFormasNovas[] = {
    {"DEPOSITO BANCARIO", "DB", "N"},   {"PIX", "PX", "S"},   {"TRANSF BANCARIA", "TB", "N"},
    {"PROGRAMA FIDELIDADE", "PF", "N"}, {"OUTRO", "OU", "N"},
};

// The five inserts into `tabela` numbered after m, on one query; `linha` after the fifth.
std::vector<Logged> formasNovas(const std::string& tabela, long long m,
                                const std::string& linha = {}) {
    std::vector<Logged> inserts;
    // id starts at m and is raised before each use, so the first row gets m + 1 and the fifth gets
    // m + 5.
    long long id = m;
    for (const auto& f : kFormasNovas) {
        ++id;
        // Each insert names its ID explicitly and writes the same number, as text, into CODIGO.
        // TEF, IMPRIME_VINCULADO, PERMITE_TROCO, TEF_TIPO_GP and GERA_PARCELAS are all 'N'. Each
        // entry starts with an empty line.
        inserts.push_back(
            {"INSERT INTO " + tabela +
                 " (ID, CODIGO, DESCRICAO, TEF, IMPRIME_VINCULADO, PERMITE_TROCO, TEF_TIPO_GP, "
                 "GERA_PARCELAS, TIPO_PAGAMENTO, VISIVEL) VALUES (" +
                 std::to_string(id) + ", '" + std::to_string(id) + "', '" + f.descricao +
                 "', 'N', 'N', 'N', 'N', 'N', '" + f.tipo + "', '" + f.visivel + "');",
             ""});
    }
    // Only the last insert carries a line, so a group of five reports at most once. With the
    // default empty `linha`, as in step 9142, no line is set at all. back() is valid because
    // kFormasNovas is a fixed, non-empty array.
    inserts.back().line = linha;
    // The inserts are returned unrun; the caller passes them to run.block.
    return inserts;
}

// The guarded read of the largest ID of `tabela`: 14 for an empty table, and m as it was when
// the read fails.
long long numeroBase(StatementRunner& run, const std::string& tabela, long long m) {
    // m is a by-value copy that the lambda captures by reference. The assignment inside takes
    // effect only if the read gets that far, so a failed read returns the fallback the caller
    // passed.
    run.guard([&] {
        const auto maior = run.read("select MAX(ID) as vMaiorId from " + tabela);
        // A NULL MAX, as on an empty table, and a missing result both fall back to 14, so the
        // first new row then gets 15.
        m = maior && !maior->isNull() ? maior->asInt() : 14;
    });
    return m;
}

// Module 116, the import of consignment sales. Step 9138 numbers its two modules after the
// highest ID, so on a database updated from before 9138 they already hold 116 and 117; the module
// then takes the next free ID instead of being lost. Once it exists, nothing is inserted or logged.
void insereModuloCondicional(StepContext& ctx) {
    // The same group and description are used by the existence check and by the fallback insert
    // below.
    const std::string grupo = "Frente";
    const std::string descricao = "Importação de Venda Condicional";
    ctx.run.guard([&] {
        // The insert with the fixed ID 116 is tried first, with no line of its own. guarded
        // returns false when it fails, for example when ID 116 is already taken.
        if (!ctx.run.guarded("INSERT INTO USUARIO_MODULOS (ID, GRUPO, DESCRICAO, STATUS) VALUES "
                             "(116, 'Frente', 'Importação de Venda Condicional', 'Livre')")) {
            // A module with this group and description that is already present means an earlier
            // run inserted it. Returning here skips both the insert and the log line.
            if (ctx.rows.ChkExistModulosComplementos(grupo, descricao)) return;
            ctx.rows.FnInsertModulosComplementos(grupo, descricao);
        }
        // This line is reached after either the fixed insert or the fallback insert, so it is
        // written once for each actual insertion.
        ctx.run.log(
            "7/9 Release 9143 INSERT INTO USUARIO_MODULOS (ID, GRUPO, DESCRICAO, STATUS) VALUES "
            "(116, 'Frente', 'Importação de Venda Condicional', 'Livre'); ...");
    });
}

// Header of a consignment sale. No foreign key ties ID_CLIENTE, ID_USUARIO or ID_VENDEDOR to other
// tables, and HORA_VENDA holds the time as text of up to 8 characters.
const char* const kCreateCondicional =
    "CREATE TABLE CONDICIONAL (\n"
    "    ID                 INTEGER NOT NULL,\n"
    "    ID_CLIENTE         INTEGER,\n"
    "    ID_USUARIO         INTEGER,\n"
    "    ID_VENDEDOR        INTEGER,\n"
    "    DATA_VENDA         DATE,\n"
    "    HORA_VENDA         VARCHAR(8) COLLATE NONE,\n"
    "    DESCONTO_ITENS     NUMERIC(18,2) DEFAULT 0,\n"
    "    TOTAL_PRODUTOS     DECIMAL(18,6) DEFAULT 0,\n"
    "    TOTAL_CUSTOS       NUMERIC(18,2) DEFAULT 0,\n"
    "    VALOR_FINAL        NUMERIC(18,2) DEFAULT 0,\n"
    "    STATUS_VENDA       CHAR(1) COLLATE NONE,\n"
    "    CANCELADO          CHAR(1) COLLATE NONE,\n"
    "    NOME_COMPUTADOR    VARCHAR(100) COLLATE NONE,\n"
    "    SITUACAO           VARCHAR(30) COLLATE NONE,\n"
    "    LEMBRETE           VARCHAR(800) COLLATE NONE,\n"
    "    DATA_CANCELAMENTO  DATE,\n"
    "    DESTINO            VARCHAR(30) COLLATE NONE,\n"
    "    NRO_DESTINO        INTEGER,\n"
    "    PRIMARY KEY (ID)\n"
    ")";

// Items of a consignment sale, linked to the header by ID_CONDICIONAL with no declared foreign
// key. ID_PRODUTO and ID_CONDICIONAL are required, and AVALIABLE defaults to 'S'.
const char* const kCreateCondicionalItens =
    "CREATE TABLE CONDICIONAL_ITENS (\n"
    "    ID              INTEGER NOT NULL,\n"
    "    ID_PRODUTO      INTEGER NOT NULL,\n"
    "    ID_CONDICIONAL  INTEGER NOT NULL,\n"
    "    GTIN            VARCHAR(14) COLLATE NONE,\n"
    "    ITEM            INTEGER,\n"
    "    QUANTIDADE      DECIMAL(18,6) DEFAULT 0,\n"
    "    VALOR_UNITARIO  DECIMAL(18,6) DEFAULT 0,\n"
    "    TAXA_DESCONTO   NUMERIC(18,2) DEFAULT 0,\n"
    "    DESCONTO        NUMERIC(18,6) DEFAULT 0,\n"
    "    VALOR_CUSTO     NUMERIC(18,6) DEFAULT 0,\n"
    "    VALOR_PRODUTOS  NUMERIC(18,6) DEFAULT 0,\n"
    "    TOTAL_ITEM      DECIMAL(18,6) DEFAULT 0,\n"
    "    CANCELADO       CHAR(1) COLLATE NONE,\n"
    "    ID_GRADE_ITENS  INTEGER,\n"
    "    AVALIABLE       CHAR(1) DEFAULT 'S' COLLATE NONE,\n"
    "    PRIMARY KEY (ID)\n"
    ")";

// Product quantities with an expiry date. None of the reference columns is required, and a product
// may have any number of rows.
const char* const kCreateControleValidade =
    "CREATE TABLE CONTROLE_VALIDADE (\n"
    "    ID             INTEGER NOT NULL,\n"
    "    ID_USUARIO     INTEGER,\n"
    "    ID_PRODUTO     INTEGER,\n"
    "    QUANTIDADE     DECIMAL(18,6) DEFAULT 0,\n"
    "    DATA_VALIDADE  DATE,\n"
    "    CONSTRAINT PK_CONTROLE_VALIDADE PRIMARY KEY (ID)\n"
    ")";

// Product and channel are both required but are not unique together, so one product can be listed
// for several channels.
const char* const kCreateSinglePromo =
    "CREATE TABLE SINGLE_PROMO (\n"
    "    ID          INTEGER NOT NULL,\n"
    "    ID_PRODUTO  INTEGER NOT NULL,\n"
    "    CANAL       INTEGER NOT NULL,\n"
    "    CONSTRAINT PK_SINGLE_PROMO PRIMARY KEY (ID)\n"
    ")";

// CPF_CNPJ has room for the 14 digits of a CNPJ written without punctuation.
const char* const kCreateNfeCpfCnpjAut =
    "CREATE TABLE NFE_CPFCNPJ_AUT (\n"
    "    ID        INTEGER NOT NULL,\n"
    "    CPF_CNPJ  VARCHAR(14) COLLATE NONE,\n"
    "    CONSTRAINT PK_NFE_CPFCNPJ_AUT PRIMARY KEY (ID)\n"
    ")";

// Queue of outgoing messages. Once step 9146 creates kTriggerEnvioWhats, each insert into this
// table fires it.
const char* const kCreateWhatsapp =
    "CREATE TABLE WHATSAPP (\n"
    "    ID               INTEGER NOT NULL,\n"
    "    ID_USUARIO       INTEGER,\n"
    "    USUARIO          VARCHAR(50) COLLATE NONE,\n"
    "    DH_OCORRENCIA    TIMESTAMP,\n"
    "    TIPO             VARCHAR(10) COLLATE NONE,\n"
    "    NOME_COMPUTADOR  VARCHAR(100) COLLATE NONE,\n"
    "    MENSAGEM         VARCHAR(700) COLLATE NONE,\n"
    "    PATH_NOME_FILE   VARCHAR(300) COLLATE NONE,\n"
    "    FONE_CONTATO     VARCHAR(20) COLLATE NONE,\n"
    "    NOME_CONTATO     VARCHAR(120) COLLATE NONE,\n"
    "    STATUS           VARCHAR(20) COLLATE NONE,\n"
    "    PRIMARY KEY (ID)\n"
    ")";

// Holds only computer names, each keyed by its own ID.
const char* const kCreateWhatsappRestr =
    "CREATE TABLE WHATSAPP_RESTR (\n"
    "    ID               INTEGER NOT NULL,\n"
    "    NOME_COMPUTADOR  VARCHAR(100) COLLATE NONE,\n"
    "    PRIMARY KEY (ID)\n"
    ")";

// Every row inserted into WHATSAPP posts the event the message sender waits on; the server
// delivers it when the inserting transaction commits.
const char* const kTriggerEnvioWhats =
    "CREATE TRIGGER WHATSAPP_ENVIO_WHATS FOR WHATSAPP ACTIVE AFTER INSERT POSITION 0 AS\n"
    "BEGIN\n"
    "  POST_EVENT 'EnvioWhats';\n"
    "END";

// Group names referenced by CLIENTES.ID_GRUPO, which step 9146 adds just before this table. No
// foreign key links the two.
const char* const kCreateClientesGrupo =
    "CREATE TABLE CLIENTES_GRUPO (\n"
    "    ID     INTEGER NOT NULL,\n"
    "    GRUPO  VARCHAR(50) COLLATE NONE,\n"
    "    CONSTRAINT PK_CLIENTES_GRUPO PRIMARY KEY (ID)\n"
    ")";

// Closing amounts per user and cash register. HORA_FECHAMENTO holds five characters, enough for
// "HH:MM".
const char* const kCreateCaixaFechUsuario =
    "CREATE TABLE CAIXA_FECH_USUARIO (\n"
    "    ID               INTEGER NOT NULL,\n"
    "    ID_USUARIO       INTEGER,\n"
    "    ID_CAIXA         INTEGER,\n"
    "    HORA_FECHAMENTO  VARCHAR(5),\n"
    "    DATA_FECHAMENTO  DATE,\n"
    "    DESCRICAO        VARCHAR(20) COLLATE NONE,\n"
    "    VALOR            DECIMAL(18,2),\n"
    "    CONSTRAINT PK_CAIXA_FECH_USUARIO PRIMARY KEY (ID)\n"
    ")";

}  // namespace

// Each statement is guarded on its own. If one fails, for example the column add on a database
// that already has the column, the two type changes still run.
void CriaEstruturaTabelas9141(StepContext& ctx) {
    auto& run = ctx.run;
    run.guarded("ALTER TABLE NFE ADD INDICADOR_INTERMEDIADOR INTEGER",
                "1/3 Release 9141 ALTER TABLE NFE ADD INDICADOR_INTERMEDIADOR INTEGER  ...");
    // Widens the gross freight weight to three decimals; the next statement does the same for the
    // net weight.
    run.guarded("ALTER TABLE NFE ALTER FRETE_PSBRUTO TYPE NUMERIC(12,3); ",
                "2/3 Release 9141 ALTER TABLE NFE ALTER FRETE_PSBRUTO TYPE NUMERIC(12,3);  ...");
    run.guarded("ALTER TABLE NFE ALTER FRETE_PSLIQUIDO TYPE NUMERIC(12,3); ",
                "3/3 Release 9141 ALTER TABLE NFE ALTER FRETE_PSLIQUIDO TYPE NUMERIC(12,3);  ...");
}

void CriaEstruturaTabelas9142(StepContext& ctx) {
    auto& run = ctx.run;
    run.guarded("ALTER TABLE ORCAMENTO ADD MUNICIPIO VARCHAR( 60), ADD UF  VARCHAR( 2)",
                "1/7 Release 9142 ALTER TABLE ORCAMENTO ADD MUNICIPIO VARCHAR( 60), ADD UF  "
                "VARCHAR( 2)  ...");
    // The 'OU' rows are deleted before the IDs are read. This way the only 'OU' row these inserts
    // produce is OUTRO, and a deleted row's ID is no longer counted as taken.
    run.guarded(
        "DELETE FROM NFCE_FORMAS_PAGAMENTO where TIPO_PAGAMENTO = 'OU' ",
        "2/7 Release 9142 DELETE FROM NFCE_FORMAS_PAGAMENTO where TIPO_PAGAMENTO = 'OU'  ...");
    run.guarded(
        "DELETE FROM DAV_FORMAS_PAGAMENTO where TIPO_PAGAMENTO = 'OU' ",
        "3/7 Release 9142 DELETE FROM DAV_FORMAS_PAGAMENTO where TIPO_PAGAMENTO = 'OU'  ...");
    run.guarded(
        "DELETE FROM NFE_FORMAS_PAGAMENTO where TIPO_PAGAMENTO = 'OU' ",
        "4/7 Release 9142 DELETE FROM NFE_FORMAS_PAGAMENTO where TIPO_PAGAMENTO = 'OU'  ...");
    // DAV's forms take the numbers read from NFC-e's: its own largest ID is not read.
    long long m = numeroBase(run, "NFCE_FORMAS_PAGAMENTO", 0);
    run.block(formasNovas("NFCE_FORMAS_PAGAMENTO", m));
    run.block(formasNovas("DAV_FORMAS_PAGAMENTO", m));
    // The NFC-e number is passed as the fallback, so if the NF-e read fails, NF-e's forms are
    // numbered as NFC-e's were.
    m = numeroBase(run, "NFE_FORMAS_PAGAMENTO", m);
    run.block(formasNovas("NFE_FORMAS_PAGAMENTO", m));
    // The columns must exist before the UPDATE below. That UPDATE has no WHERE, so it sets 'S' on
    // every row, even when the add fails because the columns already exist.
    run.guarded(
        "ALTER TABLE PARAMETROS ADD MOBILE_ALTERAR_PRECO CHAR(1), "
        "ADD MOBILE_ALTERAR_ESTOQUE CHAR( 1)",
        "6/7 Release 9142 ALTER TABLE PARAMETROS ADD MOBILE_ALTERAR_PRECO CHAR(1), ADD "
        "MOBILE_ALTERAR_ESTOQUE CHAR( 1)  ...");
    run.guarded("UPDATE PARAMETROS SET MOBILE_ALTERAR_PRECO = 'S',  MOBILE_ALTERAR_ESTOQUE = 'S'",
                "7/7 Release 9142 UPDATE PARAMETROS SET MOBILE_ALTERAR_PRECO = 'S',  "
                "MOBILE_ALTERAR_ESTOQUE = 'S' ...");
}

void CriaEstruturaTabelas9143(StepContext& ctx) {
    auto& run = ctx.run;
    // createKeyedTable receives the table name, its CREATE text and three lines, which name the
    // table, its _GEN generator and its BEFORE INSERT _ID trigger.
    createKeyedTable(
        run, {"CONDICIONAL", kCreateCondicional, "1/9 Release 9143 CREATE TABLE CONDICIONAL ...",
              "2/9 Release 9143 CREATE GENERATOR CONDICIONAL_GEN;; ...",
              "3/9 Release 9143 CREATE TRIGGER CONDICIONAL_ID FOR CONDICIONAL ACTIVE "
              "BEFORE INSERT POSITION 0 AS ..."});
    // The items table is created after the header it refers to through ID_CONDICIONAL.
    createKeyedTable(run,
                     {"CONDICIONAL_ITENS", kCreateCondicionalItens,
                      "4/9 Release 9143 CREATE TABLE CONDICIONAL_ITENS ...",
                      "5/9 Release 9143 CREATE GENERATOR CONDICIONAL_ITENS_GEN; ...",
                      "6/9 Release 9143 CREATE TRIGGER CONDICIONAL_ITENS_ID FOR CONDICIONAL_ITENS "
                      "ACTIVE BEFORE INSERT POSITION 0 AS ..."});
    // Runs between the tables and the parameter column, which matches the 7/9 its line carries.
    insereModuloCondicional(ctx);
    run.guarded(
        "ALTER TABLE PARAMETROS ADD MOBILE_INSERCAO_VENDA VARCHAR(    15)",
        "8/9 Release 9143 ALTER TABLE PARAMETROS ADD MOBILE_INSERCAO_VENDA VARCHAR(    15)  ...");
    // Every existing PARAMETROS row gets 'ForcaVenda' once the column added above exists.
    run.guarded("UPDATE PARAMETROS SET MOBILE_INSERCAO_VENDA = 'ForcaVenda'",
                "9/9 Release 9143 UPDATE PARAMETROS SET MOBILE_INSERCAO_VENDA = 'ForcaVenda' ...");
}

void CriaEstruturaTabelas9144(StepContext& ctx) {
    auto& run = ctx.run;
    createKeyedTable(run,
                     {"CONTROLE_VALIDADE", kCreateControleValidade,
                      "1/14 Release 9144 CREATE TABLE CONTROLE_VALIDADE ...",
                      "2/14 Release 9144 CREATE GENERATOR CONTROLE_VALIDADE_GEN; ...",
                      "3/14 Release 9144 CREATE TRIGGER CONTROLE_VALIDADE_ID FOR CONTROLE_VALIDADE "
                      "ACTIVE BEFORE INSERT POSITION 0 AS ..."});
    run.guarded("ALTER TABLE PRODUTOS ADD ITEM_LISTA_SERVICO  INTEGER",
                "4/14 Release 9144 ALTER TABLE PRODUTOS ADD ITEM_LISTA_SERVICO  INTEGER  ...");
    run.guarded("ALTER TABLE ORCAMENTO ALTER OBS TYPE VARCHAR( 2000); ",
                "5/14 Release 9144 ALTER TABLE ORCAMENTO ALTER OBS TYPE VARCHAR( 2000);  ...");
    run.guarded("ALTER TABLE ORDEM_SERVICO ALTER OBS TYPE VARCHAR( 2000); ",
                "6/14 Release 9144 ALTER TABLE ORDEM_SERVICO ALTER OBS TYPE VARCHAR( 2000);  ...");
    run.guarded("CREATE INDEX NFCE_IDX7 ON NFCE (NFCE_DATA_SAIDA);",
                "7/14 Release 9144 CREATE INDEX NFCE_IDX7 ON NFCE (NFCE_DATA_SAIDA);  ...");
    // Only rows spelled exactly 'MOJI MIRIM' change.
    run.guarded("update cidades set cidade = 'MOGI MIRIM' where cidade = 'MOJI MIRIM' ",
                "8/14 Release 9144 update cidades set cidade = 'MOGI MIRIM' where cidade = 'MOJI "
                "MIRIM';  ...");
    createKeyedTable(
        run, {"SINGLE_PROMO", kCreateSinglePromo, "9/14 Release 9144 CREATE TABLE SINGLE_PROMO ...",
              "10/14 Release 9144 CREATE GENERATOR SINGLE_PROMO_GEN; ...",
              "11/14 Release 9144 CREATE TRIGGER SINGLE_PROMO_ID FOR SINGLE_PROMO ACTIVE "
              "BEFORE INSERT POSITION 0 AS ..."});
    // The column has no DEFAULT, so the next statement sets 0 on every existing row.
    run.guarded("ALTER TABLE VENDEDOR ADD PIX NUMERIC(  2, 2)",
                "12/14 Release 9144 ALTER TABLE VENDEDOR ADD PIX NUMERIC(  2, 2)  ...");
    run.guarded("update VENDEDOR set PIX = 0 ",
                "13/14 Release 9144 update VENDEDOR set PIX = 0;  ...");
}

void CriaEstruturaTabelas9145(StepContext& ctx) {
    auto& run = ctx.run;
    createKeyedTable(run, {"NFE_CPFCNPJ_AUT", kCreateNfeCpfCnpjAut,
                           "1/4  Release 9145 CREATE TABLE NFE_CPFCNPJ_AUT ...",
                           "2/4 Release 9145 CREATE GENERATOR NFE_CPFCNPJ_AUT_GEN; ...",
                           "3/4 Release 9145 CREATE TRIGGER NFE_CPFCNPJ_AUT_ID FOR NFE_CPFCNPJ_AUT "
                           "ACTIVE BEFORE INSERT POSITION 0 AS ..."});
    run.guarded("ALTER TABLE NFCE_CONFIGURACAO ALTER MENSAGEM_OS TYPE VARCHAR( 1200); ",
                "4/4  Release 9145 ALTER TABLE NFCE_CONFIGURACAO ALTER MENSAGEM_OS TYPE VARCHAR( "
                "1200);  ...");
}

void CriaEstruturaTabelas9146(StepContext& ctx) {
    auto& run = ctx.run;
    createKeyedTable(run,
                     {"WHATSAPP", kCreateWhatsapp, "1/  Release 9146 CREATE TABLE WHATSAPP ...",
                      "2/ Release 9146 CREATE GENERATOR WHATSAPP_GEN; ...",
                      "3/ Release 9146 CREATE TRIGGER WHATSAPP_ID FOR WHATSAPP ACTIVE BEFORE "
                      "INSERT POSITION 0 AS ..."});
    // Created like WHATSAPP, with its own generator and ID trigger.
    createKeyedTable(
        run,
        {"WHATSAPP_RESTR", kCreateWhatsappRestr, "4/  Release 9146 CREATE TABLE WHATSAPP_RESTR ...",
         "5/ Release 9146 CREATE GENERATOR WHATSAPP_RESTR_GEN; ...",
         "6/ Release 9146 CREATE TRIGGER WHATSAPP_RESTR_ID FOR WHATSAPP_RESTR ACTIVE "
         "BEFORE INSERT POSITION 0 AS ..."});
    // Created after WHATSAPP exists, because the trigger is declared FOR that table. It fires
    // after the BEFORE INSERT ID trigger, which createKeyedTable's line names.
    run.guarded(kTriggerEnvioWhats,
                "7/ Release 9146 CREATE TRIGGER WHATSAPP_ENVIO_WHATS FOR WHATSAPP ACTIVE AFTER "
                "INSERT POSITION 0 AS ...");
    run.guarded(
        "ALTER TABLE BOLETO_REMESSAS ADD NRO_REMESSA INTEGER, ADD IDENTIF_REMESSA VARCHAR(   100)",
        "8/  Release 9146 ALTER TABLE BOLETO_REMESSAS ADD NRO_REMESSA INTEGER, ADD "
        "IDENTIF_REMESSA VARCHAR(   100)  ...");
    run.guarded(
        "ALTER TABLE PRODUTOS ADD VALOR_APRAZO NUMERIC( 18, 6) DEFAULT 0",
        "9/  Release 9146 ALTER TABLE PRODUTOS ADD VALOR_APRAZO NUMERIC( 18, 6) DEFAULT 0  ...");
    run.guarded(
        "ALTER TABLE ORCAMENTO_ITENS ADD VALOR_UNITARIO_APRAZO NUMERIC( 18, 6) DEFAULT 0",
        "10/  Release 9146 ALTER TABLE ORCAMENTO_ITENS ADD VALOR_UNITARIO_APRAZO NUMERIC( 18, "
        "6) DEFAULT 0  ...");
    run.guarded(
        "ALTER TABLE ORCAMENTO_ITENS ADD TOTAL_ITEM_APRAZO NUMERIC( 18, 6) DEFAULT 0",
        "11/  Release 9146 ALTER TABLE ORCAMENTO_ITENS ADD TOTAL_ITEM_APRAZO NUMERIC( 18, 6) "
        "DEFAULT 0  ...");
    run.guarded("ALTER TABLE ORCAMENTO ADD VALOR_FINAL_APRAZO NUMERIC( 18, 6) DEFAULT 0",
                "12/  Release 9146 ALTER TABLE ORCAMENTO ADD VALOR_FINAL_APRAZO NUMERIC( 18, 6) "
                "DEFAULT 0  ...");
    run.guarded(
        "ALTER TABLE PARAMETROS ADD UTILIZA_ORCAMENTO_APRAZO VARCHAR( 3)",
        "13/  Release 9146 ALTER TABLE PARAMETROS ADD UTILIZA_ORCAMENTO_APRAZO VARCHAR( 3)  ...");
    run.guarded(
        "ALTER TABLE NFCE_CONFIGURACAO ADD HABILITA_FURO_NUMERACAO CHAR(     1)",
        "14/  Release 9146 ALTER TABLE NFCE_CONFIGURACAO ADD HABILITA_FURO_NUMERACAO CHAR(     "
        "1)  ...");
    // Every existing configuration row gets 'S' once the column exists.
    run.guarded("update NFCE_CONFIGURACAO set HABILITA_FURO_NUMERACAO = 'S' ",
                "15/ Release 9146 update NFCE_CONFIGURACAO set HABILITA_FURO_NUMERACAO = 'S' ...");
    // The column is added before CLIENTES_GRUPO is created; no constraint links them, so that
    // order is not needed.
    run.guarded("ALTER TABLE CLIENTES ADD ID_GRUPO INTEGER",
                "16/  Release 9146 ALTER TABLE CLIENTES ADD ID_GRUPO INTEGER  ...");
    createKeyedTable(run,
                     {"CLIENTES_GRUPO", kCreateClientesGrupo,
                      "17/  Release 9146 CREATE TABLE CLIENTES_GRUPO ...",
                      "18/ Release 9146CREATE GENERATOR CLIENTES_GRUPO_GEN ...",
                      "19/ Release 9146 CREATE TRIGGER CLIENTES_GRUPO_ID FOR CLIENTES_GRUPO ACTIVE "
                      "BEFORE INSERT POSITION 0 AS ..."});
}

void CriaEstruturaTabelas9147(StepContext& ctx) {
    auto& run = ctx.run;
    // No 'OU' rows are deleted here first.
    const long long m = numeroBase(run, "ORDEM_SERVICO_FORMAS_PAGAMENTO", 0);
    // Example: an empty table reads as 14, so the forms take 15 to 19. Only the OUTRO insert
    // carries the line.
    run.block(formasNovas("ORDEM_SERVICO_FORMAS_PAGAMENTO", m,
                          "1/ Release 9147 Atualizando Tipos de Pagamento ORDEM SERVICO ..."));
    // Runs after the payment forms, each statement under its own guard.
    run.guarded(
        "ALTER TABLE PARAMETROS ADD IBPT_VERSAO_VIGENCIA  VARCHAR(   200)",
        "2/  Release 9147 ALTER TABLE PARAMETROS ADD IBPT_VERSAO_VIGENCIA  VARCHAR(   200)  ...");
}

void CriaEstruturaTabelas9148(StepContext& ctx) {
    auto& run = ctx.run;
    run.guarded("ALTER TABLE PRODUTOS_GRUPO ADD PATH_IMG VARCHAR(   300)",
                "1/  Release 9148 ALTER TABLE PRODUTOS_GRUPO ADD PATH_IMG VARCHAR(   300)  ...");
    run.guarded("ALTER TABLE DAV_ITENS ADD INDICADOR_COMPOSICAO_UNICO_ITEM VARCHAR(1)",
                "2/  Release 9148 ALTER TABLE DAV_ITENS ADD INDICADOR_COMPOSICAO_UNICO_ITEM "
                "VARCHAR(1)  ...");
    run.guarded("ALTER TABLE PRVD_ITENS ADD INDICADOR_COMPOSICAO_UNICO_ITEM VARCHAR(1)",
                "3/  Release 9148 ALTER TABLE PRVD_ITENS ADD INDICADOR_COMPOSICAO_UNICO_ITEM "
                "VARCHAR(1)  ...");
    run.guarded("ALTER TABLE DAV_ITENS ADD ID_PRODUTO_COMPOSICAO INTEGER",
                "4/  Release 9148 ALTER TABLE DAV_ITENS ADD ID_PRODUTO_COMPOSICAO INTEGER  ...");
    // The line repeats the 4/ of the DAV_ITENS statement.
    run.guarded("ALTER TABLE PRVD_ITENS ADD ID_PRODUTO_COMPOSICAO INTEGER",
                "4/  Release 9148 ALTER TABLE PRVD_ITENS ADD ID_PRODUTO_COMPOSICAO INTEGER ...");
    run.guarded("ALTER TABLE RECIBO_RECEBER ADD ID_CAIXA INTEGER",
                "5/  Release 9148 ALTER TABLE RECIBO_RECEBER ADD ID_CAIXA INTEGER ...");
    run.guarded("ALTER TABLE CAIXA_USUARIO ADD NOME_COMPUTADOR VARCHAR(100)",
                "6/  Release 9148 ALTER TABLE CAIXA_USUARIO ADD NOME_COMPUTADOR VARCHAR(100) ...");
    // Created last in the step, after the CAIXA_USUARIO and RECIBO_RECEBER columns.
    createKeyedTable(run,
                     {"CAIXA_FECH_USUARIO", kCreateCaixaFechUsuario,
                      "7/  Release 9148 CREATE TABLE CAIXA_FECH_USUARIO ...",
                      "8/ Release 9148 CREATE GENERATOR CAIXA_FECH_USUARIO_GEN; ...",
                      "9/ Release 9148 CREATE TRIGGER CAIXA_FECH_USUARIO_ID FOR CAIXA_FECH_USUARIO "
                      "ACTIVE BEFORE INSERT POSITION 0 AS ..."});
}

// Nothing changed in build 9149.
void CriaEstruturaTabelas9149(StepContext&) {}

// All three columns are added in one ALTER TABLE statement, so if any of them already exists the
// statement fails and none of them is added.
void CriaEstruturaTabelas9150(StepContext& ctx) {
    // The line carries the label 9148; it has always read so.
    ctx.run.guarded(
        "ALTER TABLE ETIQUETAS ADD PRD_REFERENCIA_COLUNA  NUMERIC( 18, 2), "
        "ADD PRD_REFERENCIA_LINHA NUMERIC( 18, 2), "
        "ADD PRD_REFERENCIA_VISIVEL CHAR(     3) COLLATE NONE",
        "1/3  Release 9148 ALTER TABLE ETIQUETAS ADD PRD_REFERENCIA_COLUNA  NUMERIC( 18, "
        "2), ...");
}

}  // namespace quor::release
