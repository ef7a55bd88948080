// Builds 9125 to 9131: boleto transmission, IPI-return columns, the CT-e register, the rebuilt
// IBPT table, mobile and import settings, wholesale margins, ICMS exemption on purchases, the
// discount permission module, product pictures, card brands and TEF receipts, wider networks.
#include "catalogue/catalogue.h"
#include "catalogue/keyed_table.h"
#include "catalogue/steps_9115_9123_support.h"
#include "reference_data/row_helpers.h"

namespace quor::release {

namespace {

// One row per CT-e, linked to a supplier through ID_FORNECEDOR. CHAVE_ACESSO holds the
// 44-character access key, and the start and end municipalities each have a name, UF and code.
// VALOR_TOTAL keeps six decimals while BC_ICMS and ICMS keep two. Build 9127 adds five more
// columns right after creating it.
const char* const kCreateNotaCte =
    "CREATE TABLE NOTA_CTE (\n"
    "    ID                  INTEGER NOT NULL,\n"
    "    ID_FORNECEDOR       INTEGER,\n"
    "    MODELO              VARCHAR(2) COLLATE NONE,\n"
    "    SERIE               VARCHAR(3) COLLATE NONE,\n"
    "    NUMERO              INTEGER,\n"
    "    DATA_EMISSAO        DATE,\n"
    "    CHAVE_ACESSO        VARCHAR(44) COLLATE NONE,\n"
    "    TIPO_CTE            VARCHAR(1) COLLATE NONE,\n"
    "    CTE_STATUS          VARCHAR(10) COLLATE NONE,\n"
    "    CFOP                VARCHAR(4) COLLATE NONE,\n"
    "    MUNICIPIO_INICIAL   VARCHAR(60) COLLATE NONE,\n"
    "    UF_INICIAL          VARCHAR(2) COLLATE NONE,\n"
    "    COD_MUN_INICIAL     INTEGER,\n"
    "    MUNICIPIO_FINAL     VARCHAR(60) COLLATE NONE,\n"
    "    UF_FINAL            VARCHAR(2) COLLATE NONE,\n"
    "    COD_MUN_FINAL       INTEGER,\n"
    "    VALOR_TOTAL         NUMERIC(18,6),\n"
    "    BC_ICMS             NUMERIC(18,2),\n"
    "    ICMS                NUMERIC(18,2),\n"
    "    TIPO_FRETE          VARCHAR(1) COLLATE NONE,\n"
    "    SITUACAO_DOCUMENTO  VARCHAR(2) COLLATE NONE,\n"
    "    CONSTRAINT PK_NOTA_CTE PRIMARY KEY (ID)\n"
    ")";

// Created in 9128 after the old IBPT is dropped. It holds one row per UF, NCM and EX, with four
// rates kept at four decimals each.
const char* const kCreateIbpt =
    "CREATE TABLE IBPT (\n"
    "    ID         INTEGER NOT NULL,\n"
    "    UF         VARCHAR(2) COLLATE NONE,\n"
    "    NCM        VARCHAR(8) COLLATE NONE,\n"
    "    EX         VARCHAR(2) COLLATE NONE,\n"
    "    TABELA     VARCHAR(2) COLLATE NONE,\n"
    "    DESCRICAO  VARCHAR(500) COLLATE NONE,\n"
    "    NACIONAL   NUMERIC(18,4),\n"
    "    IMPORTADO  NUMERIC(18,4),\n"
    "    ESTADUAL   NUMERIC(18,4),\n"
    "    MUNICIPAL  NUMERIC(18,4),\n"
    "    CONSTRAINT PK_IBPT PRIMARY KEY (ID)\n"
    ")";

// Keyed by ID_PRODUTO rather than a generated ID, so it holds at most one picture text per
// product. It is created with plain guarded, so no generator or trigger is made for it.
const char* const kCreateImg =
    "CREATE TABLE IMG (\n"
    "    ID_PRODUTO  INTEGER NOT NULL,\n"
    "    B64_TEXTO   BLOB SUB_TYPE 1 SEGMENT SIZE 80,\n"
    "    CONSTRAINT PK_IMG PRIMARY KEY (ID_PRODUTO)\n"
    ")";

// Starts with a space because callers append it directly to 'ALTER TABLE NFCE_TOTAL_TIPO_PGTO' and
// the NFE equivalent, which end without one. Both payment-total tables get BANDEIRA and two text
// blobs.
const char* const kBandeiraTef =
    " ADD  BANDEIRA VARCHAR(100), ADD TEF_1VIA BLOB SUB_TYPE 1, ADD TEF_2VIA BLOB SUB_TYPE 1";

// Shared by 9128b and 9131; both widen REDE of NFCE_TOTAL_TIPO_PGTO to 50 characters.
const char* const kRedeNfce = "ALTER TABLE NFCE_TOTAL_TIPO_PGTO ALTER COLUMN REDE TYPE VARCHAR(50)";

// A column addition whose reset update shares its guard: both lines are written after the
// addition and before the update, so the update's own failure still leaves them.
void adicionaEZera(StepContext& ctx, const std::string& adicao, const std::string& linhaAdicao,
                   const std::string& linhaUpdate, const std::string& update) {
    // If the addition throws, neither line is logged and the update never runs. For PRODUTOS, this
    // means 4/12 and 5/12 appear only once MARGEM_ATAC exists.
    ctx.run.guard([&] {
        ctx.run.execute(adicao);
        ctx.run.log(linhaAdicao);
        ctx.run.log(linhaUpdate);
        ctx.run.execute(update);
    });
}

}  // namespace

void CriaEstruturaTabelas9125(StepContext& ctx) {
    ctx.run.guarded("ALTER TABLE BOLETO ADD TRANSMISSAO VARCHAR(30)",
                    "1 Release 9125 ALTER TABLE BOLETO ADD TRANSMISSAO VARCHAR ...");
}

// Five unrelated column additions, each in its own guarded call, so a refused one does not stop
// the others.
void CriaEstruturaTabelas9126(StepContext& ctx) {
    ctx.run.guarded("ALTER TABLE PARAMETROS ADD CHKBARRAS CHAR(     3)",
                    "1/5 Release 9126 ALTER TABLE PARAMETROS ADD CHKBARRAS CHAR(     3) ...");
    // IPI_TAXA_DEVOL keeps four decimals and IPI_VALOR_DEVOL two; the total VALOR_IPI_DEVOL added
    // to NFE below also keeps two.
    ctx.run.guarded(
        "ALTER TABLE NFE_ITENS ADD IPI_TAXA_DEVOL NUMERIC( 18, 4), "
        "ADD IPI_VALOR_DEVOL NUMERIC( 18, 2)",
        "2/5 Release 9126 ALTER TABLE NFE_ITENS ADD IPI_TAXA_DEVOL ADD IPI_VALOR_DEVOL "
        "NUMERIC( 18, 2) ...");
    ctx.run.guarded("ALTER TABLE NFCE_CONFIGURACAO ADD REDUZ_BCICMS_NFCE CHAR(1)",
                    "3/5 Release 9126 ALTER TABLE NFCE_CONFIGURACAO REDUZ_BCICMS_NFCE ...");
    ctx.run.guarded("ALTER TABLE NFE ADD VALOR_IPI_DEVOL  NUMERIC( 18, 2)",
                    "4/5 Release 9126 ALTER TABLE NFE ADD VALOR_IPI_DEVOL  NUMERIC( 18, 2) ...");
    ctx.run.guarded("ALTER TABLE PARAMETROS ADD CONSIDERAR_ESTOQUE_PENDENTE_ORC CHAR(     3)",
                    "5/5 Release 9126 ALTER TABLE PARAMETROS ADD CONSIDERAR_ESTOQUE_PENDENTE_ORC "
                    "CHAR(     3) ...");
}

// NOTA_CTE is created first because the following ALTER adds five columns to it.
void CriaEstruturaTabelas9127(StepContext& ctx) {
    createKeyedTable(
        ctx.run, {"NOTA_CTE", kCreateNotaCte, "1/5 Release 9127 CREATE TABLE NOTA_CTE ...",
                  "2/5 Release 9127 CREATE GENERATOR NOTA_CTE_GEN; ...",
                  "3/5 Release 9127 CREATE TRIGGER NOTA_CTE_ID FOR NOTA_CTE ACTIVE BEFORE INSERT "
                  "POSITION 0 AS ..."});
    ctx.run.guarded(
        "ALTER TABLE NOTA_CTE ADD VALOR_SERVICO  NUMERIC( 18, 2), "
        "ADD CTA_ANALITICA VARCHAR(30), ADD VALOR_NAO_TRIB NUMERIC( 18, 2), "
        "ADD CST VARCHAR(3), ADD VALOR_DESC NUMERIC( 18, 2)",
        "4/5 Release 9127 ALTER TABLE NOTA_CTE ADD VALOR_SERVICO  NUMERIC( 18, 2) ...");
    ctx.run.guarded("ALTER TABLE FORNECEDOR ADD TRANSPORTADORA VARCHAR(30)",
                    "5/5 Release 9127 ALTER TABLE FORNECEDOR ADD TRANSPORTADORA VARCHAR ...");
}

void CriaEstruturaTabelas9128(StepContext& ctx) {
    // Dropping discards every row the old IBPT held. Where no IBPT exists, the drop is refused
    // under its guard and the create still runs.
    ctx.run.guarded("DROP TABLE IBPT", "1/ Release 9128 2 DROP TABLE IBPT ...");
    createKeyedTable(
        ctx.run, {"IBPT", kCreateIbpt, "2/ CREATE TABLE IBPT ...",
                  "3/ Release 9128 CREATE GENERATOR IBPT_GEN ...",
                  "4/ Release 9127 CREATE TRIGGER IBPT_ID FOR IBPT ACTIVE BEFORE INSERT POSITION 0 "
                  "AS ..."});
    ctx.run.guarded(
        "ALTER TABLE PARAMETROS ADD MOBILE_CADASTRA_CLIENTE CHAR(3), "
        "ADD MOBILE_HABILITA_CLIENTE CHAR(3), ADD IMPORT_ACEITA_CNPJ_TERCEIRO CHAR(3)",
        "5/ Release 9128 ALTER TABLE PARAMETROS ADD MOBILE_CADASTRA_CLIENTE ...");
    // Has no WHERE, so every PARAMETROS row gets 'NAO' in both MOBILE flags and 'SIM' in
    // IMPORT_ACEITA_CNPJ_TERCEIRO. Here the line is passed first and the statement second.
    ctx.run.logBefore("6/6 Release 9128 ALTER TABLE PARAMETROS ADD MOBILE_CADASTRA_CLIENTE ...",
                      "update PARAMETROS set MOBILE_CADASTRA_CLIENTE = 'NAO', "
                      "MOBILE_HABILITA_CLIENTE = 'NAO', IMPORT_ACEITA_CNPJ_TERCEIRO = 'SIM' ");
}

void CriaEstruturaTabelas9128b(StepContext& ctx) {
    ctx.run.guarded(
        "ALTER TABLE NOTA_COMPRA_DETALHE ADD MARCA  INTEGER, ADD GRUPO INTEGER, "
        "ADD PRECO_ATACADO NUMERIC(18,6)",
        "1/12 Release 9128b ALTER TABLE NOTA_COMPRA_DETALHE ADD MARCA  INTEGER ...");
    ctx.run.guarded("ALTER TABLE NFCE_CONFIGURACAO ADD ESTOQUE_OS_MOVIMENTAR CHAR(     1)",
                    "2/12 Release 9128b ALTER TABLE NFCE_CONFIGURACAO ADD ESTOQUE_OS_MOVIMENTAR "
                    "CHAR(     1) ...");
    // Has no WHERE: every NFCE_CONFIGURACAO row gets 'S', including rows that held another value.
    ctx.run.logBefore(
        "3/12 Release 9128b update NFCE_CONFIGURACAO set ESTOQUE_OS_MOVIMENTAR = 'S' ...",
        "update NFCE_CONFIGURACAO set ESTOQUE_OS_MOVIMENTAR = 'S' ");
    // The column already defaults to 0, and the shared guard also sets every existing row to 0.
    // NOTA_COMPRA_DETALHE gets the same pair next.
    adicionaEZera(
        ctx, "ALTER TABLE PRODUTOS ADD MARGEM_ATAC NUMERIC( 18, 2) DEFAULT 0",
        "4/12 Release 9128b ALTER TABLE PRODUTOS ADD MARGEM_ATAC NUMERIC( 18, 2) DEFAULT 0 ...",
        "5/12 update PRODUTOS set MARGEM_ATAC = 0 ...", "update PRODUTOS set MARGEM_ATAC = 0 ");
    adicionaEZera(
        ctx, "ALTER TABLE NOTA_COMPRA_DETALHE ADD MARGEM_ATAC NUMERIC( 18, 2) DEFAULT 0",
        "6/12 Release 9128b ALTER TABLE NOTA_COMPRA_DETALHE ADD MARGEM_ATAC NUMERIC( 18, 2) "
        "DEFAULT 0 ...",
        "7/12 update NOTA_COMPRA_DETALHE set MARGEM_ATAC = 0 ...",
        "update NOTA_COMPRA_DETALHE set MARGEM_ATAC = 0 ");
    ctx.run.guarded(kRedeNfce,
                    "8/12 Release 9128b ALTER TABLE NFCE ALTER COLUMN NFCE_TOTAL_TIPO_PGTO TYPE "
                    "VARCHAR(50) ...");
    // NFE_TOTAL_TIPO_PGTO gets the same widening as the NFCe statement above.
    ctx.run.guarded("ALTER TABLE NFE_TOTAL_TIPO_PGTO ALTER COLUMN REDE TYPE VARCHAR(50)",
                    "9/12 Release 9128b ALTER TABLE NFE_TOTAL_TIPO_PGTO ALTER COLUMN REDE TYPE "
                    "VARCHAR(50) ...");
    // Only ICMS_DESON is zeroed; ICMS_DESON_MOT is added in the same statement but not set.
    adicionaEZera(
        ctx,
        "ALTER TABLE NOTA_COMPRA_DETALHE ADD ICMS_DESON  NUMERIC( 18, 2) DEFAULT 0, "
        "ADD ICMS_DESON_MOT VARCHAR(10)",
        "11/12 Release 9128b ALTER TABLE NOTA_COMPRA_DETALHE ADD ICMS_DESON  NUMERIC( 18, 2) "
        "DEFAULT 0, ...",
        "12/12 update update NOTA_COMPRA_DETALHE set ICMS_DESON = 0 ...",
        "update NOTA_COMPRA_DETALHE set ICMS_DESON = 0 ");
}

void CriaEstruturaTabelas9129(StepContext& ctx) {
    // Unlike adicionaEZera, the addition and its zeroing update here run under separate guards, so
    // the update is still tried when the addition is refused.
    ctx.run.guarded(
        "ALTER TABLE NOTA_COMPRA ADD ICMS_DESON NUMERIC( 18, 2) DEFAULT 0",
        "1/6 Release 9129 ALTER TABLE NOTA_COMPRA ADD ICMS_DESON NUMERIC( 18, 2) DEFAULT 0 ...");
    ctx.run.guarded("update NOTA_COMPRA set ICMS_DESON = 0 ",
                    "2/6 Release 9129 update NOTA_COMPRA set ICMS_DESON = 0 ...");
    ctx.run.guarded(
        "ALTER TABLE PARAMETROS ADD DESCONTO_ICMS_DESON CHAR(     3)",
        "3/6 Release 9129 ALTER TABLE PARAMETROS ADD DESCONTO_ICMS_DESON CHAR(     3) ...");
    ctx.run.guarded("update PARAMETROS set DESCONTO_ICMS_DESON = 'NAO' ",
                    "4/6 Release 9129 update PARAMETROS set DESCONTO_ICMS_DESON = 'NAO' ...");
    // The line names module 105; the row written is 110.
    ctx.run.guarded(
        "INSERT INTO USUARIO_MODULOS (ID, GRUPO, DESCRICAO, STATUS) VALUES (110, "
        "'Frente', 'Desconto Max Permitido', 'Livre')",
        "5/6 Release 9129 INSERT INTO USUARIO_MODULOS (ID, GRUPO, DESCRICAO, STATUS) "
        "VALUES (105, 'Frente', 'Desconto Max Permitido', 'Livre'); ...");
    // Renames module 100 next to the newly inserted 110. If no row has ID 100, the update matches
    // nothing and raises no error.
    ctx.run.guarded(
        "update USUARIO_MODULOS set GRUPO = 'Frente', DESCRICAO = 'Desconto Alem do "
        "Permitido' where ID = 100",
        "6/6 Release 9129 update USUARIO_MODULOS set GRUPO = 'Frente', DESCRICAO = "
        "'Desconto Alem do Permitido' where ID = 100 ...");
}

void CriaEstruturaTabelas9130(StepContext& ctx) {
    // Only an exact 'S' or 'N' is kept for PESQUISA_PARTE_NOME. Any other value, such as 's' or
    // 'SIM', is written as 'N'.
    const std::string pesquisaParte = ctx.rows.FnPegaPesquisaParte();
    // Unlike build 9122, the Conexao.ini write comes before the database statements. A file that
    // cannot be written therefore ends the step before any of them runs.
    writeGeralSettings(ctx.Destino,
                       {{"PESQUISA_REALTIME", "S"},
                        {"PESQUISA_PARTE_NOME",
                         pesquisaParte == "S" || pesquisaParte == "N" ? pesquisaParte : "N"},
                        {"SEARCH_CUSTOM_CLI_TEMPOREAL", "S"},
                        {"SEARCH_CUSTOM_CLI_PORPARTE", "S"},
                        {"COR_FUNDO_FIXO", "Branco"}});

    // Removes DAV_RECEITA_DEPENDENTE with all its rows. A database without that table refuses the
    // drop under its guard.
    ctx.run.guarded("DROP TABLE DAV_RECEITA_DEPENDENTE",
                    "1/4  Release 9130 DROP TABLE DAV_RECEITA_DEPENDENTE ...");
    ctx.run.guarded(
        "ALTER TABLE DAV_RECEITA_OCULAR ADD HASH_ID VARCHAR( 600)",
        "2/4 Release 9130 ALTER TABLE DAV_RECEITA_OCULAR ADD HASH_ID VARCHAR( 600) ...");
    ctx.run.guarded(std::string("ALTER TABLE NFCE_TOTAL_TIPO_PGTO") + kBandeiraTef,
                    "3/3 Release 9130 ALTER TABLE NFCE_TOTAL_TIPO_PGTO ADD  BANDEIRA VARCHAR ...");
    ctx.run.guarded(std::string("ALTER TABLE NFE_TOTAL_TIPO_PGTO") + kBandeiraTef,
                    "4/4 Release 9130 ALTER TABLE NFE_TOTAL_TIPO_PGTO ADD  BANDEIRA VARCHAR ...");
    // The only statement in this build passed without a log line.
    ctx.run.guarded(kCreateImg);
}

void CriaEstruturaTabelas9131(StepContext& ctx) {
    // Repeats 9128b's widening for NFCE_TOTAL_TIPO_PGTO only; NFE_TOTAL_TIPO_PGTO is not altered
    // again.
    ctx.run.guarded(kRedeNfce,
                    "8/12 Release 9131 ALTER TABLE NFCE ALTER COLUMN NFCE_TOTAL_TIPO_PGTO TYPE "
                    "VARCHAR(50) ...");
}

}  // namespace quor::release
