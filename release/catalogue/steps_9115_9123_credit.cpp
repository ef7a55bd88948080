// Builds 9122 and 9123: customer credit and merchandise exchange, two payment forms, spouse and
// reference columns of customers, printing defaults in Conexao.ini, customer dependants, fiscal
// benefit codes and ICMS exemption columns.
#include "catalogue/catalogue.h"
#include "catalogue/keyed_table.h"
#include "catalogue/steps_9115_9123_support.h"
#include "reference_data/reference_data.h"

namespace quor::release {

namespace {

// Builds the credit insert (ID 13, TIPO_PAGAMENTO 'CR') and the exchange insert (ID 14, 'TR') for
// whichever table is named, so NFCE_FORMAS_PAGAMENTO and DAV_FORMAS_PAGAMENTO must both have these
// ten columns. The given log line is attached only to the second insert, so one line stands for
// the pair.
std::vector<Logged> formasPagamentoCreditoTroca(const std::string& tabela,
                                                const std::string& line) {
    // The IDs and codes are written as literals, not drawn from a generator. Wherever ID is
    // unique, a second run collides with rows 13 and 14.
    const std::string insert =
        "INSERT INTO " + tabela +
        " (ID, CODIGO, DESCRICAO, TEF, IMPRIME_VINCULADO, PERMITE_TROCO, TEF_TIPO_GP, "
        "GERA_PARCELAS, TIPO_PAGAMENTO, VISIVEL) VALUES ";
    return {{insert + "(13, '13', 'CREDITO CLIENTE', 'N', 'N', 'N', 'N', 'N', 'CR', 'S');", ""},
            {insert + "(14, '14', 'TROCA', 'N', 'N', 'N', 'N', 'N', 'TR', 'S');", line}};
}

// Fourteen GERAL keys: seven without the NFCe suffix and seven with it. Every
// IMPRIME_..._TIPO_IMPRESSAO key gets 'Cupom 80mm' and every IMPRESSORA_... key gets 'Impressora
// Padrao'. writeGeralSettings writes them in this order at the very end of build 9122.
const Settings kPadroesImpressao = {
    {"IMPRIME_COBRANCA_TIPO_IMPRESSAO", "Cupom 80mm"},
    {"IMPRIME_PROMISSORIA_TIPO_IMPRESSAO", "Cupom 80mm"},
    {"IMPRIME_CONFDIVIDA_TIPO_IMPRESSAO", "Cupom 80mm"},
    {"IMPRESSORA_PROMISSORIA_DAV", "Impressora Padrao"},
    {"IMPRESSORA_NOTA_DAV", "Impressora Padrao"},
    {"IMPRESSORA_CONFDIVIDA_DAV", "Impressora Padrao"},
    {"IMPRESSORA_COBRANCA_CARNES_DAV", "Impressora Padrao"},
    {"IMPRIME_COBRANCA_TIPO_IMPRESSAO_NFCe", "Cupom 80mm"},
    {"IMPRIME_PROMISSORIA_TIPO_IMPRESSAO_NFCe", "Cupom 80mm"},
    {"IMPRIME_CONFDIVIDA_TIPO_IMPRESSAO_NFCe", "Cupom 80mm"},
    {"IMPRESSORA_PROMISSORIA_NFCe", "Impressora Padrao"},
    {"IMPRESSORA_NOTA_NFCe", "Impressora Padrao"},
    {"IMPRESSORA_CONFDIVIDA_NFCe", "Impressora Padrao"},
    {"IMPRESSORA_COBRANCA_CARNES_NFCe", "Impressora Padrao"},
};

// Adds 21 CLIENTES columns in one statement: CREDITO_SALDO, seven CONJUGE fields, VALOR_SALARIAL,
// and four columns for each of REF1 to REF3. Only CREDITO_SALDO has a default. Because it is a
// single statement run through guardedReportingFailure, a refusal of any column produces one
// operator box.
const char* const kClientesConjugeReferencias =
    "ALTER TABLE CLIENTES ADD CREDITO_SALDO  NUMERIC( 18, 2) DEFAULT 0, "
    "ADD CONJUGE_PAI VARCHAR(100), ADD CONJUGE_MAE VARCHAR(100), ADD CONJUGE_CPF VARCHAR(11), "
    "ADD CONJUGE_RG VARCHAR(14), ADD CONJUGE_FONE VARCHAR(15), ADD CONJUGE_DTNASC DATE, "
    "ADD CONJUGE_NATURALIDADE VARCHAR(100), ADD VALOR_SALARIAL NUMERIC(18,2), "
    "ADD REF1 VARCHAR(50), ADD REF2 VARCHAR(50), ADD REF3 VARCHAR(50), "
    "ADD REF1_FONE VARCHAR(15), ADD REF2_FONE VARCHAR(15), ADD REF3_FONE VARCHAR(15), "
    "ADD REF1_CLIDESDE DATE, ADD REF2_CLIDESDE DATE, ADD REF3_CLIDESDE DATE, "
    "ADD REF1_ULTCOMPRA DATE, ADD REF2_ULTCOMPRA DATE, ADD REF3_ULTCOMPRA DATE";

// ID is the only required column and the primary key. The credit value keeps six decimals, and the
// time is stored as 8-character text rather than a TIME.
const char* const kCreateTroca =
    "CREATE TABLE TROCA (\n"
    "    ID             INTEGER NOT NULL,\n"
    "    ID_VENDA       INTEGER,\n"
    "    TIPO_VENDA     VARCHAR(30) COLLATE NONE,\n"
    "    ID_CLIENTE     INTEGER,\n"
    "    ID_USUARIO     INTEGER,\n"
    "    DT_TROCA       DATE,\n"
    "    HORA           VARCHAR(8) COLLATE NONE,\n"
    "    VALOR_CREDITO  DECIMAL(18,6),\n"
    "    STATUS         VARCHAR(30) COLLATE NONE,\n"
    "    OBS            VARCHAR(300) COLLATE NONE,\n"
    "    TERMINAL       VARCHAR(30),\n"
    "    PRIMARY KEY (ID)\n"
    ")";

// Item rows tied to TROCA through ID_TROCA and to the original sale line through ID_VENDA, ID_ITEM
// and NROVENDA. Unlike TROCA, every link column here is NOT NULL. The three quantity and value
// columns default to 0.
const char* const kCreateTrocaItens =
    "CREATE TABLE TROCA_ITENS (\n"
    "    ID              INTEGER NOT NULL,\n"
    "    ID_TROCA        INTEGER NOT NULL,\n"
    "    ID_PRODUTO      INTEGER NOT NULL,\n"
    "    ID_VENDEDOR     INTEGER NOT NULL,\n"
    "    ID_VENDA        INTEGER NOT NULL,\n"
    "    ID_ITEM         INTEGER NOT NULL,\n"
    "    TIPO_VENDA      VARCHAR(30) COLLATE NONE,\n"
    "    HR_VENDA        VARCHAR(8) COLLATE NONE,\n"
    "    DT_VENDA        DATE,\n"
    "    NROVENDA        INTEGER NOT NULL,\n"
    "    QUANTIDADE      DECIMAL(18,6) DEFAULT 0,\n"
    "    QTDE_ORIGINAL   DECIMAL(18,6) DEFAULT 0,\n"
    "    VALOR_UNITARIO  DECIMAL(18,6) DEFAULT 0,\n"
    "    PRIMARY KEY (ID)\n"
    ")";

// Per-customer rows with an optional link to TROCA. VALOR and SALDO keep two decimals while
// TROCA.VALOR_CREDITO keeps six. HR_LANC is a TIME here but VARCHAR(8) text in TROCA.
const char* const kCreateClientesCredito =
    "CREATE TABLE CLIENTES_CREDITO (\n"
    "    ID          INTEGER NOT NULL,\n"
    "    ID_CLIENTE  INTEGER,\n"
    "    ID_TROCA    INTEGER,\n"
    "    DC          CHAR(1) COLLATE NONE,\n"
    "    HISTORICO   VARCHAR(600) COLLATE NONE,\n"
    "    VALOR       NUMERIC(18,2),\n"
    "    SALDO       NUMERIC(18,2),\n"
    "    DT_LANC     DATE,\n"
    "    HR_LANC     TIME,\n"
    "    CONSTRAINT PK_CLIENTES_CREDITO PRIMARY KEY (ID)\n"
    ")";

// Rows refer to CLIENTES only through ID_CLIENTE; no constraint ties them.
const char* const kCreateClientesDependentes =
    "CREATE TABLE CLIENTES_DEPENDENTES (\n"
    "    ID               INTEGER NOT NULL,\n"
    "    ID_CLIENTE       INTEGER,\n"
    "    NOME             VARCHAR(100) COLLATE NONE,\n"
    "    GRAU_PARENTESCO  VARCHAR(30) COLLATE NONE,\n"
    "    DT_CADASTRO      DATE,\n"
    "    DT_NASC          DATE,\n"
    "    CONSTRAINT PK_CLIENTES_DEPENDENTES PRIMARY KEY (ID)\n"
    ")";

// One row per UF and CODIGO. It has a three-character column for each ICMS CST from 00 to 90,
// eleven in all, and a DT_INI to DT_FIN validity range.
const char* const kCreateBeneficioFiscal =
    "CREATE TABLE BENEFICIO_FISCAL (\n"
    "    ID         INTEGER NOT NULL,\n"
    "    UF         CHAR(2) COLLATE NONE,\n"
    "    CODIGO     VARCHAR(30) COLLATE NONE,\n"
    "    CST00      CHAR(3) COLLATE NONE,\n"
    "    CST10      CHAR(3) COLLATE NONE,\n"
    "    CST20      CHAR(3) COLLATE NONE,\n"
    "    CST30      CHAR(3) COLLATE NONE,\n"
    "    CST40      CHAR(3) COLLATE NONE,\n"
    "    CST41      CHAR(3) COLLATE NONE,\n"
    "    CST50      CHAR(3) COLLATE NONE,\n"
    "    CST51      CHAR(3) COLLATE NONE,\n"
    "    CST60      CHAR(3) COLLATE NONE,\n"
    "    CST70      CHAR(3) COLLATE NONE,\n"
    "    CST90      CHAR(3) COLLATE NONE,\n"
    "    DT_INI     DATE,\n"
    "    DT_FIN     DATE,\n"
    "    DESCRICAO  VARCHAR(600) COLLATE NONE,\n"
    "    OBS        VARCHAR(600) COLLATE NONE,\n"
    "    CONSTRAINT PK_BENEFICIO_FISCAL PRIMARY KEY (ID)\n"
    ")";

// Maps an 8-character NCM and a CST to a CODIGO. Unlike BENEFICIO_FISCAL, it has no UF column.
const char* const kCreateBeneficioFiscalNcm =
    "CREATE TABLE BENEFICIO_FISCAL_NCM (\n"
    "    ID      INTEGER NOT NULL,\n"
    "    NCM     CHAR(8) COLLATE NONE,\n"
    "    CST     CHAR(3) COLLATE NONE,\n"
    "    CODIGO  VARCHAR(30) COLLATE NONE,\n"
    "    CONSTRAINT PK_BENEFICIO_FISCAL_NCM PRIMARY KEY (ID)\n"
    ")";

// A clause list with no table name. Callers prepend "ALTER TABLE DAV " or "ALTER TABLE NFCE ",
// trailing space included, so both tables get the same two integer and two two-decimal columns.
const char* const kTrocaCredito =
    "ADD ID_TROCA INTEGER, ADD ID_CLIENTE_CREDITO INTEGER, ADD VALOR_TROCA NUMERIC(18,2), "
    "ADD VALOR_CREDITO NUMERIC(18,2)";

}  // namespace

// Runs build 9122's statements in a fixed order, mostly one guarded call per statement, so a
// refused statement does not stop the next. The Conexao.ini write comes last and is unguarded.
void CriaEstruturaTabelas9122(StepContext& ctx) {
    // Both payment-form tables receive the same pair of rows; block gets them together.
    ctx.run.block(formasPagamentoCreditoTroca(
        "NFCE_FORMAS_PAGAMENTO", "1 Release 9122 INSERT INTO NFCE_FORMAS_PAGAMENTO ..."));
    ctx.run.block(formasPagamentoCreditoTroca(
        "DAV_FORMAS_PAGAMENTO", "2 Release 9122 INSERT INTO DAV_FORMAS_PAGAMENTO ..."));
    ctx.run.guarded("ALTER TABLE PRODUTOS ADD ALINHADO_GTIN CHAR(1)",
                    "3 Release 9122 ALTER TABLE PRODUTOS ADD ALINHADO_GTIN CHAR(1) ...");
    ctx.run.guarded("ALTER TABLE CONTAS_RECEBER ADD  ID_CONTA_BANCARIA INTEGER",
                    "4 Release 9122 ALTER TABLE CONTAS_RECEBER ADD  ID_CONTA_BANCARIA INTEGER ...");
    ctx.run.guarded("ALTER TABLE NFCE ADD  TIPO_OPERACAO  VARCHAR(    20)",
                    "5 Release 9122 ALTER TABLE NFCE ADD  TIPO_OPERACAO  VARCHAR(    20) ...");
    // Uses guardedReportingFailure instead of guarded. A refusal here opens a box with 'Erro
    // atualizando Tab Clientes!' plus the database's message, and then the update below still
    // runs.
    guardedReportingFailure(
        ctx.run, kClientesConjugeReferencias,
        "6 Release 9122 ALTER TABLE CLIENTES ADD CREDITO_SALDO  NUMERIC( 18, 2) ...",
        "Erro atualizando Tab Clientes!");
    // Depends on the columns added just above. VALOR_SALARIAL is zeroed only on rows whose
    // CREDITO_SALDO is still null, so a row that already has a saldo keeps its VALOR_SALARIAL as
    // it was.
    ctx.run.guarded(
        "update CLIENTES set CREDITO_SALDO = 0, VALOR_SALARIAL = 0 where CREDITO_SALDO is null",
        "7 Release 9122 update CLIENTES set CREDITO_SALDO = 0 where CREDITO_SALDO is null ...");
    ctx.run.guarded(
        "ALTER TABLE PARAMETROS ADD CLI_PERMITE_DUPL_CNPJ CHAR(3), "
        "ADD CLI_PERMITE_DUPL_RAZ CHAR(3), ADD CLI_PERMITE_DUPL_FANT CHAR(3)",
        "8 Release 9122 ALTER TABLE CLIENTES ADD CREDITO_SALDO  NUMERIC( 18, 2) ...");
    // Has no WHERE, so every PARAMETROS row gets 'NAO' in all three flags. It depends on the ALTER
    // just before having added them.
    ctx.run.guarded(
        "update PARAMETROS set CLI_PERMITE_DUPL_CNPJ = 'NAO', "
        "CLI_PERMITE_DUPL_RAZ = 'NAO', CLI_PERMITE_DUPL_FANT = 'NAO'",
        "9 Release 9122 update PARAMETROS set CLI_PERMITE_DUPL_CNPJ ...");
    // TROCA and TROCA_ITENS are both created before the cascade trigger below, whose body deletes
    // from TROCA_ITENS.
    createKeyedTable(ctx.run, {"TROCA", kCreateTroca, "10 Release 9122 CREATE TABLE TROCA ...",
                               "11 Release 9122 CREATE GENERATOR TROCA_GEN; ...",
                               "12 Release 9122 CREATE TRIGGER TROCA_ID FOR TROCA ..."});
    createKeyedTable(
        ctx.run, {"TROCA_ITENS", kCreateTrocaItens, "13 Release 9122 CREATE TABLE TROCA_ITENS ...",
                  "14 Release 9122 CREATE GENERATOR TROCA_ITENS_GEN; ...",
                  "15 Release 9122 CREATE TRIGGER TROCA_ID FOR TROCA ..."});
    createKeyedTable(
        ctx.run, {"CLIENTES_CREDITO", kCreateClientesCredito,
                  "16 Release 9122 CREATE TABLE CLIENTES_CREDITO ...",
                  "17 Release 9122 CREATE GENERATOR CLIENTES_CREDITO_GEN; ...",
                  "18 Release 9122 CREATE TRIGGER CLIENTES_CREDITO_ID FOR CLIENTES_CREDITO ..."});
    // Deleting TROCA row 7 first deletes every TROCA_ITENS row whose ID_TROCA is 7.
    ctx.run.guarded(
        cascadeDeleteTrigger("TROCA_DELETE", "TROCA", "TROCA_ITENS", "ID_TROCA"),
        "19 Release 9122 CREATE TRIGGER TROCA_DELETE FOR TROCA ACTIVE BEFORE DELETE ...");
    // The literal's trailing space separates the table name from kTrocaCredito's first ADD.
    ctx.run.guarded(std::string("ALTER TABLE DAV ") + kTrocaCredito,
                    "20 Release 9122 ALTER TABLE DAV ADD ID_TROCA INTEGER ...");
    ctx.run.guarded(std::string("ALTER TABLE NFCE ") + kTrocaCredito,
                    "21 Release 9122 ALTER TABLE DAV ADD ID_TROCA INTEGER ...");
    ctx.run.guarded("ALTER TABLE NFE ADD NFE_CNF INTEGER",
                    "22 Release 9122 ALTER TABLE NFE ADD NFE_CNF INTEGER ...");
    ctx.run.guarded("ALTER TABLE PARAMETROS ADD FORCA_REJ938_DFE CHAR(   3)",
                    "22 Release 9122 ALTER TABLE PARAMETROS ADD FORCA_REJ938_DFE CHAR(   3) ...");
    // Runs after every database statement of the build. A Conexao.ini that cannot be written
    // therefore ends the step only once the schema changes are already made.
    writeGeralSettings(ctx.Destino, kPadroesImpressao);
}

void CriaEstruturaTabelas9122b(StepContext& ctx) {
    // Build 9122b: two independent column additions, each under its own guard.
    ctx.run.guarded("ALTER TABLE NFCE ADD NFCE_CNF INTEGER",
                    "b1 Release 9122b ALTER TABLE NFCE ADD NFCE_CNF INTEGER ...");
    ctx.run.guarded(
        "ALTER TABLE NFCE_CONFIGURACAO ADD VENDE_NAGATIVO_NFE CHAR( 1)",
        "b2 Release 9122b ALTER TABLE NFCE_CONFIGURACAO ADD VENDE_NAGATIVO_NFE CHAR( 1) ...");
}

// Creates the dependants table and the two benefit tables, loads the benefit codes, then adds
// configuration flags and per-item ICMS exemption columns for NFCe and NFe.
void CriaEstruturaTabelas9123(StepContext& ctx) {
    createKeyedTable(
        ctx.run, {"CLIENTES_DEPENDENTES", kCreateClientesDependentes,
                  "1 Release 9123 CREATE TABLE CLIENTES_DEPENDENTES ...",
                  "2 Release 9123 CREATE GENERATOR CLIENTES_DEPENDENTES_GEN ...",
                  "3 Release 9123 CREATE TRIGGER CLIENTES_DEPENDENTES_ID FOR CLIENTES_DEPENDENTES "
                  "ACTIVE BEFORE INSERT POSITION ..."});
    // The same statement as 9122b's first one. Where 9122b already ran, the column exists and the
    // database refuses it under this guard.
    ctx.run.guarded("ALTER TABLE NFCE ADD NFCE_CNF INTEGER",
                    "4 Release 9123 ALTER TABLE NFCE ADD NFCE_CNF INTEGER ...");
    createKeyedTable(
        ctx.run, {"BENEFICIO_FISCAL", kCreateBeneficioFiscal,
                  "5 Release 9123 CREATE TABLE CLIENTES_DEPENDENTES ...",
                  "6 Release 9123 CREATE GENERATOR BENEFICIO_FISCAL_GEN; ...",
                  "7 Release 9123 CREATE TRIGGER BENEFICIO_FISCAL_ID FOR BENEFICIO_FISCAL ACTIVE "
                  "BEFORE INSERT POSITION 0 AS ..."});
    createKeyedTable(
        ctx.run, {"BENEFICIO_FISCAL_NCM", kCreateBeneficioFiscalNcm,
                  "8 Release 9123 CREATE TABLE BENEFICIO_FISCAL_NCM ...",
                  "9 Release 9123 CREATE GENERATOR BENEFICIO_FISCAL_NCM_GEN; ...",
                  "10 Release 9123 CREATE TRIGGER BENEFICIO_FISCAL_NCM_ID FOR BENEFICIO_FISCAL_NCM "
                  "ACTIVE BEFORE INSERT POSITION 0 AS ..."});
    // The log line follows the insert inside the same lambda, so it is written only if
    // InsertCodigosBeneficioFiscal returns without throwing. Both benefit tables are created
    // before this runs.
    ctx.run.guard([&] {
        ctx.reference.InsertCodigosBeneficioFiscal();
        ctx.run.log("11 Release 9123 Insert CodigosBeneficioFiscal.sql ...");
    });
    ctx.run.guarded(
        "ALTER TABLE NFCE_CONFIGURACAO ADD UTILIZA_BENEF_FISCAL CHAR(1), "
        "ADD UTILIZA_ICMS_DESONERADO CHAR(1)",
        "12 Release 9123 ALTER TABLE NFCE_CONFIGURACAO ADD UTILIZA_BENEF_FISCA ...");
    // NFCE_ITENS and NFE_ITENS get identical ICMS_DESONER_MOT and ICMS_DESONER columns, each in
    // its own guarded statement.
    ctx.run.guarded(
        "ALTER TABLE NFCE_ITENS ADD ICMS_DESONER_MOT VARCHAR(3), "
        "ADD ICMS_DESONER NUMERIC(18,2)",
        "13 Release 9123 ALTER TABLE NFCE_ITENS ADD ICMS_DESONER_MOT VARCHA ...");
    ctx.run.guarded(
        "ALTER TABLE NFE_ITENS ADD ICMS_DESONER_MOT VARCHAR(3), "
        "ADD ICMS_DESONER NUMERIC(18,2)",
        "14 Release 9123 ALTER TABLE NFE_ITENS ADD ICMS_DESONER_MOT VARCHAR ...");
}

}  // namespace quor::release
