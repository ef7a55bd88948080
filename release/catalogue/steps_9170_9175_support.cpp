/*
 * Supplies statement texts and builders shared by the steps of builds 9170 to 9175. These are:
 * fixed CREATE and ALTER texts; IBS/CBS clause groups meant to be appended to an ALTER TABLE
 * prefix; a column block spliced into payment-table CREATE texts; a builder of payment-form
 * INSERTs; and estruturas9171, which runs the build-9171 statements through a StatementRunner. The
 * clause groups start with a space and have no comma at either edge, so callers join them straight
 * to a table name and insert a comma themselves between two groups.
 */
#include "catalogue/steps_9170_9175_support.h"

#include "catalogue/keyed_table.h"
#include "catalogue/named_structures_ddl.h"

namespace quor::release {

namespace {

// STATUS starts as 'PENDENTE' and NRO_PREMIOS as 1 when an insert leaves them out. estruturas9171
// creates this table together with its generator and trigger through createKeyedTable.
const char* const kCreateVendaSorteios =
    "CREATE TABLE VENDA_SORTEIOS (\n"
    "    ID              INTEGER NOT NULL,\n"
    "    NOME_SORTEIO    VARCHAR(100) COLLATE NONE,\n"
    "    DT_INICIAL      DATE,\n"
    "    DT_FINAL        DATE,\n"
    "    DT_SORTEIO      DATE,\n"
    "    DT_ALTERACAO    TIMESTAMP,\n"
    "    TIPO_VENDA      VARCHAR(15) COLLATE NONE,\n"
    "    VENDA_SORTEADA  VARCHAR(250) COLLATE NONE,\n"
    "    NRO_PREMIOS     INTEGER DEFAULT 1,\n"
    "    STATUS          VARCHAR(14) DEFAULT 'PENDENTE' COLLATE NONE,\n"
    "    CONSTRAINT PK_VENDA_SORTEIOS PRIMARY KEY (ID)\n"
    ")";

// DT_ALTERACAO defaults to the current timestamp and SITUACAO to 'ABERTO'. OBSERVACAO is a text
// blob (SUB_TYPE 1).
const char* const kCreateCovalescentes =
    "CREATE TABLE COVALESCENTES (\n"
    "    ID                   INTEGER NOT NULL,\n"
    "    ID_USUARIO           INTEGER,\n"
    "    ID_CLIENTE           INTEGER,\n"
    "    ID_DEPENDENTE        INTEGER,\n"
    "    NOME_ITEM            VARCHAR(100) COLLATE NONE,\n"
    "    DT_SAIDA             DATE,\n"
    "    DT_PREVISAO_RETORNO  DATE,\n"
    "    DT_DEVOLUCAO         DATE,\n"
    "    DT_ALTERACAO         TIMESTAMP DEFAULT CURRENT_TIMESTAMP,\n"
    "    QUANTIDADE           INTEGER,\n"
    "    SITUACAO             VARCHAR(25) DEFAULT 'ABERTO' COLLATE NONE,\n"
    "    OBSERVACAO           BLOB SUB_TYPE 1 SEGMENT SIZE 1,\n"
    "    VLR_UNITARIO         DECIMAL(18,6),\n"
    "    VLR_TOTAL            DECIMAL(18,6),\n"
    "    CONSTRAINT PK_COVALESCENTES PRIMARY KEY (ID)\n"
    ")";

// A single ALTER TABLE that adds eight columns to CLIENTES_DEPENDENTES. New rows get STATUS
// 'ATIVO' by default.
const char* const kDependentes =
    "ALTER TABLE CLIENTES_DEPENDENTES ADD DT_INCLUSAO DATE, ADD DT_FALECIMENTO DATE, "
    "ADD SEXO CHAR(1) COLLATE NONE, ADD RELIGIAO VARCHAR(50) COLLATE NONE, "
    "ADD CPF VARCHAR(11) COLLATE NONE, ADD RG VARCHAR(14) COLLATE NONE, "
    "ADD STATUS VARCHAR(14) DEFAULT 'ATIVO' COLLATE NONE, ADD OBS BLOB SUB_TYPE 1 SEGMENT SIZE 1";

// Adds five columns to CLIENTES in one statement, none of them with a default.
const char* const kClientesContrato =
    "ALTER TABLE CLIENTES ADD DT_CONTRATO DATE, ADD DT_FALECIMENTO DATE, "
    "ADD STATUS_CONTRATO VARCHAR(14) COLLATE NONE, ADD RELIGIAO VARCHAR(50) COLLATE NONE, "
    "ADD PLANO VARCHAR(60) COLLATE NONE";

}  // namespace

const char* const kGrupoCabecalhoIbsCbs =
    " ADD BASE_IBSCBS NUMERIC(18, 4) DEFAULT 0, ADD VALOR_CBS NUMERIC(18, 4) DEFAULT 0,"
    " ADD VALOR_IBS NUMERIC(18, 4) DEFAULT 0, ADD VALOR_IBSUF NUMERIC(18, 4) DEFAULT 0,"
    " ADD VALOR_IBSMUN NUMERIC(18, 4) DEFAULT 0";

// IBSCBS_CST defaults to '000' and CCLASSTRIB to '000001'. Every numeric column is NUMERIC(18,4)
// DEFAULT 0.
const char* const kGrupoItemIbsCbs =
    " ADD IBSCBS_CST VARCHAR(3) DEFAULT '000', ADD CCLASSTRIB VARCHAR(6) DEFAULT '000001',"
    " ADD TAXA_CBS NUMERIC(18, 4) DEFAULT 0, ADD TAXA_IBSUF NUMERIC(18, 4) DEFAULT 0,"
    " ADD TAXA_IBSMUN NUMERIC(18, 4) DEFAULT 0, ADD BASE_IBSCBS NUMERIC(18, 4) DEFAULT 0,"
    " ADD VALOR_CBS NUMERIC(18, 4) DEFAULT 0, ADD VALOR_IBS NUMERIC(18, 4) DEFAULT 0,"
    " ADD VALOR_IBSUF NUMERIC(18, 4) DEFAULT 0, ADD VALOR_IBSMUN NUMERIC(18, 4) DEFAULT 0,"
    " ADD TAXA_RED_ALIQ_CBS NUMERIC(18, 4) DEFAULT 0,"
    " ADD TAXA_RED_ALIQEFET_CBS NUMERIC(18, 4) DEFAULT 0,"
    " ADD TAXA_RED_ALIQ_IBSUF NUMERIC(18, 4) DEFAULT 0,"
    " ADD TAXA_RED_ALIQEFET_IBSUF NUMERIC(18, 4) DEFAULT 0,"
    " ADD TAXA_RED_ALIQ_IBSMUN NUMERIC(18, 4) DEFAULT 0,"
    " ADD TAXA_RED_ALIQEFET_IBSMUN NUMERIC(18, 4) DEFAULT 0";

// Unlike the IBS/CBS groups, these columns have no default, so rows that already exist hold NULL
// in them after the ALTER.
const char* const kRetencaoCabecalho =
    " ADD VALOR_IBSMONRET  NUMERIC( 18, 4), ADD VALOR_CBSMONRET  NUMERIC( 18, 4)";

// Starts with the same two columns as kRetencaoCabecalho, then adds the two ANP columns, again
// with no defaults.
const char* const kRetencaoItem =
    " ADD VALOR_IBSMONRET  NUMERIC( 18, 4), ADD VALOR_CBSMONRET  NUMERIC( 18, 4),"
    " ADD ANP_AD_REM_RET_IBS  NUMERIC( 18, 4), ADD ANP_AD_REM_RET_CBS  NUMERIC( 18, 4)";

// Begins partway through a column list and ends with ",\n". The CREATE text that includes it must
// therefore supply the columns before VALOR and at least one column or constraint after
// ENDTOEND_PIX.
const char* const kColunasPagamentoTefPix =
    "    VALOR                 DECIMAL(18,6),\n"
    "    NSU                   VARCHAR(30) COLLATE NONE,\n"
    "    ESTORNO               CHAR(1) COLLATE NONE,\n"
    "    CODIGO_REDE           VARCHAR(10) COLLATE NONE,\n"
    "    CNPJ_REDE             VARCHAR(14) COLLATE NONE,\n"
    "    REDE                  VARCHAR(50) COLLATE NONE,\n"
    "    CARTAO_DC             CHAR(1) COLLATE NONE,\n"
    "    CODIGO_BANDEIRA       VARCHAR(10) COLLATE NONE,\n"
    "    BANDEIRA              VARCHAR(100) COLLATE NONE,\n"
    "    TEF_1VIA              BLOB SUB_TYPE 1 SEGMENT SIZE 80,\n"
    "    TEF_2VIA              BLOB SUB_TYPE 1 SEGMENT SIZE 80,\n"
    "    TXID_PIX              VARCHAR(300) COLLATE NONE,\n"
    "    TROCO_VALOR_RECEBIDO  DECIMAL(18,2),\n"
    "    TROCO                 DECIMAL(18,2),\n"
    "    UUID_FORM_PGATO       VARCHAR(300) COLLATE NONE,\n"
    "    ENDTOEND_PIX          VARCHAR(300) COLLATE NONE,\n";

const char* const kAddFavoritos = "ALTER TABLE PRODUTOS ADD FAVORITOS CHAR(     1)";
const char* const kAddMobileVendeSemEstoque =
    "ALTER TABLE PARAMETROS ADD MOBILE_VENDE_SEM_ESTOQUE CHAR( 1) DEFAULT 'S'";

// Builds one INSERT per form, with a fixed column list in which only the sigla column name
// changes. Every value except id is put between single quotes exactly as written, so no text may
// contain a quote. For tabela T, colunaSigla SIGLA and a form with id 3, the statement begins
// INSERT INTO T (ID, CODIGO, ..., SIGLA, VISIVEL) VALUES (3, '...
std::vector<Logged> insertsFormasPagamento(const std::string& tabela,
                                           const std::string& colunaSigla,
                                           const std::vector<FormaPagamento>& formas,
                                           const std::string& line) {
    const std::string insert = "INSERT INTO " + tabela +
                               " (ID, CODIGO, DESCRICAO, TEF, IMPRIME_VINCULADO, PERMITE_TROCO, "
                               "TEF_TIPO_GP, GERA_PARCELAS, " +
                               colunaSigla + ", VISIVEL) VALUES (";
    auto q = [](const char* text) { return std::string("'") + text + "'"; };
    std::vector<Logged> statements;
    for (const auto& f : formas) {
        statements.push_back({insert + std::to_string(f.id) + ", " + q(f.codigo) + ", " +
                                  q(f.descricao) + ", " + q(f.tef) + ", " + q(f.imprimeVinculado) +
                                  ", " + q(f.permiteTroco) + ", " + q(f.tefTipoGp) + ", " +
                                  q(f.geraParcelas) + ", " + q(f.sigla) + ", " + q(f.visivel) +
                                  ");",
                              ""});
    }
    // The check keeps back() from being called on an empty vector: an empty formas returns an
    // empty vector, and line is then attached to nothing.
    if (!statements.empty()) statements.back().line = line;
    return statements;
}

void estruturas9171(StatementRunner& run, const std::string& build) {
    const std::string release = " Release " + build;
    createKeyedTable(run, {"VENDA_SORTEIOS", kCreateVendaSorteios, "47/" + release + " ...",
                           "48/" + release + " ...", "49/" + release + " ..."});
    run.guarded(kDependentes,
                "50/ " + release + " ALTER TABLE CLIENTES_DEPENDENTES ADD DT_INCLUSAO DATE");
    run.guarded(kClientesContrato, "51/ " + release + " ALTER TABLE CLIENTES ADD DT_CONTRATO DATE");
    run.guarded(kCreateCovalescentes, "52/" + release + " CREATE TABLE COVALESCENTES...");
    // Unlike VENDA_SORTEIOS, COVALESCENTES gets its generator and trigger in two separate
    // statements, each with its own log line.
    run.guarded(ddl::generator("COVALESCENTES_GEN"),
                "53/" + release + " CREATE GENERATOR COVALESCENTES_GEN;...");
    run.guarded(ddl::keyTrigger("COVALESCENTES_BI", "COVALESCENTES", "COVALESCENTES_GEN"),
                "54/" + release +
                    " CREATE TRIGGER COVALESCENTES_BI FOR COVALESCENTES ACTIVE BEFORE INSERT "
                    "POSITION 0 AS ...");
}

}  // namespace quor::release
