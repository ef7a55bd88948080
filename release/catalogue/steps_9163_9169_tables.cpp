/*
 * Holds the CREATE TABLE texts for PIX settings, PIX movements, tokens, payment tracking,
 * deliveries and web control, either as constant strings or as functions that build the text when
 * called. The fixed tables are plain literals. PAYMENTS and DASHBOARD are both assembled from one
 * shared column block. credenciais fills a single table name into both the CREATE line and the key
 * constraint name. Nothing here touches a database; the texts are only returned.
 */
#include "catalogue/steps_9163_9169_tables.h"

namespace quor::release::tabelas9163 {

// Every column except ID may be null. The credential and token columns are wide text, up to 1200
// characters for TOKEN_AUTH, and TIMEOUT is a plain integer.
const char* const kPix =
    "CREATE TABLE PIX (\n"
    "    ID                         INTEGER NOT NULL,\n"
    "    PSP                        VARCHAR(30) COLLATE NONE,\n"
    "    PSP_INDICE                 INTEGER,\n"
    "    CHAVE_PIX                  VARCHAR(150) COLLATE NONE,\n"
    "    TIPO_CHAVE                 VARCHAR(30) COLLATE NONE,\n"
    "    TOKEN_AUTH                 VARCHAR(1200) COLLATE NONE,\n"
    "    TOKEN_CSC                  VARCHAR(600) COLLATE NONE,\n"
    "    KEYCLIENT_ID               VARCHAR(300) COLLATE NONE,\n"
    "    KEYCLIENT_SECRET           VARCHAR(600) COLLATE NONE,\n"
    "    AMBIENTE                   VARCHAR(30) COLLATE NONE,\n"
    "    TIMEOUT                    INTEGER,\n"
    "    DEVELOPER_APPLICATION_KEY  VARCHAR(600) COLLATE NONE,\n"
    "    CONSTRAINT PK_PIX PRIMARY KEY (ID)\n"
    ")";

// VALOR keeps two decimals. ID_VENDA and TIPO_VENDA are plain columns with no foreign key or
// uniqueness declared, so the database checks neither.
const char* const kPixMovimento =
    "CREATE TABLE PIX_MOVIMENTO (\n"
    "    ID            INTEGER NOT NULL,\n"
    "    TIPO_VENDA    VARCHAR(30) COLLATE NONE,\n"
    "    ID_VENDA      INTEGER,\n"
    "    TXID          VARCHAR(150) COLLATE NONE,\n"
    "    VALOR         NUMERIC(18,2),\n"
    "    STATUS        VARCHAR(20) COLLATE NONE,\n"
    "    DATA_EMISSAO  TIMESTAMP,\n"
    "    CONSTRAINT PK_PIX_MOVIMENTO PRIMARY KEY (ID)\n"
    ")";

// TOKEN_AUTH here allows 2000 characters, against 1200 for the column of the same name in PIX.
const char* const kToken =
    "CREATE TABLE TOKEN (\n"
    "    ID          INTEGER NOT NULL,\n"
    "    TOKEN_CSC   VARCHAR(600) COLLATE NONE,\n"
    "    TOKEN_AUTH  VARCHAR(2000) COLLATE NONE,\n"
    "    CONSTRAINT PK_TOKEN PRIMARY KEY (ID)\n"
    ")";

// Repeats the TXID, VALOR, STATUS and DATA_EMISSAO columns of PIX_MOVIMENTO with the same types,
// and adds HASH_COBRANCA.
const char* const kTokenCobranca =
    "CREATE TABLE TOKEN_COBRANCA (\n"
    "    ID             INTEGER NOT NULL,\n"
    "    TXID           VARCHAR(150) COLLATE NONE,\n"
    "    VALOR          NUMERIC(18,2),\n"
    "    STATUS         VARCHAR(20) COLLATE NONE,\n"
    "    DATA_EMISSAO   TIMESTAMP,\n"
    "    HASH_COBRANCA  VARCHAR(600) COLLATE NONE,\n"
    "    CONSTRAINT PK_TOKEN_COBRANCA PRIMARY KEY (ID)\n"
    ")";

namespace {

// The columns PAYMENTS and DASHBOARD share, after the sale's columns.
const char* const kColunasPagamento =
    "    INTEGRACAO    VARCHAR(30) COLLATE NONE,\n"
    "    STATUS        VARCHAR(14) COLLATE NONE,\n"
    "    TXID          VARCHAR(400) COLLATE NONE,\n"
    "    TYPE_ACTION   VARCHAR(30) COLLATE NONE,\n"
    "    AMOUNT        NUMERIC(15,2),\n"
    "    CNPJ          VARCHAR(14) COLLATE NONE,\n"
    "    FANTASIA      VARCHAR(100) COLLATE NONE,\n"
    "    RAZAO_SOCIAL  VARCHAR(250) COLLATE NONE,\n"
    "    OBSERVACOES   VARCHAR(600) COLLATE NONE,\n"
    "    UPDATED_AT    TIMESTAMP,\n"
    "    CREATED_AT    TIMESTAMP,\n";

}  // namespace

// The first literal is wrapped in std::string because a literal and a const char* cannot be joined
// with +. From there each + appends. kColunasPagamento ends with a comma and newline, so
// QR_CODE_COPIA_COLA follows it directly as the next column.
std::string payments() {
    return std::string(
               "CREATE TABLE PAYMENTS (\n"
               "    ID            INTEGER NOT NULL,\n"
               "    ID_VENDA      INTEGER,\n"
               "    TIPO_VENDA    VARCHAR(20) COLLATE NONE,\n") +
           kColunasPagamento +
           "    QR_CODE_COPIA_COLA  VARCHAR(1200) COLLATE NONE,\n"
           "    CONSTRAINT PK_PAYMENTS PRIMARY KEY (ID)\n"
           ")";
}

// Built the same way as payments(), but the constraint line follows the shared block directly; the
// block's trailing comma is what keeps the column list valid.
std::string dashboard() {
    return std::string(
               "CREATE TABLE DASHBOARD (\n"
               "    ID            INTEGER NOT NULL,\n") +
           kColunasPagamento +
           "    CONSTRAINT PK_DASHBOARD PRIMARY KEY (ID)\n"
           ")";
}

// tabela is pasted unquoted into both the table name and the constraint name, so it must be a
// plain identifier. For example, credenciais("PAYMENTS_CONFIG") gives CREATE TABLE PAYMENTS_CONFIG
// (...) ending in CONSTRAINT PK_PAYMENTS_CONFIG PRIMARY KEY (ID).
std::string credenciais(const std::string& tabela) {
    return "CREATE TABLE " + tabela +
           " (\n"
           "    ID          INTEGER NOT NULL,\n"
           "    CLIENT_ID   VARCHAR(200) COLLATE NONE,\n"
           "    API_KEY     VARCHAR(2000) COLLATE NONE,\n"
           "    TOKEN_AUTH  VARCHAR(1200) COLLATE NONE,\n"
           "    CONSTRAINT PK_" +
           tabela +
           " PRIMARY KEY (ID)\n"
           ")";
}

// When an insert leaves them out, new rows get SITUACAO 'PENDENTE' and VALOR_VENDA 0. Both dates
// are DATE, with no time part.
const char* const kEntrega =
    "CREATE TABLE ENTREGA (\n"
    "    ID           INTEGER NOT NULL,\n"
    "    ID_ORIGEM    INTEGER,\n"
    "    ID_CLIENTE   INTEGER,\n"
    "    DT_EMISSAO   DATE,\n"
    "    DT_VENDA     DATE,\n"
    "    HISTORICO    VARCHAR(150) COLLATE NONE,\n"
    "    TIPO_ORIGEM  VARCHAR(20) COLLATE NONE,\n"
    "    VALOR_VENDA  DECIMAL(18,6) DEFAULT 0,\n"
    "    SITUACAO     VARCHAR(30) DEFAULT 'PENDENTE' COLLATE NONE,\n"
    "    ID_OPERADOR  INTEGER,\n"
    "    OPERADOR     VARCHAR(40) COLLATE NONE,\n"
    "    OBSERVACOES  VARCHAR(600) COLLATE NONE,\n"
    "    CONSTRAINT PK_ENTREGA PRIMARY KEY (ID)\n"
    ")";

// The key constraint is unnamed here, unlike the tables above. ID_PRODUTO and ID_ENTREGA are NOT
// NULL but are not declared as foreign keys. The six quantity and value columns default to 0 with
// six decimals.
const char* const kEntregaItens =
    "CREATE TABLE ENTREGA_ITENS (\n"
    "    ID              INTEGER NOT NULL,\n"
    "    ITEM            INTEGER,\n"
    "    ID_PRODUTO      INTEGER NOT NULL,\n"
    "    ID_ENTREGA      INTEGER NOT NULL,\n"
    "    QUANTIDADE      DECIMAL(18,6) DEFAULT 0,\n"
    "    VALOR_UNITARIO  DECIMAL(18,6) DEFAULT 0,\n"
    "    TOTAL_ITEM      DECIMAL(18,6) DEFAULT 0,\n"
    "    ENTREGUE        DECIMAL(18,6) DEFAULT 0,\n"
    "    RETIRADA        DECIMAL(18,6) DEFAULT 0,\n"
    "    SALDO           DECIMAL(18,6) DEFAULT 0,\n"
    "    PRIMARY KEY (ID)\n"
    ")";

// Repeats the ENTREGUE and RETIRADA columns of ENTREGA_ITENS and adds three NOT NULL ids,
// including ID_ENTREGA_ITENS. No foreign keys are declared.
const char* const kEntregaParciais =
    "CREATE TABLE ENTREGA_PARCIAIS (\n"
    "    ID                INTEGER NOT NULL,\n"
    "    ID_PRODUTO        INTEGER NOT NULL,\n"
    "    ID_ENTREGA        INTEGER NOT NULL,\n"
    "    ID_ENTREGA_ITENS  INTEGER NOT NULL,\n"
    "    ENTREGUE          DECIMAL(18,6) DEFAULT 0,\n"
    "    RETIRADA          DECIMAL(18,6) DEFAULT 0,\n"
    "    CREATED_AT        TIMESTAMP,\n"
    "    ID_OPERADOR       INTEGER,\n"
    "    OPERADOR          VARCHAR(40) COLLATE NONE,\n"
    "    OBSERVACOES       VARCHAR(600) COLLATE NONE,\n"
    "    STATUS            VARCHAR(20) COLLATE NONE,\n"
    "    PRIMARY KEY (ID)\n"
    ")";

// DT_HR_OCORRENCIA is text of up to 20 characters, not a TIMESTAMP, so it is stored exactly as
// written. AUDITADO holds a single character.
const char* const kWebControl =
    "CREATE TABLE WEB_CONTROL (\n"
    "    ID                INTEGER NOT NULL,\n"
    "    ID_TABELA         INTEGER,\n"
    "    TIPO_DOCUMENTO    VARCHAR(15) COLLATE NONE,\n"
    "    SITUACAO          VARCHAR(20) COLLATE NONE,\n"
    "    AUDITADO          VARCHAR(1) COLLATE NONE,\n"
    "    DT_OCORRENCIA     DATE,\n"
    "    DT_HR_OCORRENCIA  VARCHAR(20) COLLATE NONE,\n"
    "    PRIMARY KEY (ID)\n"
    ")";

// One nullable INTEGER column for each of five document kinds, from NFCE to FORNECEDORES.
const char* const kWebPonteiros =
    "CREATE TABLE WEB_PONTEIROS (\n"
    "    ID            INTEGER NOT NULL,\n"
    "    NFCE          INTEGER,\n"
    "    NFE           INTEGER,\n"
    "    SAT           INTEGER,\n"
    "    MDFE          INTEGER,\n"
    "    FORNECEDORES  INTEGER,\n"
    "    PRIMARY KEY (ID)\n"
    ")";

}  // namespace quor::release::tabelas9163
