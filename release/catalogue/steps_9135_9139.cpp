// Builds 9135 to 9139: permission modules and their regrouping, fines and discounts on
// receivables receipts, cheque status, the pre-sale tables with the apportionment procedure,
// certificates for the received-invoice manifest, the audit trail, import origins, MDF-e freight,
// a key generator for purchase invoices, product subgroups and barcodes, the NFC-e numbering
// guard, the user access log, many indexes, two more modules and a second backup folder.
#include "catalogue/catalogue.h"
#include "catalogue/keyed_table.h"
#include "catalogue/steps_9115_9123_support.h"
#include "catalogue/steps_9135_9139_tables.h"
#include "reference_data/reference_data.h"
#include "reference_data/row_helpers.h"

namespace quor::release {

namespace {

// Defines the schema steps for builds 9135 to 9139, each a function taking a StepContext and
// sending statements through ctx.run in a fixed order. Single statements go through guarded, each
// with its log line. Several statements sent as one query go through block. Steps with their own
// logic go through guard lambdas. Helpers here build the statement lists and line texts: module
// inserts, the regrouping updates, and the NFC-e indexes numbered from 25. Columns are always
// added before the updates that fill them. Build 9135 loads the issuer data first and uses it only
// in its last update. Build 9138 inserts its modules before it aligns user permissions.
std::string insertModulo(int id, const std::string& grupo, const std::string& descricao) {
    // Every module starts with STATUS 'Livre'. For example, (107, "Contas Receber", "Dispensar
    // Multa") gives INSERT INTO USUARIO_MODULOS (ID, GRUPO, DESCRICAO, STATUS) VALUES (107,
    // 'Contas Receber', 'Dispensar Multa', 'Livre');
    return "INSERT INTO USUARIO_MODULOS (ID, GRUPO, DESCRICAO, STATUS) VALUES (" +
           std::to_string(id) + ", '" + grupo + "', '" + descricao + "', 'Livre');";
}

// Modules 106 to 115. Each insert stands in its own guard: step 9129 already wrote module 110
// with another function, and one taken ID must not cost the permissions of the modules after
// it. The line follows the last insert, as it always has.
void insereModulos9135(StatementRunner& run) {
    // This is a local table of the ten modules, inserted in array order from 106 to 115.
    const struct {
        int id;
        const char* grupo;
        const char* descricao;
    } modulos[] = {
        {106, "Contas Receber", "Baixar Contas a Receber Retroativo"},
        {107, "Contas Receber", "Dispensar Multa"},
        {108, "Contas Receber", "Permitir Desconto"},
        {109, "Clientes", "Central do Cliente"},
        {110, "Clientes", "Vendas do Periodo"},
        {111, "Clientes", "Produtos Vendidos"},
        {112, "Resultados", "Curva ABC"},
        {113, "Resultados", "Relatorios"},
        {114, "Fornecedores", "Central do Forcededor"},
        {115, "Fornecedores", "Manifestacao de NFe"},
    };
    // Each of the other nine IDs passes an empty line, so one line is written, after module 115.
    for (const auto& m : modulos)
        run.guarded(insertModulo(m.id, m.grupo, m.descricao),
                    m.id == 115 ? "1/ Release 9135  INSERT INTO BANCO ..." : "");
}

// The 21 updates that regroup the modules, on one query; the line after the last.
std::vector<Logged> reagrupaModulos() {
    // The updates are sent in list order. The group moves come first, then the blocks on IDs 1 and
    // 2, then the blocks on whole groups and descriptions.
    std::vector<Logged> updates;
    // Nine IDs go to 'Contas Receber'. Together with the seven below, the two status blocks and
    // the three single updates, they make the 21 statements.
    for (int id : {9, 12, 21, 28, 29, 45, 46, 50, 94})
        updates.push_back({"UPDATE USUARIO_MODULOS SET GRUPO = 'Contas Receber' where id = " +
                               std::to_string(id) + "; ",
                           ""});
    for (int id : {10, 13, 19, 47, 48, 49, 51})
        updates.push_back({"UPDATE USUARIO_MODULOS SET GRUPO = 'Contas Pagar' where id = " +
                               std::to_string(id) + "; ",
                           ""});
    // IDs 1 and 2 are blocked by ID, and the next two updates block by group and by description
    // whatever IDs those rows have.
    for (int id : {1, 2})
        updates.push_back({"UPDATE USUARIO_MODULOS SET STATUS = 'Bloqueio' where id = " +
                               std::to_string(id) + "; ",
                           ""});
    updates.push_back(
        {"UPDATE USUARIO_MODULOS SET STATUS = 'Bloqueio' where GRUPO = 'Seguranca'; ", ""});
    updates.push_back(
        {"UPDATE USUARIO_MODULOS SET STATUS = 'Bloqueio' where DESCRICAO = 'Comandos SQL'; ", ""});
    // STATUS, not GRUPO: the statement has always read so.
    updates.push_back(
        {"UPDATE USUARIO_MODULOS SET STATUS = 'Clientes' where DESCRICAO = 'Vendas do Período'; ",
         "7/ Release 9135 UPDATE USUARIO_MODULOS ..."});
    return updates;
}

// The leading space makes the text join a table name directly. std::string("ALTER TABLE DAV") +
// this gives "ALTER TABLE DAV ADD IMPORTACAO_ID INTEGER, ADD IMPORTACAO_ORIGEM VARCHAR(30)".
const char* const kColunasImportacao =
    " ADD IMPORTACAO_ID INTEGER, ADD IMPORTACAO_ORIGEM VARCHAR(30)";

// Each row is one freight instalment of an MDF-e, linked through ID_MDFE and holding its number,
// due date and value.
const char* const kCreateMdfeParcelamentoFrete =
    "CREATE TABLE MDFE_PARCELAMENTO_FRETE (\n"
    "    ID          INTEGER NOT NULL,\n"
    "    ID_MDFE     INTEGER,\n"
    "    PARCELA     INTEGER,\n"
    "    VENCIMENTO  DATE,\n"
    "    VALOR       DECIMAL(18,6) DEFAULT 0,\n"
    "    PRIMARY KEY (ID)\n"
    ")";

const char* const kCreateMdfeComponenteFrete =
    "CREATE TABLE MDFE_COMPONENTE_FRETE (\n"
    "    ID         INTEGER NOT NULL,\n"
    "    ID_MDFE    INTEGER,\n"
    "    TIPO       INTEGER,\n"
    "    DESCRICAO  VARCHAR(60) COLLATE NONE,\n"
    "    VALOR      DECIMAL(18,6) DEFAULT 0,\n"
    "    PRIMARY KEY (ID)\n"
    ")";

// Each subgroup hangs under a product group through ID_GRUPO and carries its own discount, which
// defaults to 0. PRODUTOS gains the SUBGRUPO column in the same build.
const char* const kCreateProdutosSubgrupo =
    "CREATE TABLE PRODUTOS_SUBGRUPO (\n"
    "    ID        INTEGER NOT NULL,\n"
    "    ID_GRUPO  INTEGER,\n"
    "    SUBGRUPO  VARCHAR(20) COLLATE NONE,\n"
    "    DESCONTO  NUMERIC(18,2) DEFAULT 0,\n"
    "    CONSTRAINT PK_PRODUTOS_SUBGRUPO PRIMARY KEY (ID)\n"
    ")";

// Right after creating this table, CriaEstruturaTabelas9137 adds a UNIQUE constraint on
// DT_SERIE_AMB, so a second row with the same value is refused.
const char* const kCreateNfceAux =
    "CREATE TABLE NFCE_AUX (\n"
    "    ID            INTEGER NOT NULL,\n"
    "    ID_USER       INTEGER,\n"
    "    DT_SERIE_AMB  VARCHAR(30),\n"
    "    PRIMARY KEY (ID)\n"
    ")";

// MODULO holds at most 15 characters, and date and time are kept in separate columns next to the
// computer name.
const char* const kCreateUsuarioLog =
    "CREATE TABLE USUARIO_LOG (\n"
    "    ID               INTEGER NOT NULL,\n"
    "    ID_USUARIO       INTEGER,\n"
    "    MODULO           VARCHAR(15) COLLATE NONE,\n"
    "    HORA_LOG         TIME,\n"
    "    DATA_LOG         DATE,\n"
    "    NOME_COMPUTADOR  VARCHAR(100),\n"
    "    CONSTRAINT PK_USUARIO_LOG PRIMARY KEY (ID)\n"
    ")";

// Holds extra barcodes for a product, one row for each code, linked through ID_PRODUTO.
const char* const kCreateProdutosBarras =
    "CREATE TABLE PRODUTOS_BARRAS (\n"
    "    ID           INTEGER NOT NULL,\n"
    "    ID_PRODUTO   INTEGER,\n"
    "    BARRAS_VINC  VARCHAR(30) COLLATE NONE,\n"
    "    CONSTRAINT PK_PRODUTOS_BARRAS PRIMARY KEY (ID)\n"
    ")";

// The NFC-e and DAV indexes of 9137, on one query, each followed by its line.
std::vector<Logged> indicesNfce() {
    // The seven indexes are sent on one query, and each carries its own line.
    std::vector<Logged> indices;
    int linha = 25;
    for (const char* sql : {"CREATE INDEX NFCE_IDX1 ON NFCE (NFCE_NUMERO);",
                            "CREATE DESCENDING INDEX NFCE_IDX2 ON NFCE (NFCE_NUMERO);",
                            "CREATE INDEX NFCE_IDX3 ON NFCE (ID_USUARIO);",
                            "CREATE INDEX NFCE_IDX4 ON NFCE (DATA_VENDA);",
                            "CREATE INDEX NFCE_IDX5 ON NFCE (STATUS_VENDA);",
                            "CREATE INDEX NFCE_IDX6 ON NFCE (NFCE_STATUS);",
                            "CREATE INDEX DAV_IDX1 ON DAV (STATUS_VENDA);"})
        indices.push_back(
            {sql, std::to_string(linha++) + "/ Release 9137 Criacao de Index: " + sql + "  ..."});
    return indices;
}

// A module of group "Frente" inserted only when missing; the line is written in both cases.
void moduloFrente(StepContext& ctx, const std::string& descricao, const std::string& linha) {
    // The check, the insert and the log run inside one guard, in that order. A failure in the
    // check or the insert skips the line, and the guard handles it without ending the step.
    ctx.run.guard([&] {
        if (!ctx.rows.ChkExistModulosComplementos("Frente", descricao))
            ctx.rows.FnInsertModulosComplementos("Frente", descricao);
        ctx.run.log(linha);
    });
}

}  // namespace

void CriaEstruturaTabelas9135(StepContext& ctx) {
    // This alias is used by all the rest of this step.
    auto& run = ctx.run;
    // The issuer is read before any change is made, and its CNPJ and UF are used only in the
    // closing MDE update.
    const TEmitenteVO emitente = CarregaEmitenteGeral(run);

    // The new modules are inserted before the regrouping block runs, so modules 107 and 108 are
    // already present when it runs.
    insereModulos9135(run);
    run.guarded("ALTER TABLE PARAMETROS ADD MULTA_TAXA NUMERIC( 18, 2)",
                "2/ Release 9135 ALTER TABLE PARAMETROS ADD MULTA_TAXA NUMERIC( 18, 2) ...");
    run.guarded("UPDATE PARAMETROS SET MULTA_TAXA = 2 ",
                "3/ Release 9135 UPDATE PARAMETROS SET MULTA_TAXA = 2 ...");
    run.guarded("ALTER TABLE USUARIO_PERMISSOES ADD SILENT CHAR(     1)",
                "4/ Release 9135 ALTER TABLE USUARIO_PERMISSOES ADD SILENT CHAR(     1) ...");
    run.guarded("UPDATE USUARIO_PERMISSOES SET SILENT = 'N' ",
                "5/ Release 9135 UPDATE USUARIO_PERMISSOES SET SILENT = 'N' ...");
    run.guarded("ALTER TABLE EMITENTE ADD STATUS_ACESS VARCHAR(600)",
                "6/ Release 9135 ALTER TABLE EMITENTE ADD STATUS_ACESS VARCHAR(600) ...");
    run.block(reagrupaModulos());
    run.guarded(
        "ALTER TABLE RECIBO_RECEBER_ITENS ADD VALOR_MULTA NUMERIC( 18, 2)",
        "8/ Release 9135 ALTER TABLE RECIBO_RECEBER_ITENS ADD VALOR_MULTA NUMERIC( 18, 2) ...");
    run.guarded("UPDATE RECIBO_RECEBER_ITENS SET VALOR_MULTA = 0 ",
                "9/ Release 9135 UPDATE RECIBO_RECEBER_ITENS SET VALOR_MULTA = 0 ...");
    run.guarded("ALTER TABLE RECIBO_RECEBER ADD TIPO_BAIXA  VARCHAR(    30)",
                "10/ Release 9135 ALTER TABLE RECIBO_RECEBER ADD TIPO_BAIXA  VARCHAR(    30) ...");
    run.guarded(
        "ALTER TABLE RECIBO_TOTAL_TIPO_PGTO ADD TROCO NUMERIC( 18, 2)",
        "11/ Release 9135 ALTER TABLE RECIBO_TOTAL_TIPO_PGTO ADD TROCO NUMERIC( 18, 2) ...");
    run.guarded("UPDATE RECIBO_TOTAL_TIPO_PGTO SET TROCO = 0 ",
                "12/ Release 9135 UPDATE RECIBO_TOTAL_TIPO_PGTO SET TROCO = 0 ...");
    run.guarded(
        "ALTER TABLE NFCE_CONFIGURACAO ADD DEDUZIR_ICMS_DESONERADO CHAR(     1)  COLLATE NONE",
        "13/ Release 9135 ALTER TABLE NFCE_CONFIGURACAO ADD DEDUZIR_ICMS_DESONERADO CHAR(     "
        "1)  COLLATE NONE ...");
    run.guarded("UPDATE NFCE_CONFIGURACAO SET DEDUZIR_ICMS_DESONERADO = 'S' ",
                "14/ Release 9135 UPDATE NFCE_CONFIGURACAO SET DEDUZIR_ICMS_DESONERADO = 'S' ...");
    run.guarded("ALTER TABLE RECIBO_RECEBER ADD VLR_DESCONTO NUMERIC( 18, 2)",
                "15/ Release 9135 ALTER TABLE RECIBO_RECEBER ADD VLR_DESCONTO NUMERIC( 18, 2) ...");
    run.guarded(
        "ALTER TABLE CONTAS_RECEBER ADD HORA_EMISSAO TIME DEFAULT CURRENT_TIME, "
        "ADD CHEQUE_SITUACAO VARCHAR(    30) DEFAULT 'CARTEIRA' COLLATE NONE, "
        "ADD CHEQUE_PORTADOR VARCHAR(   300)",
        "16/ Release 9135 ALTER TABLE CONTAS_RECEBER ADD HORA_EMISSAO TIME ...");
    // Only cheques (TIPO_DOC = 'CH') are set to 'CARTEIRA'; rows of any other type keep whatever
    // the new column holds.
    run.guarded("UPDATE CONTAS_RECEBER SET CHEQUE_SITUACAO = 'CARTEIRA' WHERE TIPO_DOC = 'CH' ",
                "17/ Release 9135 UPDATE CONTAS_RECEBER SET CHEQUE_SITUACAO = 'CARTEIRA' WHERE "
                "TIPO_DOC = 'CH' ...");
    run.block({{"ALTER TABLE DAV ADD MODO  VARCHAR(    20)", ""},
               {"ALTER TABLE DAV ADD INDICADOR  VARCHAR(    20)",
                "18/ Release 9135 ALTER TABLE DAV ADD MODO  VARCHAR(    20) ..."}});
    run.log("19/ Release 9135 Foi removido ...");
    run.guarded("UPDATE DAV SET MODO = 'MEI', INDICADOR = 'MEI' ",
                "20/ Release 9135 UPDATE DAV SET MODO = MEI ...");
    run.log("21/ Release 9135 Removido ...");
    run.block(
        {{"CREATE ASC INDEX I_DAV_ITENS_ ON DAV_ITENS (ID_DAV);", ""},
         {"CREATE ASC INDEX I_DAV_TOTAL_TIPO_PGTO_ ON DAV_TOTAL_TIPO_PGTO (ID_VENDA_CABECALHO);",
          ""},
         {"CREATE ASC INDEX I_NFCE_ITENS_ ON NFCE_ITENS (ID_NFCE);", ""},
         {"CREATE ASC INDEX I_NFCE_TOTAL_TIPO_PGTO_ ON NFCE_TOTAL_TIPO_PGTO (ID_VENDA_CABECALHO);",
          ""},
         {"CREATE ASC INDEX I_CONTAS_RECEBER_ ON CONTAS_RECEBER (ID_GERADO_CAIXA);",
          "22/ Release 9135 Criacao de Index: DAV_ITENS, DAV_TOTAL_TIPO_PGTO  ..."}});
    run.log("23/ Release 9135 removido ...");
    run.log("24/ Release 9135 Removido ...");
    run.guarded("ALTER TABLE NFCE DROP ID_DAV ",
                "25/ Release 9135 ALTER TABLE NFCE DROP ID_DAV ...");
    // The operation type comes from the model. Model '65' becomes 'NFCe' and model '59' becomes
    // 'SAT', and rows with any other model are left unchanged.
    run.block(
        {{"UPDATE NFCE SET TIPO_OPERACAO = 'NFCe' where NFCE_MODELO = '65' ", ""},
         {"UPDATE NFCE SET TIPO_OPERACAO = 'SAT' where NFCE_MODELO = '59' ",
          "26/ Release 9135 UPDATE NFCE SET TIPO_OPERACAO = 'NFCe' where NFCE_MODELO = '65' ..."}});
    run.block({{"CREATE ASC INDEX I_CLIENTES_RAZAO_ ON CLIENTES (RAZ_SOCIAL);", ""},
               {"CREATE ASC INDEX I_CLIENTES_FANTASIA_ ON CLIENTES (CLIENTE);",
                "27/ Release 9135 CREATE ASC INDEX I_CLIENTES_ID_ ON CLIENTES (ID_CLIENTE)  ..."}});
    run.guarded("CREATE ASC INDEX I_MDE_LOG_ ON MDE_LOG (ID_MDE);",
                "28/ Release 9135 CREATE ASC INDEX I_MDE_LOG_ ON MDE_LOG (ID_MDE);  ...");
    run.guarded(
        "ALTER TABLE MDE ADD DATA_HORA_AUTORIZACAO            TIMESTAMP, "
        "ADD CNPJ_CERTIFICADO VARCHAR(    20) COLLATE NONE, "
        "ADD UF_CERTIFICADO VARCHAR(     2) COLLATE NONE, "
        "ADD ULTIMA_MANIFESTACAO VARCHAR(    30) COLLATE NONE",
        "29/ Release 9135 ALTER TABLE MDE ADD DATA_HORA_AUTORIZACAO            TIMESTAMP ...");
    // Only rows with MANIFESTACAO = 'S' get the confirmation text; other rows keep the new column
    // as it is.
    run.guarded(
        "UPDATE MDE SET ULTIMA_MANIFESTACAO = '1-Confirmação da Operação' WHERE "
        "MANIFESTACAO = 'S' ",
        "30/ Release 9135 UPDATE MDE SET ULTIMA_MANIFESTACAO = '1-Confirmação da Operação' "
        "WHERE MANIFESTACAO = 'S' ...");
    // This needs the column added by the ALTER above. It copies EMISSAO into every MDE row, since
    // there is no WHERE.
    run.guarded("UPDATE MDE SET DATA_HORA_AUTORIZACAO = EMISSAO ",
                "30b/ Release 9135 UPDATE MDE SET DATA_HORA_AUTORIZACAO = EMISSAO ...");
    createKeyedTable(run,
                     {"MDE_CERTIFICADOS", tabelas9135::kMdeCertificados,
                      "31/ Release 9135 CREATE TABLE MDE_CERTIFICADOS ...",
                      "32/ Release 9135 CREATE GENERATOR MDE_CERTIFICADOS_GEN; ...",
                      "33/ Release 9135 CREATE TRIGGER MDE_CERTIFICADOS_ID FOR MDE_CERTIFICADOS "
                      "ACTIVE BEFORE INSERT POSITION 0 AS ..."});
    // The audit tables are created one statement at a time rather than through createKeyedTable.
    // Both tables come first, then both generators, then both triggers, numbered 34 to 39.
    run.guarded(tabelas9135::kAuditagem, "34/ Release 9135 CREATE TABLE AUDITAGEM ...");
    run.guarded(tabelas9135::kAuditagemItens, "35/ Release 9135 CREATE TABLE AUDITAGEM_ITENS ...");
    run.guarded(ddl::keyGenerator("AUDITAGEM"),
                "36/ Release 9135 CREATE GENERATOR AUDITAGEM_GEN; ...");
    run.guarded(ddl::keyGenerator("AUDITAGEM_ITENS"),
                "37/ Release 9135 CREATE GENERATOR AUDITAGEM_ITENS_GEN; ...");
    run.guarded(ddl::keyTrigger("AUDITAGEM"),
                "38/ Release 9135 CREATE TRIGGER AUDITAGEM_ID FOR AUDITAGEM ACTIVE BEFORE INSERT "
                "POSITION 0 AS ...");
    run.guarded(
        ddl::keyTrigger("AUDITAGEM_ITENS"),
        "39/ Release 9135 CREATE TRIGGER AUDITAGEM_ITENS_ID FOR AUDITAGEM_ITENS ACTIVE BEFORE "
        "INSERT POSITION 0 AS ...");
    run.guarded(
        "ALTER TABLE RECIBO_RECEBER_ITENS ADD VALOR_TITULO                 NUMERIC( 18, 2), "
        "ADD VALOR_TITULO_PARC NUMERIC( 18, 2)",
        "40/ Release 9135 ALTER TABLE RECIBO_RECEBER_ITENS ADD VALOR_TITULO                 "
        "NUMERIC( 18, 2), ...");
    // Both the empty string and NULL are tested because in SQL they are different values, and
    // either one ends as 'PZ'.
    run.guarded(
        "UPDATE CONTAS_RECEBER SET tipo_doc = 'PZ' WHERE ((tipo_doc = '') or (tipo_doc is null)) ",
        "41/ Release 9135 UPDATE CONTAS_RECEBER SET tipo_doc = 'PZ' WHERE ((tipo_doc = '') or "
        "(tipo_doc is null)) ...");
    run.guarded("ALTER TABLE MDE_LOG ADD CSTAT VARCHAR(    10)  COLLATE NONE",
                "42/ Release 9135 ALTER TABLE MDE_LOG ADD CSTAT VARCHAR(    10)  COLLATE NONE ...");

    // The three PRVD tables follow the same order as the audit tables, with tables, then
    // generators, then triggers, and their indexes after that.
    run.guarded(tabelas9135::kPrvd, "43/ Release 9135 CREATE TABLE PRVD ...");
    run.guarded(tabelas9135::kPrvdItens, "44/ Release 9135 CREATE TABLE PRVD_ITENS ...");
    run.guarded(tabelas9135::kPrvdTotalTipoPgto,
                "45/ Release 9135 CREATE TABLE PRVD_TOTAL_TIPO_PGTO ...");
    run.guarded(ddl::keyGenerator("PRVD"), "46/ Release 9135 CREATE GENERATOR PRVD_GEN; ...");
    run.guarded(ddl::keyGenerator("PRVD_ITENS"),
                "47/ Release 9135 CREATE GENERATOR PRVD_ITENS_GEN; ...");
    run.guarded(ddl::keyGenerator("PRVD_TOTAL_TIPO_PGTO"),
                "48/ Release 9135 CREATE GENERATOR PRVD_TOTAL_TIPO_PGTO_GEN; ...");
    run.guarded(
        ddl::keyTrigger("PRVD"),
        "49/ Release 9135 CREATE TRIGGER PRVD_ID FOR PRVD ACTIVE BEFORE INSERT POSITION 0 AS ...");
    run.guarded(ddl::keyTrigger("PRVD_ITENS"),
                "50/ Release 9135 CREATE TRIGGER PRVD_ITENS_ID FOR PRVD_ITENS ACTIVE BEFORE INSERT "
                "POSITION 0 AS ...");
    run.guarded(ddl::keyTrigger("PRVD_TOTAL_TIPO_PGTO"),
                "51/ Release 9135 CREATE TRIGGER PRVD_TOTAL_TIPO_PGTO_ID FOR PRVD_TOTAL_TIPO_PGTO "
                "ACTIVE BEFORE INSERT POSITION 0 AS ...");
    run.block(
        {{"CREATE ASC INDEX I_PRVD_ITENS_ ON PRVD_ITENS (ID_PRVD);", ""},
         {"CREATE ASC INDEX I_PRVD_TOTAL_TIPO_PGTO_ ON PRVD_TOTAL_TIPO_PGTO (ID_VENDA_CABECALHO);",
          "52/ Release 9135 Criacao de Index: PRVD_ITENS, PRVD_TOTAL_TIPO_PGTO  ..."}});
    // The procedure step never raises: the line is written whether it created the procedure.
    run.guard([&] {
        // This runs only after the PRVD tables, generators, triggers and indexes have been sent.
        CriaProcedureRumTimeRateioPrevenda(ctx);
        run.log("53/ Release 9135 Criação SP Rateio da Prevenda ...");
    });

    run.guarded(std::string("ALTER TABLE DAV") + kColunasImportacao,
                "54/ Release 9135 ALTER TABLE DAV ADD IMPORTACAO_ID INTEGER ...");
    run.guarded(std::string("ALTER TABLE NFCE") + kColunasImportacao,
                "55/ Release 9135 ALTER TABLE NFCE ADD IMPORTACAO_ID INTEGER ...");
    run.guarded(std::string("ALTER TABLE PRVD") + kColunasImportacao,
                "56/ Release 9135 ALTER TABLE PRVD ADD IMPORTACAO_ID INTEGER ...");
    // Only rows whose SITUACAO is known and not 'DAV' are changed. A NULL SITUACAO makes the test
    // unknown, so those rows are left alone. CriaEstruturaTabelas9137 later renames 'IMPORTACAO'
    // to 'IMPORTADO'.
    run.guarded(
        "UPDATE DAV SET DESTINO = SITUACAO, SITUACAO = 'IMPORTACAO' WHERE (not SITUACAO = 'DAV') ",
        "57/ Release 9135 UPDATE DAV SET DESTINO = SITUACAO, SITUACAO = 'IMPORTACAO' WHERE "
        "(not SITUACAO = 'DAV') ...");
    run.guarded("ALTER TABLE ORDEM_SERVICO ADD ID_VENDEDOR  INTEGER",
                "58/ Release 9135 ALTER TABLE ORDEM_SERVICO ADD ID_VENDEDOR  INTEGER ...");
    // This needs the IMPORTACAO_ORIGEM column added to NFCE a few statements earlier.
    run.guarded("UPDATE NFCE SET IMPORTACAO_ORIGEM = TIPO_IMPORT ",
                "59/ Release 9135 UPDATE NFCE SET IMPORTACAO_ORIGEM = TIPO_IMPORT ...");
    // Unlike guarded, this call also takes the bare prefix "60/ Release 9135 " as a third text.
    run.guardedLoggingFailure("UPDATE NFCE SET IMPORTACAO_ID = ID_IMPORT ",
                              "60/ Release 9135 UPDATE NFCE SET IMPORTACAO_ID = ID_IMPORT ...",
                              "60/ Release 9135 ");
    run.guardLoggingFailure(
        [&] {
            ctx.reference.FnAjustaMDeImportados();
            run.log("61 Release 9135 Ajusta MDe com importacao realizada ...");
        },
        "61 Release 9135 ");
    run.guarded("ALTER TABLE PARAMETROS ADD GTIN VARCHAR(    1)",
                "63/ Release 9135 ALTER TABLE PARAMETROS ADD GTIN VARCHAR(    1) ...");
    // The named parameters are bound from the issuer loaded at the start. With no WHERE clause,
    // every MDE row gets the same CNPJ and UF.
    run.guardedWith(
        "UPDATE MDE SET CNPJ_CERTIFICADO = :CNPJ_CERTIFICADO, UF_CERTIFICADO = :UF_CERTIFICADO ",
        {{"CNPJ_CERTIFICADO", emitente.CNPJ}, {"UF_CERTIFICADO", emitente.UF}},
        "64/64 Release 9135 UPDATE MDE SET DATA_HORA_AUTORIZACAO = EMISSAO ...");
}

void CriaEstruturaTabelas9136(StepContext& ctx) {
    auto& run = ctx.run;
    run.guarded("ALTER TABLE VEICULO ADD TIPO_TRANSPORTE INTEGER",
                "1/ Release 9136 ALTER TABLE VEICULO ADD TIPO_TRANSPORTE INTEGER ...");
    // Each run adds 1 to every row, so the value is correct only if this step runs once per
    // database. For example, a stored 0 becomes 1.
    run.guarded(
        "update MDFE_REBOQUE SET EMIT_TERC_TPPROPR = EMIT_TERC_TPPROPR + 1",
        "2/ Release 9136 update MDFE_REBOQUE SET EMIT_TERC_TPPROPR = EMIT_TERC_TPPROPR + 1 ...");
    // This reads VEICULO's own EMIT_TERC_TPPROPR, which the update above does not touch, and
    // stores it plus 1 in the new column.
    run.guarded("update VEICULO SET TIPO_TRANSPORTE = EMIT_TERC_TPPROPR + 1",
                "3/ Release 9136update VEICULO SET TIPO_TRANSPORTE = EMIT_TERC_TPPROPR + 1 ...");
    run.guarded(
        "update MDFE SET FRETE_VEICULO_EMIT_TERC_TPPROPR = FRETE_VEICULO_EMIT_TERC_TPPROPR + 1",
        "4/ Release 9136 update MDFE SET FRETE_VEICULO_EMIT_TERC_TPPROPR = "
        "FRETE_VEICULO_EMIT_TERC_TPPROPR + 1 ...");
    createKeyedTable(run, {"MDFE_PARCELAMENTO_FRETE", kCreateMdfeParcelamentoFrete,
                           "5/ Release 9136 CREATE TABLE MDFE_PARCELAMENTO_FRETE ...",
                           "6/ Release 9136 CREATE GENERATOR MDFE_PARCELAMENTO_FRETE_GEN; ...",
                           "7/ Release 9136 CREATE TRIGGER MDFE_PARCELAMENTO_FRETE_ID FOR "
                           "MDFE_PARCELAMENTO_FRETE ACTIVE BEFORE INSERT POSITION 0 AS ..."});
    createKeyedTable(run, {"MDFE_COMPONENTE_FRETE", kCreateMdfeComponenteFrete,
                           "8/ Release 9136 CREATE TABLE MDFE_COMPONENTE_FRETE ...",
                           "9/ Release 9136 CREATE GENERATOR MDFE_COMPONENTE_FRETE_GEN; ...",
                           "10/ Release 9136 CREATE TRIGGER MDFE_COMPONENTE_FRETE_ID FOR "
                           "MDFE_COMPONENTE_FRETE ACTIVE BEFORE INSERT POSITION 0 AS ..."});
    // The line names another step's statement; it has always read so.
    run.guarded(
        "ALTER TABLE MDFE ADD CONTRATANTE_NOME VARCHAR(60) COLLATE NONE, "
        "ADD CONTRATANTE_CPFCNPJ VARCHAR(14) COLLATE NONE, "
        "ADD CONTRATANTE_TIPO_DOC VARCHAR(20) COLLATE NONE, "
        "ADD RESP_PAGAMENTO_NOME VARCHAR(60) COLLATE NONE, "
        "ADD RESP_PAGAMENTO_CPFCNPJ VARCHAR(14) COLLATE NONE, "
        "ADD RESP_PAGAMENTO_TIPO_DOC VARCHAR(20) COLLATE NONE, "
        "ADD RESP_PAGAMENTO_VALOR_CONTRATO DECIMAL(18,6) DEFAULT 0, "
        "ADD RESP_PAGAMENTO_FRM_PAGTO INTEGER, "
        "ADD RESP_PAGAMENTO_CNPJ_IPEF VARCHAR(14) COLLATE NONE, "
        "ADD RESP_PAGAMENTO_COD_BANCO VARCHAR(5) COLLATE NONE, "
        "ADD RESP_PAGAMENTO_COD_AGENCIA VARCHAR(10) COLLATE NONE, "
        "ADD TIPO_TRANSPORTE VARCHAR(15) COLLATE NONE",
        "11/ Release 9136 ALTER TABLE PARAMETROS ADD MULTA_TAXA NUMERIC( 18, 2) ...");
}

void CriaEstruturaTabelas9137(StepContext& ctx) {
    auto& run = ctx.run;
    // The old trigger is dropped before the new generator and trigger are created for the same
    // table.
    run.guarded("DROP TRIGGER NOTA_COMPRA_I;", "1/ Release 9137 TRIGGER ...");
    run.guarded(ddl::keyGenerator("NOTA_COMPRA"),
                "2/ Release 9137 CREATE GENERATOR NOTA_COMPRA_GEN; ...");
    run.guarded(
        ddl::keyTrigger("NOTA_COMPRA"),
        "3/ Release 9137 CREATE TRIGGER NOTA_COMPRA_ID FOR NOTA_COMPRA ACTIVE BEFORE INSERT "
        "POSITION 0 AS ...");
    // This reads the highest existing ID so the new generator continues after it.
    const long long maiorId = run.readInteger("SELECT MAX(ID) AS MaiorID FROM NOTA_COMPRA");
    // The SET runs only when the maximum is positive; otherwise the generator keeps the value it
    // was created with. For example, a highest ID of 350 makes the next generated ID follow 350.
    if (maiorId > 0)
        run.guarded("SET GENERATOR NOTA_COMPRA_GEN TO " + std::to_string(maiorId),
                    "4/ Release 9137 SET GENERATOR NOTA_COMPRA_GEN TO ...");
    run.guarded(
        "ALTER TABLE ORCAMENTO_ITENS ADD TAXA_DESCONTO  NUMERIC( 18, 2)",
        "5/ Release 9137 ALTER TABLE ORCAMENTO_ITENS ADD TAXA_DESCONTO  NUMERIC( 18, 2) ...");
    createKeyedTable(run,
                     {"PRODUTOS_SUBGRUPO", kCreateProdutosSubgrupo,
                      "6/ Release 9137 CREATE TABLE PRODUTOS_SUBGRUPO ...",
                      "7/ Release 9137 CREATE GENERATOR PRODUTOS_SUBGRUPO_GEN; ...",
                      "8/ Release 9137 CREATE TRIGGER PRODUTOS_SUBGRUPO_ID FOR PRODUTOS_SUBGRUPO "
                      "ACTIVE BEFORE INSERT POSITION 0 AS ..."});
    run.guarded("CREATE ASC INDEX I_NFCE_NUMERO ON NFCE (NFCE_NUMERO);",
                "9/ Release 9137 CREATE ASC INDEX I_NFCE_NUMERO ON NFCE (NFCE_NUMERO)  ...");
    createKeyedTable(run, {"NFCE_AUX", kCreateNfceAux, "10/ Release 9137 CREATE TABLE NFCE_AUX ...",
                           "11/ Release 9137 CREATE GENERATOR NFCE_AUX_GEN; ...",
                           "12/ Release 9137 CREATE TRIGGER NFCE_AUX_ID FOR NFCE_AUX ACTIVE BEFORE "
                           "INSERT POSITION 0 AS ..."});
    // This needs NFCE_AUX to exist already; after it, inserts that repeat a DT_SERIE_AMB value
    // fail.
    run.guarded("ALTER TABLE NFCE_AUX ADD CONSTRAINT UNICADT_SERIE_AMB UNIQUE (DT_SERIE_AMB);",
                "13/ Release 9137 ALTER TABLE NFCE_AUX ADD CONSTRAINT UNICADT_SERIE_AMB UNIQUE "
                "(DT_SERIE_AMB); ...");
    run.guarded("ALTER TABLE NFCE ADD NFCE_FURO VARCHAR(     1)",
                "14/ Release 9137 ALTER TABLE NFCE ADD NFCE_FURO VARCHAR(     1) ...");
    createKeyedTable(
        run, {"USUARIO_LOG", kCreateUsuarioLog, "15/ Release 9137 CREATE TABLE USUARIO_LOG ...",
              "16/ Release 9137 CREATE GENERATOR USUARIO_LOG_GEN; ...",
              "17/ Release 9137 CREATE TRIGGER USUARIO_LOG_ID FOR USUARIO_LOG ACTIVE "
              "BEFORE INSERT POSITION 0 AS ..."});
    run.guarded("CREATE INDEX PRODUTOS_IDX1 ON PRODUTOS (PRODUTO);",
                "18/ Release 9137 CREATE INDEX PRODUTOS_IDX1 ON PRODUTOS (PRODUTO);  ...");
    run.guarded("CREATE INDEX PRODUTOS_IDX2 ON PRODUTOS (REFERENCIA);",
                "19/ Release 9137 CREATE INDEX PRODUTOS_IDX2 ON PRODUTOS (REFERENCIA);  ...");
    run.guarded("CREATE INDEX PRODUTOS_IDX3 ON PRODUTOS (GTIN);",
                "20/ Release 9137 CREATE INDEX PRODUTOS_IDX3 ON PRODUTOS (GTIN);  ...");
    createKeyedTable(run, {"PRODUTOS_BARRAS", kCreateProdutosBarras,
                           "21/ Release 9137 CREATE TABLE PRODUTOS_BARRAS ...",
                           "22/ Release 9137 CREATE GENERATOR PRODUTOS_BARRAS_GEN; ...",
                           "23/ Release 9137 CREATE TRIGGER PRODUTOS_BARRAS_ID FOR PRODUTOS_BARRAS "
                           "ACTIVE BEFORE INSERT POSITION 0 AS ..."});
    run.guarded("ALTER TABLE PRODUTOS ADD SUBGRUPO  INTEGER",
                "24/ Release 9137 ALTER TABLE PRODUTOS ADD SUBGRUPO  INTEGER ...");
    run.block(indicesNfce());
    // This is the counterpart of the 9135 update that set SITUACAO to 'IMPORTACAO'. Rows with that
    // value now read 'IMPORTADO'.
    run.guarded("update dav set situacao = 'IMPORTADO' where situacao = 'IMPORTACAO'",
                "32/32 Release 9137 update dav set situacao = IMPORTADO where situacao = "
                "IMPORTACAO ...");
}

void CriaEstruturaTabelas9138(StepContext& ctx) {
    // Both modules belong to group "Frente" and are inserted only if missing. They are inserted
    // before the permission alignment below, so the alignment sees them.
    moduloFrente(ctx, "Vender totalizado produto fracionado",
                 "1/ Release 9138 update usuario_modulos Vender totalizado produto fracionado ...");
    moduloFrente(ctx, "Vender totalizado produto inteiro",
                 "2/ Release 9138 update usuario_modulos Vender totalizado produto inteiro ...");
    // Outside any guard: a failure ends the step (the alignment's guard takes it).
    ctx.rows.AlinhaPermissoesUsuario();
}

void CriaEstruturaTabelas9139(StepContext& ctx) {
    // This adds a single text column of up to 800 characters for a second backup destination, and
    // it is the only statement in this step.
    ctx.run.guarded(
        "ALTER TABLE PARAMETROS ADD DIR_DESTINO_SEC_BACKUP  VARCHAR(   800)",
        "1/1 Release 9139 ALTER TABLE PARAMETROS ADD DIR_DESTINO_SEC_BACKUP  VARCHAR(   800)  ...");
}

}  // namespace quor::release
