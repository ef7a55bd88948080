// Step 9114: the finance module (bank accounts, cards, payables settlement, financial
// movements, cash account, banks, chart of accounts), roll-printer label layouts, a default
// supplier, two payables modules, and the move of the old cost centres into the chart.
#include "catalogue/catalogue.h"
#include "catalogue/keyed_table.h"
#include "catalogue/named_structures_ddl.h"
#include "catalogue/step_9114_rows.h"
#include "reference_data/row_helpers.h"

namespace quor::release {

namespace {

// A block whose statements log nothing but the last, which logs `line`.
std::vector<Logged> blocoLogandoNoFim(const std::vector<std::string>& statements,
                                      const std::string& line) {
    // Every statement but the last gets an empty log line; an empty list gives an empty block and
    // nothing to log.
    std::vector<Logged> block;
    for (const auto& sql : statements) block.push_back({sql, ""});
    if (!block.empty()) block.back().line = line;
    return block;
}

// Inserts the module when the check finds it missing, then logs `line`; all in one guard.
void insereModuloSeFaltar(StepContext& ctx, const std::string& grupo, const std::string& descricao,
                          const std::string& line) {
    // The check runs first, so a module that is already there is neither inserted again nor
    // logged.
    ctx.run.guard([&] {
        if (ctx.rows.ChkExistModulosComplementos(grupo, descricao)) return;
        ctx.rows.FnInsertModulosComplementos(grupo, descricao);
        ctx.run.log(line);
    });
}

// Sets `generator` to the largest ID that `maxIdSql` reads (outside any guard), when above 0.
void ajustaGerador(StepContext& ctx, const std::string& maxIdSql, const std::string& generator) {
    // A missing row counts as 0 and leaves the generator as it is. A MAX of 37 sends "SET
    // GENERATOR <generator> TO 37" through a guard.
    const auto maiorId = ctx.run.read(maxIdSql);
    const int64_t maior = maiorId ? maiorId->asInt() : 0;
    if (maior > 0) ctx.run.guarded("SET GENERATOR " + generator + " TO " + std::to_string(maior));
}

void criaEstruturas(StepContext& ctx) {
    auto& run = ctx.run;
    // Created directly, with no generator or trigger of its own in this step, unlike the tables
    // given to createKeyedTable.
    run.guarded(R"(CREATE TABLE BANCO_CONTA_BANCARIA (
    ID                 INTEGER NOT NULL,
    ID_BANCO           INTEGER,
    CONTA              VARCHAR(12) COLLATE NONE,
    CONTA_DV           VARCHAR(5) COLLATE NONE,
    AGENCIA            VARCHAR(8) COLLATE NONE,
    AGENCIA_DV         VARCHAR(5) COLLATE NONE,
    CIDADE             VARCHAR(50) COLLATE NONE,
    TIPO               VARCHAR(8) COLLATE NONE,
    TITULAR            VARCHAR(200) COLLATE NONE,
    TITULAR_DOCUMENTO  VARCHAR(14) COLLATE NONE,
    STATUS             VARCHAR(20) COLLATE NONE,
    VINCULADO          NUMERIC(18,2),
    SALDO              NUMERIC(18,2),
    OBS                VARCHAR(500) COLLATE NONE,
    DESCRICAO_CONTA    VARCHAR(30) COLLATE NONE,
    PRIMARY KEY (ID)
))",
                "Release 9114 0 CREATE TABLE BANCO_CONTA_BANCARIA ...");
    // Each keyed table is passed as its name, its DDL and three log lines, which name the table,
    // its generator and its key trigger in that order.
    createKeyedTable(run, {"BANCO_CARTAO", R"(CREATE TABLE BANCO_CARTAO (
    ID           INTEGER NOT NULL,
    DIA_BASE     INTEGER,
    NOME_CARTAO  VARCHAR(12) COLLATE NONE,
    STATUS       VARCHAR(20) COLLATE NONE,
    LIMITE       NUMERIC(18,2),
    PRIMARY KEY (ID)
))",
                           "Release 9114 5 CREATE TABLE BANCO_CARTAO ...",
                           "Release 9114 6 CREATE GENERATOR BANCO_CARTAO_GEN ...",
                           "Release 9114 7 CREATE TRIGGER BANCO_CARTAO_ID ..."});

    createKeyedTable(run, {"RECIBO_PAGAR_CARTAO", R"(CREATE TABLE RECIBO_PAGAR_CARTAO (
    ID               INTEGER NOT NULL,
    ID_RECIBO_BAIXA  INTEGER,
    ID_CONTA         INTEGER,
    ID_CARTAO        INTEGER,
    VALOR_BAIXADO    NUMERIC(18,2),
    PRIMARY KEY (ID)
))",
                           "Release 9114 8 CREATE TABLE RECIBO_PAGAR_CARTAO ...",
                           "Release 9114 9 CREATE GENERATOR RECIBO_PAGAR_CARTAO_GEN ...",
                           "Release 9114 10 CREATE TRIGGER RECIBO_PAGAR_CARTAO_ID ..."});

    createKeyedTable(run, {"RECIBO_PAGAR_CH_EMPR", R"(CREATE TABLE RECIBO_PAGAR_CH_EMPR (
    ID               INTEGER NOT NULL,
    ID_RECIBO_BAIXA  INTEGER,
    ID_CONTA         INTEGER,
    VALOR_BAIXADO    NUMERIC(18,2),
    PRIMARY KEY (ID)
))",
                           "Release 9114 11 CREATE TABLE RECIBO_PAGAR_CH_EMPR ...",
                           "Release 9114 12 CREATE GENERATOR RECIBO_PAGAR_CH_EMPR_GEN ...",
                           "Release 9114 13 CREATE TRIGGER RECIBO_PAGAR_CH_EMPR_ID ..."});

    createKeyedTable(run, {"RECIBO_PAGAR_CH_TERC", R"(CREATE TABLE RECIBO_PAGAR_CH_TERC (
    ID               INTEGER NOT NULL,
    ID_RECIBO_BAIXA  INTEGER,
    ID_CONTA         INTEGER,
    VALOR_BAIXADO    NUMERIC(18,2),
    PRIMARY KEY (ID)
))",
                           "Release 9114 14 CREATE TABLE RECIBO_PAGAR_CH_TERC ...",
                           "Release 9114 15 CREATE GENERATOR RECIBO_PAGAR_CH_TERC_GEN ...",
                           "Release 9114 16 CREATE TRIGGER RECIBO_PAGAR_CH_TERC_ID ..."});

    createKeyedTable(run, {"RECIBO_PAGAR_DEBITO", R"(CREATE TABLE RECIBO_PAGAR_DEBITO (
    ID                 INTEGER NOT NULL,
    ID_RECIBO_BAIXA    INTEGER,
    ID_CONTA_BANCARIA  INTEGER,
    VALOR              NUMERIC(18,2),
    PRIMARY KEY (ID)
))",
                           "Release 9114 17 CREATE TABLE RECIBO_PAGAR_DEBITO ...",
                           "Release 9114 18 CREATE GENERATOR RECIBO_PAGAR_DEBITO_GEN ...",
                           "Release 9114 19 CREATE TRIGGER RECIBO_PAGAR_DEBITO_ID ..."});

    createKeyedTable(run, {"FINANCEIRO_MOV", R"(CREATE TABLE FINANCEIRO_MOV (
    ID           INTEGER NOT NULL,
    ID_USUARIO   INTEGER,
    ID_CONTA     INTEGER,
    ID_RECIBO    INTEGER,
    TIPO_RECIBO  VARCHAR(20) COLLATE NONE,
    HISTORICO    VARCHAR(600) COLLATE NONE,
    VALOR        NUMERIC(18,2) DEFAULT 0,
    SALDO        NUMERIC(18,2) DEFAULT 0,
    DC           CHAR(1) COLLATE NONE,
    DT_LANC      DATE,
    HR_LANC      TIME,
    IND_CUSTO    VARCHAR(20),
    TIPO_LANC    VARCHAR(20) COLLATE NONE,
    CONSTRAINT PK_FINANCEIRO_MOV PRIMARY KEY (ID)
))",
                           "Release 9114 20 CREATE TABLE FINANCEIRO_MOV ...",
                           "Release 9114 21 CREATE GENERATOR FINANCEIRO_MOV_GEN ...",
                           "Release 9114 22 CREATE TRIGGER FINANCEIRO_MOV_ID FOR ..."});

    createKeyedTable(run, {"RECIBO_PAGAR_PGTOS", R"(CREATE TABLE RECIBO_PAGAR_PGTOS (
    ID               INTEGER NOT NULL,
    ID_RECIBO_BAIXA  INTEGER,
    DESCRICAO        VARCHAR(50),
    VALOR            NUMERIC(18,2),
    PRIMARY KEY (ID)
))",
                           "Release 9114 23 CREATE TABLE RECIBO_PAGAR_PGTOS ...",
                           "Release 9114 24 CREATE GENERATOR RECIBO_PAGAR_PGTOS_GEN ...",
                           "Release 9114 25 CREATE TRIGGER RECIBO_PAGAR_PGTOS_ID ..."});

    createKeyedTable(run, {"RECIBO_PAGAR_ITENS", R"(CREATE TABLE RECIBO_PAGAR_ITENS (
    ID               INTEGER NOT NULL,
    ID_RECIBO_BAIXA  INTEGER,
    ID_CONTA         INTEGER,
    VALOR_BAIXADO    NUMERIC(18,2),
    PRIMARY KEY (ID)
))",
                           "Release 9114 26 CREATE TABLE RECIBO_PAGAR_ITENS ...",
                           "Release 9114 27 CREATE GENERATOR RECIBO_PAGAR_ITENS_GEN ...",
                           "Release 9114 28 CREATE TRIGGER RECIBO_PAGAR_ITENS_ID ..."});

    // This call passes a trigger name, the table and the generator GEN_CONTAS_PAGAR, where
    // RECIBO_PAGAR below gets the one-argument forms.
    run.guarded(ddl::keyTrigger("CONTAS_PAGAR_INSERT", "CONTAS_PAGAR", "GEN_CONTAS_PAGAR"),
                "Release 9114 29 CREATE TRIGGER CONTAS_PAGAR_INSERT FOR CONTAS_PAGAR ACTIVE "
                "BEFORE INSERT POSITION 0 AS ...");

    createKeyedTable(run, {"ETIQUETAS_BOBINA", R"(CREATE TABLE ETIQUETAS_BOBINA (
    ID                 INTEGER NOT NULL,
    DESCRICAO          VARCHAR(80) COLLATE NONE,
    ARQUIVO            VARCHAR(80) COLLATE NONE,
    TIPO               VARCHAR(20) COLLATE NONE,
    IMPRESSORA_PADRAO  VARCHAR(600) COLLATE NONE,
    TEXTO1             VARCHAR(50) COLLATE NONE,
    TEXTO2             VARCHAR(50) COLLATE NONE,
    PRECO1             VARCHAR(50) COLLATE NONE,
    PRECO2             VARCHAR(50) COLLATE NONE,
    TEXTO1_INI         INTEGER,
    TEXTO1_FIN         INTEGER,
    TEXTO2_INI         INTEGER,
    TEXTO2_FIN         INTEGER,
    CODIGO             VARCHAR(50) COLLATE NONE,
    BARRAS             VARCHAR(50) COLLATE NONE,
    UNIDADE_COMECIAL   VARCHAR(50),
    REFERENCIA         VARCHAR(50),
    CONSTRAINT PK_ETIQUETAS_BOBINA PRIMARY KEY (ID)
))",
                           "Release 9114 30 CREATE TABLE ETIQUETAS_BOBINA ...",
                           "Release 9114 31 CREATE GENERATOR ETIQUETAS_BOBINA_GEN ...",
                           "Release 9114 32 CREATE TRIGGER ETIQUETAS_BOBINA_ID ..."});

    // CONTA_CAIXA and BANCO were dropped at the start of the step. When those drops succeeded,
    // these creates build them anew and the count checks later find them empty.
    run.guarded(R"(CREATE TABLE CONTA_CAIXA (
    ID               INTEGER NOT NULL,
    DESCRICAO_CONTA  VARCHAR(20) COLLATE NONE,
    VINCULADO        NUMERIC(18,2),
    SALDO            NUMERIC(18,2),
    PRIMARY KEY (ID)
))",
                "Release 9114 33 CREATE TABLE CONTA_CAIXA ...");

    // BANCO and PLANO_CONTAS pass empty texts for the second and third log lines.
    createKeyedTable(run, {"BANCO", R"(CREATE TABLE BANCO (
    ID               INTEGER NOT NULL,
    BANCO            INTEGER,
    DESCRICAO_BANCO  VARCHAR(80) COLLATE NONE,
    PRIMARY KEY (ID)
))",
                           "Release 9114 34 CREATE TABLE BANCO ...", "", ""});

    createKeyedTable(run, {"PLANO_CONTAS", R"(CREATE TABLE PLANO_CONTAS (
    ID           INTEGER NOT NULL,
    CONTA        VARCHAR(8) COLLATE NONE,
    INDICE       INTEGER,
    ARVORE       VARCHAR(10) COLLATE NONE,
    DESCRICAO    VARCHAR(40) COLLATE NONE,
    TIPO         VARCHAR(20) COLLATE NONE,
    DC           CHAR(1) COLLATE NONE,
    OPERACIONAL  CHAR(1) COLLATE NONE,
    CONSTRAINT PK_PLANO_CONTAS PRIMARY KEY (ID)
))",
                           "Release 9114 35 CREATE TABLE PLANO_CONTAS ...", "", ""});

    // RECIBO_PAGAR is not created in this step but gets its generator and key trigger here; the
    // generator is moved to the largest receipt ID at the end of the step.
    run.guarded(ddl::keyGenerator("RECIBO_PAGAR"),
                "Release 9114 36 CREATE GENERATOR RECIBO_PAGAR_GEN ...");
    run.guarded(ddl::keyTrigger("RECIBO_PAGAR"),
                "Release 9114 37 CREATE TRIGGER RECIBO_PAGAR_ID ...");
    // Clears a receipt's rows in the six child tables before the receipt row goes. It is created
    // after those six tables, whose names its body must resolve when it is created.
    run.guarded(
        R"(CREATE TRIGGER RECIBO_PAGAR_DELETE FOR RECIBO_PAGAR ACTIVE BEFORE DELETE POSITION 0 AS
BEGIN
  DELETE FROM RECIBO_PAGAR_ITENS WHERE ID_RECIBO_BAIXA = OLD.ID;
  DELETE FROM RECIBO_PAGAR_CH_EMPR WHERE ID_RECIBO_BAIXA = OLD.ID;
  DELETE FROM RECIBO_PAGAR_CH_TERC WHERE ID_RECIBO_BAIXA = OLD.ID;
  DELETE FROM RECIBO_PAGAR_DEBITO WHERE ID_RECIBO_BAIXA = OLD.ID;
  DELETE FROM RECIBO_PAGAR_PGTOS WHERE ID_RECIBO_BAIXA = OLD.ID;
  DELETE FROM RECIBO_PAGAR_CARTAO WHERE ID_RECIBO_BAIXA = OLD.ID;
END)",
        "Release 9114 38 CREATE TRIGGER RECIBO_PAGAR_DELETE ...");
}

// Eleven alterations, each on its own: one refused leaves the others to run.
void alteraTabelas(StepContext& ctx) {
    ctx.run.guard([&] {
        // A string with several clauses is one ALTER, so its clauses succeed or are refused
        // together. The model still records each clause on its own.
        for (const char* sql : {
                 "ALTER TABLE LEVANTAMENTO DROP ANO, DROP MES",
                 "ALTER TABLE LEVANTAMENTO ADD DESCRICAO VARCHAR(100)",
                 "ALTER TABLE LEVANTAMENTO_ITENS ALTER DT_LANCAMENTO set DEFAULT CURRENT_DATE",
                 "ALTER TABLE LEVANTAMENTO_ITENS ADD DT_COLETA DATE",
                 "ALTER TABLE NFCE ALTER COLUMN NFCE_SERIE TYPE VARCHAR(20)",
                 "ALTER TABLE NFE ADD OPERACAO_NAO_TRIBUTADA CHAR(1)",
                 "ALTER TABLE CONTAS_RECEBER ADD ID_BANCO INTEGER, "
                 "ADD CHEQUE_CONTA VARCHAR(20) COLLATE NONE, "
                 "ADD CHEQUE_AGENCIA VARCHAR(15) COLLATE NONE, "
                 "ADD CHEQUE_CIDADE VARCHAR(50) COLLATE NONE, "
                 "ADD CHEQUE_TITULAR VARCHAR(100) COLLATE NONE",
                 "ALTER TABLE RECIBO_PAGAR ADD ID_OPERADOR INTEGER, ADD DT_EMISSAO DATE, "
                 "ADD HR_BAIXA TIME",
                 "ALTER TABLE CONTAS_PAGAR ADD ID_CONTA_BANCARIA INTEGER, ADD ID_CARTAO INTEGER, "
                 "ADD VLR_BX_PARCIAL DOUBLE PRECISION",
                 "ALTER TABLE CONTAS_PAGAR ADD FOTO VARCHAR(300)",
                 "ALTER TABLE CONTAS_RECEBER ADD FOTO VARCHAR(300)",
             }) {
            ctx.run.guarded(sql);
        }
        // Written after the loop, whatever each alteration did.
        ctx.run.log("Release 9114 39 Bloco Alter nas tabs ...");
    });
}

}  // namespace

void CriaEstruturaTabelas9114(StepContext& ctx) {
    auto& run = ctx.run;
    // The drops run first, so BANCO and CONTA_CAIXA are rebuilt by criaEstruturas with the
    // definitions given there.
    run.block({{"DROP VIEW V_", "Release 9114 1 DROP VIEW V_ ..."},
               {"DROP TABLE BANCO", "Release 9114 2 DROP TABLE BANCO ..."},
               {"DROP TABLE CONTA_CAIXA", "Release 9114 3 DROP TABLE CONTA_CAIXA ..."}});
    run.guarded("ALTER TABLE RECIBO_PAGAR DROP FONTE",
                "Release 9114 4 ALTER TABLE RECIBO_PAGAR ...");
    // These four alterations log nothing.
    run.guarded("ALTER TABLE NFCE_ITENS ADD CSOSN VARCHAR(3)");
    run.guarded("ALTER TABLE NFCE ADD RECUPERA_VENDA VARCHAR(50)");
    run.guarded("ALTER TABLE NFCE ADD NFCE_NUMERO_AUX INTEGER");
    run.guarded(
        "ALTER TABLE NOTA_COMPRA_DETALHE ADD FCP_VALOR_STRET NUMERIC(18,2) DEFAULT 0, "
        "ADD FCP_TAXA_STRET NUMERIC(18,2) DEFAULT 0, ADD FCP_BASE_STRET NUMERIC(18,2) DEFAULT 0");
    // Removes every row of PRODUTOS_MOVIMENTACAO, since there is no WHERE clause.
    run.guarded("DELETE FROM PRODUTOS_MOVIMENTACAO");

    // The default supplier has the fixed ID 0, so it is inserted only when no row holds that ID,
    // and a rerun adds no second one.
    if (ctx.run.readInteger("SELECT COUNT(*) AS QTDE FROM FORNECEDOR WHERE (ID_FORNECEDOR = 0)") ==
        0) {
        run.guarded(
            "INSERT INTO FORNECEDOR (ID_FORNECEDOR, FANTASIA, MUNICIPIO, CODIGO_MUNICIPIO, CEP, "
            "UF) VALUES (0, 'FORNECEDOR PADRAO', 'SENHOR DO BONFIM', 2930105, '48970000', 'BA');",
            "Release 9114 41 INSERT INTO FORNECEDOR PADRAO ...");
    }

    criaEstruturas(ctx);
    alteraTabelas(ctx);
    // Runs after alteraTabelas changed NFCE_SERIE's type. With the column present, the ALTER TYPE
    // set VARCHAR(20) and this ADD is refused; with it absent, the ALTER was refused and this ADD
    // creates it. Both paths end in VARCHAR(20).
    run.guarded("ALTER TABLE NFCE ADD NFCE_SERIE VARCHAR(20)");

    // The default cash account, ID 1, goes in only when the table holds no rows.
    if (ctx.run.readInteger("SELECT COUNT(*) AS QTDE FROM CONTA_CAIXA") == 0) {
        run.guarded(
            "INSERT INTO CONTA_CAIXA (ID, DESCRICAO_CONTA, VINCULADO, SALDO) VALUES (1, "
            "'CONTA CAIXA', 0, 0);",
            "Release 9114 40 INSERT INTO CONTA_CAIXA ...");
    }
    // The bank rows from insertsBanco go as one block, logged once after its last statement.
    if (ctx.run.readInteger("SELECT COUNT(*) AS QTDE FROM BANCO") == 0) {
        run.block(blocoLogandoNoFim(insertsBanco(), "Release 9114 41 INSERT INTO BANCO ..."));
    }

    // Both modules go under the group Contas; one already present is left alone and its line is
    // not logged.
    insereModuloSeFaltar(ctx, "Contas", "Editar Contas a Pagar",
                         "Release 9114 42 insert permissoes ...");
    insereModuloSeFaltar(ctx, "Contas", "Baixar Cheque Empresa",
                         "Release 9114 43 insert permissoes 2 ...");

    // The card and the first bank account go in together, and the decision reads BANCO_CARTAO
    // alone.
    if (ctx.run.readInteger("SELECT COUNT(*) AS QTDE FROM BANCO_CARTAO") == 0) {
        run.block(blocoLogandoNoFim(
            {"INSERT INTO BANCO_CARTAO (ID, DIA_BASE, NOME_CARTAO, STATUS, LIMITE) VALUES (1, 25, "
             "'MASTER CARD', 'ATIVO', 10000);",
             "INSERT INTO BANCO_CONTA_BANCARIA (ID, ID_BANCO, CONTA, CONTA_DV, AGENCIA, "
             "AGENCIA_DV, CIDADE, TIPO, TITULAR, TITULAR_DOCUMENTO, STATUS, VINCULADO, SALDO, OBS, "
             "DESCRICAO_CONTA) VALUES (1, 14, '00000', '0', '000', '0', 'CIDADE', '00', 'NOME DO "
             "TITULAR DA CONTA', '00000000000', 'ATIVO', NULL, 0, NULL, 'SICCOB');"},
            "Release 9114 44 INSERT INTO BANCO_CARTAO ..."));
    }
    // The chart rows carry their own IDs, which is why PLANO_CONTAS_GEN is moved next.
    if (ctx.run.readInteger("SELECT COUNT(*) AS QTDE FROM PLANO_CONTAS") == 0) {
        run.block(blocoLogandoNoFim(insertsPlanoContas(),
                                    "Release 9114 45 INSERT INTO PLANO_CONTAS ..."));
    }

    // The default accounts carry their own IDs while the migration's new accounts take theirs
    // from the key trigger: the generator must first pass the defaults, or the first new account
    // collides with account 1 and the migration and the rest of the step are lost.
    run.guard([&] {
        ajustaGerador(ctx, "SELECT MAX(ID) AS MaiorID FROM PLANO_CONTAS", "PLANO_CONTAS_GEN");
    });

    // The cost-centre migration, inline and unguarded: its failure ends the step.
    ctx.rows.RepontaContasPagarCentroCusto();
    ctx.rows.CriaContasCentroCusto();

    // Reads the largest receipt ID outside any guard and moves RECIBO_PAGAR_GEN, created in
    // criaEstruturas, to it, as done for PLANO_CONTAS_GEN above. With no receipts, the generator
    // is left as it is.
    ajustaGerador(ctx, "SELECT MAX(ID) AS MaiorID FROM RECIBO_PAGAR", "RECIBO_PAGAR_GEN");
}

}  // namespace quor::release
