// Build 9151: the service invoice (NFS-e) module: its settings with their single row, the
// national list of service codes, the invoice and item tables, the CNAE activities, a
// service-list column on products and a municipal registration column on customers.
#include "catalogue/catalogue.h"
#include "catalogue/keyed_table.h"
#include "catalogue/lista_servicos_2003.h"

namespace quor::release {

namespace {

// The settings table is created by a plain guarded statement, not by createKeyedTable, so no
// generator or trigger is made for it. The PIS, COFINS, INSS, IR and CSLL rates default to 0,
// while the ISS rate has no default.
const char* const kCreateNfseConfiguracao =
    "CREATE TABLE NFSE_CONFIGURACAO (\n"
    "    ID                          INTEGER NOT NULL,\n"
    "    ISS_NFSE_INICIAL            INTEGER,\n"
    "    ISS_RPS_INICIAL             INTEGER,\n"
    "    ISS_NUMERO_SERIE            VARCHAR(50) COLLATE NONE,\n"
    "    MENSAGEM_PADRAO             VARCHAR(800) COLLATE NONE,\n"
    "    ISS_TAXA_ISS                NUMERIC(18,2),\n"
    "    ISS_TAXA_PIS                NUMERIC(18,2) DEFAULT 0,\n"
    "    ISS_TAXA_COFINS             NUMERIC(18,2) DEFAULT 0,\n"
    "    ISS_TAXA_INSS               NUMERIC(18,2) DEFAULT 0,\n"
    "    ISS_TAXA_IR                 NUMERIC(18,2) DEFAULT 0,\n"
    "    ISS_TAXA_CSLL               NUMERIC(18,2) DEFAULT 0,\n"
    "    REGIME_ESPECIAL_TRIBUTACAO  INTEGER,\n"
    "    INCENTIVADOR_CULTURAL       CHAR(3) COLLATE NONE,\n"
    "    PRIMARY KEY (ID)\n"
    ")";

// Writes the single settings row with an explicit ID 1. The ISS rate is 2, and the other five
// rates are written as 0, which matches their column defaults. 'Nao' exactly fills the CHAR(3)
// INCENTIVADOR_CULTURAL.
const char* const kInsertNfseConfiguracao =
    "INSERT INTO NFSE_CONFIGURACAO (ID, ISS_NFSE_INICIAL, ISS_RPS_INICIAL, ISS_NUMERO_SERIE, "
    "MENSAGEM_PADRAO, ISS_TAXA_ISS, ISS_TAXA_PIS, ISS_TAXA_COFINS, ISS_TAXA_INSS, ISS_TAXA_IR, "
    "ISS_TAXA_CSLL, REGIME_ESPECIAL_TRIBUTACAO, INCENTIVADOR_CULTURAL) VALUES (1, 0, 0, 'E', "
    "NULL, 2, 0, 0, 0, 0, 0, 6, 'Nao');";

// The service-code list: it is filled by linhasTabelaCodigos with explicit IDs. CODIGO_SERVICO
// takes at most 10 characters.
const char* const kCreateNfseTabelaCodigos =
    "CREATE TABLE NFSE_TABELA_CODIGOS (\n"
    "    ID                 INTEGER NOT NULL,\n"
    "    CODIGO_SERVICO     VARCHAR(10) COLLATE NONE,\n"
    "    DESCRICAO_SERVICO  VARCHAR(800) COLLATE NONE,\n"
    "    PRIMARY KEY (ID)\n"
    ")";

// The invoice header. ID_MOVIMENTO is NOT NULL while ID_CLIENTE and ID_USUARIO may be null, so
// every invoice must name a movement. ISS_RETIDO defaults to 'Nao' and RESPONSAVEL_RETENCAO to
// 'Tomador'. The ISS amounts use NUMERIC(18,2), while most other amounts use six decimals. CNAE
// and ENVIO_EMAIL are the only text columns without COLLATE NONE.
const char* const kCreateNfse =
    "CREATE TABLE NFSE (\n"
    "    ID                           INTEGER NOT NULL,\n"
    "    ID_CLIENTE                   INTEGER,\n"
    "    ID_USUARIO                   INTEGER,\n"
    "    ID_MOVIMENTO                 INTEGER NOT NULL,\n"
    "    ISS_ID_NATUREZA_OPERACAO     VARCHAR(10) COLLATE NONE,\n"
    "    ISS_NATUREZA_OPERACAO        VARCHAR(200) COLLATE NONE,\n"
    "    ISS_RPS                      INTEGER,\n"
    "    ISS_NUMERO                   INTEGER,\n"
    "    ISS_SERIE                    VARCHAR(20) COLLATE NONE,\n"
    "    ISS_CODIGO_VERIFICACAO       VARCHAR(50) COLLATE NONE,\n"
    "    ISS_DATA_EMISSAO             DATE,\n"
    "    ISS_DATA_SAIDA               DATE,\n"
    "    ISS_CHAVE_ACESSO             VARCHAR(44) COLLATE NONE,\n"
    "    ISS_PROTOCOLO                VARCHAR(100) COLLATE NONE,\n"
    "    ISS_AMBIENTE                 INTEGER,\n"
    "    ISS_ENVIO                    VARCHAR(20) COLLATE NONE,\n"
    "    ISS_DH_AUTORIZACAO           VARCHAR(30) COLLATE NONE,\n"
    "    ISS_STATUS                   VARCHAR(30) COLLATE NONE,\n"
    "    HORA_VENDA                   VARCHAR(8) COLLATE NONE,\n"
    "    DESCONTO                     DECIMAL(18,6),\n"
    "    STATUS_VENDA                 CHAR(1) COLLATE NONE,\n"
    "    VALOR_FINAL                  DECIMAL(18,6),\n"
    "    TOTAL_PRODUTOS               DECIMAL(18,6),\n"
    "    CUPOM_CANCELADO              CHAR(1) COLLATE NONE,\n"
    "    OBS                          VARCHAR(800) COLLATE NONE,\n"
    "    DATA_CANCELAMENTO            DATE,\n"
    "    TIPO_OPERACAO                VARCHAR(20) COLLATE NONE,\n"
    "    VALOR_ISS                    NUMERIC(18,2),\n"
    "    VALOR_PIS                    DECIMAL(18,6) DEFAULT 0,\n"
    "    VALOR_COFINS                 NUMERIC(18,6),\n"
    "    ISS_RETIDO                   CHAR(3) DEFAULT 'Nao' COLLATE NONE,\n"
    "    VALOR_INSS                   DECIMAL(18,6) DEFAULT 0,\n"
    "    VALOR_CSLL                   DECIMAL(18,6) DEFAULT 0,\n"
    "    VALOR_IR                     NUMERIC(18,6),\n"
    "    BASE_ISS                     NUMERIC(18,2),\n"
    "    VALOR_DEDUCOES_BC            NUMERIC(18,2),\n"
    "    VALOR_ISS_RETIDO             NUMERIC(18,2),\n"
    "    OUTRAS_RETENCOES             NUMERIC(18,6),\n"
    "    RESPONSAVEL_RETENCAO         VARCHAR(20) DEFAULT 'Tomador' COLLATE NONE,\n"
    "    CODIGO_TRIBUTACAO_MUNICIPIO  VARCHAR(15) COLLATE NONE,\n"
    "    ITEM_LISTA_SERVICO           INTEGER,\n"
    "    TAXA_ISS                     NUMERIC(18,2),\n"
    "    TAXA_PIS                     NUMERIC(18,2),\n"
    "    TAXA_COFINS                  NUMERIC(18,2),\n"
    "    TAXA_INSS                    NUMERIC(18,2),\n"
    "    TAXA_CSLL                    NUMERIC(18,2),\n"
    "    TAXA_IR                      NUMERIC(18,2),\n"
    "    EXIGIBILIDADE_ISS            INTEGER,\n"
    "    INCENTIVADOR_CULTURAL        CHAR(3) COLLATE NONE,\n"
    "    REGIME_ESPECIAL_TRIBUTACAO   INTEGER,\n"
    "    CNAE                         VARCHAR(20),\n"
    "    ENVIO_EMAIL                  VARCHAR(3),\n"
    "    PRIMARY KEY (ID)\n"
    ")";

// The invoice items. ID_NFSE and ID_PRODUTO are both NOT NULL. Most amounts default to 0, but
// VALOR_IR has no default and reads null unless it is set. ITEM_LISTA_SERVICO is CHAR(15) here,
// whereas it is INTEGER in NFSE and in PRODUTOS.
const char* const kCreateNfseItens =
    "CREATE TABLE NFSE_ITENS (\n"
    "    ID                     INTEGER NOT NULL,\n"
    "    ID_PRODUTO             INTEGER NOT NULL,\n"
    "    ID_NFSE                INTEGER NOT NULL,\n"
    "    ITEM                   INTEGER,\n"
    "    QUANTIDADE             DECIMAL(18,6) DEFAULT 0,\n"
    "    VALOR_UNITARIO         DECIMAL(18,6) DEFAULT 0,\n"
    "    VALOR_CUSTO            NUMERIC(18,6) DEFAULT 0,\n"
    "    VALOR_TOTAL            DECIMAL(18,6) DEFAULT 0,\n"
    "    TOTAL_ITEM             DECIMAL(18,6) DEFAULT 0,\n"
    "    VALOR_PIS              DECIMAL(18,6) DEFAULT 0,\n"
    "    VALOR_INSS             DECIMAL(18,6) DEFAULT 0,\n"
    "    VALOR_IR               DECIMAL(18,6),\n"
    "    VALOR_CSLL             DECIMAL(18,6) DEFAULT 0,\n"
    "    TAXA_DESCONTO          DECIMAL(18,6) DEFAULT 0,\n"
    "    DESCONTO               DECIMAL(18,6) DEFAULT 0,\n"
    "    TAXA_ACRESCIMO         DECIMAL(18,6) DEFAULT 0,\n"
    "    ACRESCIMO              DECIMAL(18,6) DEFAULT 0,\n"
    "    TAXA_ISSQN             DECIMAL(18,6) DEFAULT 0,\n"
    "    CANCELADO              CHAR(1) COLLATE NONE,\n"
    "    ACRESCIMO_RATEIO       DECIMAL(18,6) DEFAULT 0,\n"
    "    DESCONTO_RATEIO        DECIMAL(18,6) DEFAULT 0,\n"
    "    VALOR_ISS              NUMERIC(18,2) DEFAULT 0,\n"
    "    BASE_ISS               NUMERIC(18,2) DEFAULT 0,\n"
    "    COD_LCSERV             VARCHAR(15) COLLATE NONE,\n"
    "    ITEM_LISTA_SERVICO     CHAR(15) COLLATE NONE,\n"
    "    OUTRAS_RETENCOES       NUMERIC(18,2) DEFAULT 0,\n"
    "    VALOR_ISS_RETIDO       NUMERIC(18,2) DEFAULT 0,\n"
    "    DISCRIMINACAO_SERVICO  VARCHAR(2000) COLLATE NONE,\n"
    "    PRIMARY KEY (ID)\n"
    ")";

// The CNAE activity table: this step creates it and writes no rows into it.
const char* const kCreateNfseCnae =
    "CREATE TABLE NFSE_CNAE (\n"
    "    ID                   INTEGER NOT NULL,\n"
    "    CNAE                 VARCHAR(20) COLLATE NONE,\n"
    "    DESCRICAO_ATIVIDADE  VARCHAR(400) COLLATE NONE,\n"
    "    PRIMARY KEY (ID)\n"
    ")";

// A text as an SQL string literal.
std::string literal(const std::string& texto) {
    // Builds an SQL literal by copying the text between single quotes and doubling each quote
    // inside it. The text O'X becomes 'O''X', and an empty text becomes ''. It takes a
    // std::string, so unlike the 9114 rows there is no NULL case.
    std::string out = "'";
    for (char c : texto) {
        // The extra quote goes just before the original one, so each doubled pair stays inside the
        // literal.
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

// The code rows with explicit IDs from 2, on one query; the line after the last. The generator
// is left as it was created.
std::vector<Logged> linhasTabelaCodigos() {
    // Builds one Logged per service code, in the order codigosServico returns them; the statements
    // carry no ';'. Each entry's line text starts empty, so only the last entry gets a log line.
    // This requires at least one code.
    std::vector<Logged> inserts;
    // IDs start at 2 and rise by one per code, so the third code gets ID 4.
    int id = 2;
    for (const auto& item : codigosServico(listaServicos2003()))
        inserts.push_back(
            {"INSERT INTO NFSE_TABELA_CODIGOS (ID, CODIGO_SERVICO, DESCRICAO_SERVICO) "
             "VALUES (" +
                 std::to_string(id++) + ", " + literal(item.codigo) + ", " +
                 literal(item.descricao) + ")",
             ""});
    // Only the last insert carries label 8/. The earlier rows log nothing of their own.
    inserts.back().line = "8/  Release 9151 INSERT INTO NFSE_TABELA_CODIGOS ...";
    return inserts;
}

}  // namespace

// Runs statements 1/ to 17/ in order, each passed with its log label. The code rows of 8/ run
// right after 5/–7/ create their table and before NFSE is created. Each createKeyedTable call
// receives the table name, its CREATE text and three labels, which name the table, the generator
// and the trigger in that order.
void CriaEstruturaTabelas9151(StepContext& ctx) {
    auto& run = ctx.run;
    // INTEGER matches the ITEM_LISTA_SERVICO column of NFSE.
    run.guarded("ALTER TABLE PRODUTOS ADD ITEM_LISTA_SERVICO  INTEGER",
                "1/ Release 9151 ALTER TABLE PRODUTOS ADD ITEM_LISTA_SERVICO  INTEGER ...");
    // The label repeats the statement text, including the blanks inside VARCHAR(    50).
    run.guarded("ALTER TABLE CLIENTES ADD IM VARCHAR(    50)",
                "2/ Release 9151 ALTER TABLE CLIENTES ADD IM VARCHAR(    50) ...");
    run.guarded(kCreateNfseConfiguracao, "3/  Release 9151 CREATE TABLE NFSE_CONFIGURACAO ...");
    // This runs after 3/, so the single settings row is written only into a table that already
    // exists.
    run.guarded(kInsertNfseConfiguracao, "4/  Release 9151 INSERT INTO NFSE_CONFIGURACAO ...");
    createKeyedTable(run, {"NFSE_TABELA_CODIGOS", kCreateNfseTabelaCodigos,
                           "5/  Release 9151 CREATE TABLE NFSE_TABELA_CODIGOS ...",
                           "6/  Release 9151 CREATE GENERATOR NFSE_TABELA_CODIGOS_GEN ...",
                           "7/  Release 9151 CREATE TRIGGER NFSE_TABELA_CODIGOS_ID FOR "
                           "NFSE_TABELA_CODIGOS ACTIVE BEFORE INSERT POSITION 0 AS ..."});
    // All the code rows are passed in one block call, with label 8/ on the last of them.
    run.block(linhasTabelaCodigos());
    // Line 11/ names the code table's trigger; it has always read so.
    createKeyedTable(run, {"NFSE", kCreateNfse, "9/  Release 9151 CREATE TABLE NFSE ...",
                           "10/  Release 9151 CREATE GENERATOR NFSE_GEN; ...",
                           "11/  Release 9151 CREATE TRIGGER NFSE_TABELA_CODIGOS_ID FOR "
                           "NFSE_TABELA_CODIGOS ACTIVE BEFORE INSERT POSITION 0 AS ..."});
    // The item table is created after NFSE, in the same form: a CREATE followed by labels for the
    // generator and the trigger.
    createKeyedTable(
        run, {"NFSE_ITENS", kCreateNfseItens, "12/  Release 9151 CREATE TABLE NFSE_ITENS ...",
              "13/  Release 9151 CREATE GENERATOR NFSE_ITENS_GEN ...",
              "14/  Release 9151 CREATE TRIGGER NFSE_ITENS_ID FOR NFSE_ITENS ACTIVE "
              "BEFORE INSERT POSITION 0 AS ..."});
    // The last step of build 9151; the CNAE table is left empty.
    createKeyedTable(run,
                     {"NFSE_CNAE", kCreateNfseCnae, "15/  Release 9151 CREATE TABLE NFSE_CNAE ...",
                      "16/  Release 9151 CREATE GENERATOR NFSE_CNAE_GEN; ...",
                      "17/  Release 9151 CREATE TRIGGER NFSE_CNAE_ID FOR NFSE_CNAE ACTIVE BEFORE "
                      "INSERT POSITION 0 AS ..."});
}

}  // namespace quor::release
