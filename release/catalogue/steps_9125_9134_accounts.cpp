// Builds 9132 to 9134: account groups of the chart of accounts with cost totals on sales
// documents and the NCM-SH reload, customer file attachments, the NFC-e summary register and
// address columns of NFC-e TEF networks.
#include "catalogue/catalogue.h"
#include "catalogue/keyed_table.h"
#include "catalogue/steps_9115_9123_support.h"
#include "reference_data/reference_data.h"

namespace quor::release {

namespace {

// Defines the schema steps for builds 9132 to 9134, each a function that takes a StepContext and
// sends its statements through ctx.run in a fixed order. New tables go through createKeyedTable
// with their DDL and three log lines, for the table, its generator and its trigger. Single
// statements go through guarded, each with its log line. Lists of Logged pairs go through block,
// where an empty text means no line for that statement. Columns and group rows are created before
// the updates that fill or point at them, and build 9132 ends by reloading the NCM-SH reference
// data through ctx.reference.
const char* const kCreatePlanoContasGrupos =
    "CREATE TABLE PLANO_CONTAS_GRUPOS (\n"
    "    ID               INTEGER NOT NULL,\n"
    "    DESCRICAO_GRUPO  VARCHAR(50) COLLATE NONE,\n"
    "    CONSTRAINT PK_PLANO_CONTAS_GRUPOS PRIMARY KEY (ID)\n"
    ")";

// DATAHORA is kept as text of up to 20 characters, not as a timestamp, so any date and time format
// is left to the code that writes the row.
const char* const kCreateClientesArquivos =
    "CREATE TABLE CLIENTES_ARQUIVOS (\n"
    "    ID            INTEGER NOT NULL,\n"
    "    ID_CLIENTE    INTEGER,\n"
    "    NOME_ARQUIVO  VARCHAR(100) COLLATE NONE,\n"
    "    COMENTARIO    VARCHAR(600) COLLATE NONE,\n"
    "    DATAHORA      VARCHAR(20) COLLATE NONE,\n"
    "    CONSTRAINT PK_CLIENTES_ARQUIVOS PRIMARY KEY (ID)\n"
    ")";

// ID_NFCE and CFOP are NOT NULL, so every row must name its NFC-e and a CFOP; ICMS holds six
// decimals and defaults to 0, while the money columns hold two.
const char* const kCreateNfceRc190 =
    "CREATE TABLE NFCE_RC190 (\n"
    "    ID            INTEGER NOT NULL,\n"
    "    ID_NFCE       INTEGER NOT NULL,\n"
    "    VLR_TOTAL     NUMERIC(18,2),\n"
    "    VLR_PRODUTOS  NUMERIC(18,2),\n"
    "    VLR_ICMS      NUMERIC(18,2),\n"
    "    VLR_BC        NUMERIC(18,2),\n"
    "    CST           CHAR(3) COLLATE NONE,\n"
    "    CFOP          INTEGER NOT NULL,\n"
    "    ICMS          DECIMAL(18,6) DEFAULT 0,\n"
    "    PRIMARY KEY (ID)\n"
    ")";

const std::vector<Logged> kGruposPlanoContas = {
    {"INSERT INTO PLANO_CONTAS_GRUPOS (ID, DESCRICAO_GRUPO) VALUES (1, 'IMPOSTOS SOBRE VENDAS');",
     ""},
    {"INSERT INTO PLANO_CONTAS_GRUPOS (ID, DESCRICAO_GRUPO) VALUES (2, 'IMPOSTOS SOBRE "
     "RESULTADOS');",
     ""},
    {"INSERT INTO PLANO_CONTAS_GRUPOS (ID, DESCRICAO_GRUPO) VALUES (3, 'DESPESAS SOBRE VENDAS');",
     ""},
    {"INSERT INTO PLANO_CONTAS_GRUPOS (ID, DESCRICAO_GRUPO) VALUES (4, 'DESPESAS COM PESSOAL');",
     ""},
    {"INSERT INTO PLANO_CONTAS_GRUPOS (ID, DESCRICAO_GRUPO) VALUES (5, 'DESPESAS FINANCEIRAS');",
     ""},
    {"INSERT INTO PLANO_CONTAS_GRUPOS (ID, DESCRICAO_GRUPO) VALUES (6, 'DESPESAS COM VEÍCULOS');",
     ""},
    {"INSERT INTO PLANO_CONTAS_GRUPOS (ID, DESCRICAO_GRUPO) VALUES (7, 'DESPESAS COM DIRETORIA');",
     ""},
    {"INSERT INTO PLANO_CONTAS_GRUPOS (ID, DESCRICAO_GRUPO) VALUES (8, 'DESPESAS DIVERSAS');",
     "13/15 Release 9132 INSERT INTO PLANO_CONTAS_GRUPOS ..."},
};

// Every postable debit account goes to group 8, then the named ones to their own group.
const std::vector<Logged> kContasNosGrupos = {
    {"UPDATE PLANO_CONTAS SET ID_GRUPO = 8 WHERE (DC = 'D') and (ARVORE = 'CONTA') ", ""},
    {"UPDATE PLANO_CONTAS SET ID_GRUPO = 1 WHERE DC = 'D' AND DESCRICAO = 'IMPOSTOS'; ", ""},
    {"UPDATE PLANO_CONTAS SET ID_GRUPO = 7 WHERE DC = 'D' AND DESCRICAO = 'PROLABORE'; ", ""},
    {"UPDATE PLANO_CONTAS SET ID_GRUPO = 6 WHERE DC = 'D' AND DESCRICAO = 'MANUTENÇÃO VEICULO'; ",
     ""},
    {"UPDATE PLANO_CONTAS SET ID_GRUPO = 5 WHERE DC = 'D' AND DESCRICAO = 'JUROS'; ", ""},
    {"UPDATE PLANO_CONTAS SET ID_GRUPO = 4 WHERE DC = 'D' AND DESCRICAO = 'INSS'; ", ""},
    {"UPDATE PLANO_CONTAS SET ID_GRUPO = 4 WHERE DC = 'D' AND DESCRICAO = 'FGTS'; ", ""},
    {"UPDATE PLANO_CONTAS SET ID_GRUPO = 4, DESCRICAO = 'FOLHA DE PAGAMENTO' WHERE DC = 'D' AND "
     "DESCRICAO = 'FUNIONARIOS'; ",
     ""},
    {"UPDATE PLANO_CONTAS SET ID_GRUPO = 6 WHERE DC = 'D' AND DESCRICAO = 'COMBUSTIVEL'; ", ""},
    {"UPDATE PLANO_CONTAS SET ID_GRUPO = 3 WHERE DC = 'D' AND DESCRICAO = 'COMISSOES'; ",
     "14/15 Release 9132 UPDATE PLANO_CONTAS ..."},
};

}  // namespace

// Each numbered line n/15 follows its statement. The group table and the ID_GRUPO column must
// exist before the two blocks that fill and assign groups, and the TOTAL_CUSTOS columns are added
// before the updates that zero them.
void CriaEstruturaTabelas9132(StepContext& ctx) {
    // Creates the table with its DDL and passes three lines, one each for the table, generator and
    // trigger steps, numbered 1/15 to 3/15.
    createKeyedTable(
        ctx.run, {"PLANO_CONTAS_GRUPOS", kCreatePlanoContasGrupos,
                  "1/15 Release 9132 CREATE TABLE PLANO_CONTAS_GRUPOS ...",
                  "2/15 Release 9132 CREATE GENERATOR PLANO_CONTAS_GRUPOS_GEN; ...",
                  "3/15 Release 9132 CREATE TRIGGER CENTRO_CUSTO_GRUPOS_ID FOR CENTRO_CUSTO_GRUPOS "
                  "ACTIVE BEFORE INSERT POSITION 0 AS ..."});
    // This column must exist before kContasNosGrupos runs, since every update there sets ID_GRUPO.
    ctx.run.guarded("ALTER TABLE PLANO_CONTAS ADD  ID_GRUPO  INTEGER",
                    "4/15 Release 9132 ALTER TABLE PLANO_CONTAS ADD  ID_GRUPO  INTEGER ...");
    // All four sales-document tables (DAV, NFE, NFCE, ORDEM_SERVICO) get the same TOTAL_CUSTOS
    // column, with two decimals and a default of 0.
    ctx.run.guarded(
        "ALTER TABLE DAV ADD  TOTAL_CUSTOS NUMERIC( 18, 2) DEFAULT 0",
        "5/15 Release 9132 ALTER TABLE DAV ADD  TOTAL_CUSTOS NUMERIC( 18, 2) DEFAULT 0 ...");
    ctx.run.guarded(
        "ALTER TABLE NFE ADD  TOTAL_CUSTOS NUMERIC( 18, 2) DEFAULT 0",
        "6/15 Release 9132 ALTER TABLE NFE ADD  TOTAL_CUSTOS NUMERIC( 18, 2) DEFAULT 0 ...");
    ctx.run.guarded(
        "ALTER TABLE NFCE ADD  TOTAL_CUSTOS NUMERIC( 18, 2) DEFAULT 0",
        "7/15 Release 9132 ALTER TABLE NFCE ADD  TOTAL_CUSTOS NUMERIC( 18, 2) DEFAULT 0 ...");
    ctx.run.guarded("ALTER TABLE ORDEM_SERVICO ADD  TOTAL_CUSTOS NUMERIC( 18, 2) DEFAULT 0",
                    "8/15 Release 9132 ALTER TABLE ORDEM_SERVICO ADD  TOTAL_CUSTOS NUMERIC( 18, 2) "
                    "DEFAULT 0 ...");
    // Explicitly writes 0 into rows that already exist, so old documents do not depend on how the
    // column default applies to them; the same applies to the next three updates.
    ctx.run.guarded("update DAV set TOTAL_CUSTOS = 0",
                    "9/15 Release 9132 update DAV set TOTAL_CUSTOS = 0 ...");
    ctx.run.guarded("update NFE set TOTAL_CUSTOS = 0",
                    "10/15 Release 9132 update NFE set TOTAL_CUSTOS = 0 ...");
    ctx.run.guarded("update NFCE set TOTAL_CUSTOS = 0",
                    "11/15 Release 9132 update NFCE set TOTAL_CUSTOS = 0 ...");
    ctx.run.guarded("update ORDEM_SERVICO set TOTAL_CUSTOS = 0",
                    "12/15 Release 9132 update ORDEM_SERVICO set TOTAL_CUSTOS = 0 ...");
    ctx.run.block(kGruposPlanoContas);
    // Order matters inside this block. First, every debit account with ARVORE = 'CONTA' goes to
    // group 8, and the named updates then override that. For example, a 'JUROS' account ends in
    // group 5. The FUNIONARIOS update also renames the account to FOLHA DE PAGAMENTO, so a second
    // run no longer matches it and that account stays in group 8.
    ctx.run.block(kContasNosGrupos);
    ctx.run.guarded(
        "ALTER TABLE NFE_ITENS ADD DESCRICAO_COMPLEMENTAR VARCHAR(   500)",
        "15/15 Release 9132 ALTER TABLE NFE_ITENS ADD DESCRICAO_COMPLEMENTAR VARCHAR(   "
        "500) ...");

    // Outside any guard: a missing NCM-SH script ends the step before its closing line.
    ctx.run.log("Atualiza nova NCM-SH ...");
    ctx.reference.InsertNCM_SH();
    // Written only when InsertNCM_SH returns normally.
    ctx.run.log("Atualizada nova tabela de NCM-SH...");
}

// The six numbered lines cover a new table, new inventory tax columns and a fine column on
// receivables that is zeroed for existing rows.
void CriaEstruturaTabelas9133(StepContext& ctx) {
    createKeyedTable(
        ctx.run,
        {"CLIENTES_ARQUIVOS", kCreateClientesArquivos,
         "1/6 Release 9133 CREATE TABLE CLIENTES_ARQUIVOS ...",
         "2/6 Release 9133 CREATE GENERATOR CLIENTES_ARQUIVOS_GEN; ...",
         "3/6 Release 9133 CREATE TRIGGER CLIENTES_ARQUIVOS_ID FOR CLIENTES_ARQUIVOS ACTIVE "
         "BEFORE INSERT POSITION 0 AS ..."});
    // One statement adds all three columns (CST, BC_ICMS and VLR_ICMS), so they share a single
    // guard and a single line.
    ctx.run.guarded(
        "ALTER TABLE INVENTARIO_ITENS ADD CST VARCHAR(3), ADD BC_ICMS NUMERIC(18,2), "
        "ADD VLR_ICMS NUMERIC(18,2)",
        "4/6 Release 9133 ALTER TABLE INVENTARIO_ITENS ADD CST VARCHA ...");
    ctx.run.guarded(
        "ALTER TABLE CONTAS_RECEBER ADD VLR_MULTA DOUBLE PRECISION DEFAULT 0",
        "5/6 Release 9133 ALTER TABLE CONTAS_RECEBER ADD VLR_MULTA DOUBLE PRECISION DEFAULT "
        "0 ...");
    // Puts 0 into receivables that existed before the column, matching its default of 0.
    ctx.run.guarded("UPDATE CONTAS_RECEBER SET VLR_MULTA = 0 ",
                    "6/6 Release 9133 UPDATE CONTAS_RECEBER SET VLR_MULTA = 0 ...");
}

// Creates the NFC-e summary table, then adds the issuer and address columns to NFCE_TEF_REDES in
// one ALTER.
void CriaEstruturaTabelas9134(StepContext& ctx) {
    createKeyedTable(
        ctx.run,
        {"NFCE_RC190", kCreateNfceRc190, "1/4 Release 9134 CREATE TABLE NFCE_RC190 ...",
         "2/4 Release 9134 CREATE GENERATOR NFCE_RC190_GEN ...",
         "3/4 Release 9134 CREATE TRIGGER CLIENTES_ARQUIVOS_ID FOR CLIENTES_ARQUIVOS ACTIVE "
         "BEFORE INSERT POSITION 0 AS ..."});
    ctx.run.guarded(
        "ALTER TABLE NFCE_TEF_REDES ADD IE VARCHAR(14) COLLATE NONE, "
        "ADD LOGRADOURO VARCHAR(60) COLLATE NONE, ADD NUMERO VARCHAR(60) COLLATE NONE, "
        "ADD COMPLEMENTO VARCHAR(50) COLLATE NONE, ADD BAIRRO VARCHAR(50) COLLATE NONE, "
        "ADD MUNICIPIO VARCHAR(60) COLLATE NONE, ADD CODIGO_MUNICIPIO INTEGER, "
        "ADD UF VARCHAR(2) COLLATE NONE",
        "4/4 Release 9134 ALTER TABLE NFCE_TEF_REDES ...");
}

}  // namespace quor::release
