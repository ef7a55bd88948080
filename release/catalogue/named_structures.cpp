// Structure steps named after what they create (builds 9103, 9110 and 9111). They write no
// run-log lines: each statement runs guarded and silent.
#include "catalogue/catalogue.h"
#include "catalogue/named_structures_ddl.h"

namespace quor::release {

// Rates per UF and product, the product given both by ID and by bar code; each statement is
// guarded on its own, so a table that is already there does not stop the generator and trigger
// from being tried.
void CriaEstruturaTabelaProdutoAliquotaST(StepContext& ctx) {
    ctx.run.guarded(R"(CREATE TABLE PRODUTOS_ALIQUOTAS_ST (
    ID          INTEGER NOT NULL,
    UF          VARCHAR(2) COLLATE NONE,
    ID_PRODUTO  INTEGER,
    BARRAS      VARCHAR(30) COLLATE NONE,
    PRODUTO     VARCHAR(120) COLLATE NONE,
    ALIQUOTA    NUMERIC(18,4),
    CONSTRAINT PK_PRODUTOS_ALIQUOTAS_ST PRIMARY KEY (ID)
))");
    // Written out in full, but it is the same <table>_GEN name that ddl::keyTrigger derives below,
    // so the two must change together; the generator comes first because the trigger's GEN_ID
    // refers to it.
    ctx.run.guarded("CREATE GENERATOR PRODUTOS_ALIQUOTAS_ST_GEN");
    ctx.run.guarded(ddl::keyTrigger("PRODUTOS_ALIQUOTAS_ST"));
}

void CriaEstruturaTabelaEncartePromocional(StepContext& ctx) {
    ctx.run.guarded(R"(CREATE TABLE ENCARTE (
    ID           INTEGER NOT NULL,
    ID_OPERADOR  INTEGER,
    DESCRICAO    VARCHAR(100) COLLATE NONE,
    DT_INICIAL   DATE,
    DT_FINAL     DATE,
    CONSTRAINT PK_ENCARTE PRIMARY KEY (ID)
))");
    ctx.run.guarded(R"(CREATE TABLE ENCARTE_ITENS (
    ID          INTEGER NOT NULL,
    ID_ENCARTE  INTEGER,
    ID_PRODUTO  INTEGER,
    VALOR       NUMERIC(18,2),
    CONSTRAINT PK_ENCARTE_ITENS PRIMARY KEY (ID)
))");
    ctx.run.guarded(ddl::keyGenerator("ENCARTE"));
    ctx.run.guarded(ddl::keyGenerator("ENCARTE_ITENS"));
    // Triggers come after both generators, since each trigger's body calls GEN_ID on its own
    // <table>_GEN.
    ctx.run.guarded(ddl::keyTrigger("ENCARTE"));
    ctx.run.guarded(ddl::keyTrigger("ENCARTE_ITENS"));
    // ENCARTE_ITENS has no foreign key to ENCARTE, so this trigger is what removes a header's
    // items: before the header row goes, it deletes every item whose ID_ENCARTE equals the
    // header's ID.
    ctx.run.guarded(R"(CREATE TRIGGER ENCARTE_DELETE FOR ENCARTE ACTIVE BEFORE DELETE POSITION 0 AS
BEGIN
  DELETE FROM ENCARTE_ITENS WHERE ID_ENCARTE = OLD.ID;
END)");
}

void CriaEstruturaTabelaProdutoMovimentacao(StepContext& ctx) {
    // MOVIMENTO and ESTOQUE default to 0; SALDO has no default and stays null unless the insert
    // gives it.
    ctx.run.guarded(R"(CREATE TABLE PRODUTOS_MOVIMENTACAO (
    ID            INTEGER NOT NULL,
    DT_MOVIMENTO  DATE,
    HR_MOVIMENTO  TIME,
    ID_PRODUTO    INTEGER,
    ID_USUARIO    INTEGER,
    ID_ORIGEM     INTEGER,
    TP_ORIGEM     VARCHAR(50) COLLATE NONE,
    HISTORICO     VARCHAR(5000) COLLATE NONE,
    ACAO          VARCHAR(50),
    MOVIMENTO     NUMERIC(18,4) DEFAULT 0,
    ESTOQUE       NUMERIC(18,4) DEFAULT 0,
    SALDO         NUMERIC(18,4),
    CONSTRAINT PK_PRODUTOS_MOVIMENTACAO PRIMARY KEY (ID)
))");
    // Each ALTER adds all its columns in one statement, so if any of them already exists, the
    // database refuses the whole statement and none of the others is added.
    ctx.run.guarded(
        "ALTER TABLE NOTA_COMPRA_DETALHE ADD FCP_TAXA_ST NUMERIC(18,2), "
        "ADD FCP_VALOR_ST NUMERIC(18,2), ADD FCP_BASE_ST NUMERIC(18,2)");
    ctx.run.guarded(
        "ALTER TABLE VEICULO ADD TIPO_CARROCERIA INTEGER, ADD TIPO_RODADO INTEGER, "
        "ADD TARA_KG NUMERIC(18,2), ADD RENAVAM VARCHAR(30), ADD CAPACIDADE_KG NUMERIC(18,2), "
        "ADD CAPACIDADE_M3 NUMERIC(18,2)");
    // Generator and trigger come after the ALTERs on other tables; a refused ALTER does not keep
    // them from running, because each statement is guarded separately.
    ctx.run.guarded(ddl::keyGenerator("PRODUTOS_MOVIMENTACAO"));
    ctx.run.guarded(ddl::keyTrigger("PRODUTOS_MOVIMENTACAO"));
}

}  // namespace quor::release
