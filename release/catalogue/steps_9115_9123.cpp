// Builds 9115 to 9121: NFC-e recovery columns, the promotional price with six decimals, vehicle
// owner and stock-count columns, boleto settings, the ICMS rate list, the "Complemento de IPI"
// nature, the service-order discount mode, effective-ICMS and hash columns.
#include <map>

#include "catalogue/catalogue.h"
#include "catalogue/steps_9115_9123_support.h"
#include "reference_data/row_helpers.h"

namespace quor::release {

namespace {

// Supplier with ID_FORNECEDOR 0. It is inserted only when no row with that ID exists, so rerunning
// the step adds no second copy.
const char* const kFornecedorPadrao =
    "INSERT INTO FORNECEDOR (ID_FORNECEDOR, FANTASIA, MUNICIPIO, CODIGO_MUNICIPIO, CEP, UF) "
    "VALUES (0, 'FORNECEDOR PADRAO', 'SENHOR DO BONFIM', 2930105, '48970000', 'BA');";

// Remaps TIPO_DOC 'CT' to 'CC' in CONTAS_PAGAR. Several steps run it, and each run after the first
// changes only rows written with 'CT' since then.
const char* const kTipoDocCartao = "update CONTAS_PAGAR SET TIPO_DOC = 'CC' where TIPO_DOC = 'CT' ";
// Same remapping, here from 'DP' to 'PZ'.
const char* const kTipoDocPrazo = "update CONTAS_PAGAR SET TIPO_DOC = 'PZ' where TIPO_DOC = 'DP' ";

// The boleto's bank text (compared exactly) to its collection type; anything else is 1.
int tipoCobrancaBoleto(const std::string& banco) {
    // Built once on first call. Lookups are exact and case-sensitive: "Itau" gives 6, while "ITAU"
    // or an empty name gives 1.
    static const std::map<std::string, int> tipos = {{"Banco do Brasil", 1},
                                                     {"Santander", 2},
                                                     {"Caixa Economica", 3},
                                                     {"Caixa Sicob", 4},
                                                     {"Bradesco", 5},
                                                     {"Itau", 6},
                                                     {"Banco Mercantil", 7},
                                                     {"Sicredi", 8},
                                                     {"Bancoob", 9},
                                                     {"HSBC", 12},
                                                     {"Banco do Nordeste", 13},
                                                     {"Bradesco Sicob", 16},
                                                     {"Banco da Amazonia", 20},
                                                     {"Banco do Brasil Sicob", 21}};
    const auto it = tipos.find(banco);
    // Any bank missing from the map falls back to 1, the same value as "Banco do Brasil".
    return it == tipos.end() ? 1 : it->second;
}

}  // namespace

// Adds the NFC-e recovery columns, aligns RECIBO_PAGAR_GEN with the highest receipt ID, re-types
// VALOR_PROMOCIONAL and makes sure supplier 0 exists. Log lines separate the groups.
void CriaEstruturaTabelas9115(StepContext& ctx) {
    // Each column has its own statement, so one that already exists does not stop the other from
    // being added.
    ctx.run.guarded("ALTER TABLE NFCE ADD RECUPERA_VENDA VARCHAR(50)");
    ctx.run.guarded("ALTER TABLE NFCE ADD NFCE_NUMERO_AUX INTEGER");
    ctx.run.log("Release 9115 Ajuste Campos NFCe ...");

    const long long maiorId = ctx.run.readInteger("SELECT MAX(ID) AS MaiorID FROM RECIBO_PAGAR");
    // Only a positive ID moves the generator. For a highest ID of 57 it is set to 57, so a GEN_ID
    // step of 1 then yields 58.
    if (maiorId > 0)
        ctx.run.guarded("SET GENERATOR RECIBO_PAGAR_GEN TO " + std::to_string(maiorId));
    ctx.run.log("Release 9115 Ajuste GEN Recibo Pagar ...");

    ctx.run.log("Release 9115 Ajuste 4 decimais Preço Atacado ...");
    // Re-typing through a copy column: a column is dropped only once its values were copied,
    // so a refused copy never takes the promotional prices with it.
    ctx.run.guarded("ALTER TABLE PRODUTOS ADD VALOR_PROMOCIONAL2 NUMERIC(18,2)");
    // guarded reports whether the statement succeeded, and the original column is dropped only
    // after a successful copy.
    if (ctx.run.guarded("update PRODUTOS SET VALOR_PROMOCIONAL2 = VALOR_PROMOCIONAL"))
        ctx.run.guarded("ALTER TABLE PRODUTOS DROP VALOR_PROMOCIONAL");
    // Re-creates the column with six decimals and a default of 0.
    ctx.run.guarded("ALTER TABLE PRODUTOS ADD VALOR_PROMOCIONAL NUMERIC(18,6) DEFAULT 0");
    // The copy column is dropped only once its values are back in VALOR_PROMOCIONAL.
    if (ctx.run.guarded("update PRODUTOS SET VALOR_PROMOCIONAL = VALOR_PROMOCIONAL2"))
        ctx.run.guarded("ALTER TABLE PRODUTOS DROP VALOR_PROMOCIONAL2");

    ctx.run.guarded(kTipoDocCartao);

    // Counts rows with ID 0; the default supplier is inserted only when that count is exactly 0.
    if (ctx.run.readInteger("SELECT COUNT(*) AS QTDE FROM FORNECEDOR WHERE (ID_FORNECEDOR = 0)") ==
        0)
        ctx.run.guarded(kFornecedorPadrao, "Release 9115 INSERT INTO FORNECEDOR PADRAO ...");
}

// Adds the vehicle's third-party owner fields in one statement, then repeats both TIPO_DOC
// remappings.
void CriaEstruturaTabelas9115b(StepContext& ctx) {
    ctx.run.guarded(
        "ALTER TABLE VEICULO ADD EMIT_PROTERC CHAR(1) COLLATE NONE, "
        "ADD EMIT_TERC_NOME VARCHAR(60) COLLATE NONE, ADD EMIT_TERC_RNTRC VARCHAR(8) COLLATE NONE, "
        "ADD EMIT_TERC_CPFCNPJ VARCHAR(14) COLLATE NONE, ADD EMIT_TERC_IE VARCHAR(14) COLLATE "
        "NONE, "
        "ADD EMIT_TERC_UF VARCHAR(2) COLLATE NONE, ADD EMIT_TERC_TPPROPR INTEGER",
        "Release 9115 Ajuste Campos Dados do Veículo ...");
    ctx.run.guarded(kTipoDocCartao);
    ctx.run.guarded(kTipoDocPrazo);
}

void CriaEstruturaTabelas9116(StepContext& ctx) {
    ctx.run.guarded(
        "ALTER TABLE LEVANTAMENTO ADD ID_USUARIO INTEGER, ADD HORA TIME, "
        "ADD STATUS VARCHAR(30)",
        "Release 9116 Ajuste Campos Dados do Levantamento ...");
    // Runs after LEVANTAMENTO gains its columns. The trigger text comes from cascadeDeleteTrigger,
    // given the trigger, table, item table and key column names.
    ctx.run.guarded(cascadeDeleteTrigger("LEVANTAMENTO_DELETE", "LEVANTAMENTO",
                                         "LEVANTAMENTO_ITENS", "ID_LEVANTAMENTO"),
                    "Release 9116 Ajuste Trigger do Levantamento ...");
    // Inserts revenue nature code 918 under the fixed ID 819, with CST '06'.
    ctx.run.guarded(
        "INSERT INTO NATUREZA_RECEITA (ID, CODIGO, DESCRICAO, CST_PIS_COFINS) VALUES (819, 918, "
        "'Receita decorrente da venda de bebidas frias, classificadas nos códigos 2106.90.10 "
        "Ex02; 22.01 (exceto os Ex 01 e Ex 02 do código 2201.10.00); 22.02 (exceto os Ex 01, Ex "
        "02 e Ex 03 do código 2202.90.00); e 22.02.90.00 Ex 03 e 22.03 da TIPI, quando auferida "
        "pela pessoa jurídica varejista.', '06');",
        "Release 9116 INSERT INTO NATUREZA_RECEITA NatRec 918 ...");
    ctx.run.guarded(kTipoDocCartao);
    ctx.run.guarded(kTipoDocPrazo);
}

// Three separate 600-character text columns, followed again by both TIPO_DOC remappings.
void CriaEstruturaTabelas9116b(StepContext& ctx) {
    ctx.run.guarded("ALTER TABLE ORDEM_SERVICO_ITENS ADD INFORMACAO_COMPLEMENTAR VARCHAR(600)");
    ctx.run.guarded("ALTER TABLE NFCE_CONFIGURACAO ADD MENSAGEM_NFE VARCHAR(600)");
    ctx.run.guarded("ALTER TABLE NATUREZA_OPERACAO ADD MENSAGEM_FIXA VARCHAR(600)");
    ctx.run.guarded(kTipoDocCartao);
    ctx.run.guarded(kTipoDocPrazo);
}

void CriaEstruturaTabelas9117(StepContext& ctx) {
    ctx.run.guarded(
        "ALTER TABLE CONTAS_RECEBER ADD  ID_COBRANCA_BOLETO  INTEGER",
        "Release 9117 1 ALTER TABLE CONTAS_RECEBER ADD  ID_COBRANCA_BOLETO  INTEGER ...");
    // Must come before the UPDATE BOLETO below, which fills these new columns.
    ctx.run.guarded(
        "ALTER TABLE BOLETO ADD STATUS VARCHAR(20), ADD BANCO_TIPO_COBRANCA INTEGER, "
        "ADD TIPO_LAYOUT INTEGER, ADD CONVENIO VARCHAR(30)",
        "Release 9117 2 ALTER TABLE BOLETO ...");

    // Reads every BOLETO row but uses only the first row's BANCO. With no rows the bank text is
    // empty, and the collection type falls to 1.
    const auto boletos = ctx.run.readRows("SELECT * FROM BOLETO");
    const std::string banco = boletos.empty() ? std::string() : boletos.front()["BANCO"].asString();
    const int tipoCobranca = tipoCobrancaBoleto(banco);

    ctx.run.guarded("UPDATE CONTAS_RECEBER SET  ID_COBRANCA_BOLETO = 1 WHERE TIPO_DOC = 'BO'",
                    "Release 9117 3 UPDATE CONTAS_RECEBER SET  ID_COBRANCA_BOLETO = 1 WHERE "
                    "TIPO_DOC = 'BO' ...");
    // Binds the single collection type read above to every BOLETO row, together with TIPO_LAYOUT
    // 1. It runs before the four old columns are dropped.
    ctx.run.guardedWith(
        "UPDATE BOLETO SET STATUS = 'ATIVO', CONVENIO = CODIGO_CEDENTE, NRO_INICIAL = 0, "
        "BANCO_TIPO_COBRANCA = :BANCO_TIPO_COBRANCA, TIPO_LAYOUT = :TIPO_LAYOUT",
        {{"BANCO_TIPO_COBRANCA", tipoCobranca}, {"TIPO_LAYOUT", 1}},
        "Release 9117 3.5 UPDATE BOLETO SET  STATUS =  ...");
    // Four drops in one block; only the last one carries a label.
    ctx.run.block(
        {{"ALTER TABLE BOLETO DROP LAYOUT", ""},
         {"ALTER TABLE BOLETO DROP CONT_REMESSA", ""},
         {"ALTER TABLE BOLETO DROP ABATIMENTO", ""},
         {"ALTER TABLE BOLETO DROP TIPO_CARTEIRA", "Release 9117 5 ALTER TABLE BOLETO ..."}});
    ctx.run.guarded("DROP PROCEDURE SP_NOSSO_NUMERO",
                    "Release 9117 6 DROP PROCEDURE SP_NOSSO_NUMERO ...");
    // Creates the generator and sets it to 1 before the trigger from keyTrigger("BOLETO") is
    // created.
    ctx.run.block({{"CREATE GENERATOR BOLETO_GEN;", ""}, {"SET GENERATOR BOLETO_GEN TO 1;", ""}});
    ctx.run.guarded(keyTrigger("BOLETO"),
                    "Release 9117 7 CREATE TRIGGER BOLETO_ID FOR BOLETO ACTIVE BEFORE INSERT "
                    "POSITION 0 AS ...");
}

void CriaEstruturaTabelas9118(StepContext& ctx) {
    // Widens CELULAR and then CELULAR2 to 15 characters, one statement each.
    ctx.run.guarded(
        "ALTER TABLE CLIENTES ALTER COLUMN CELULAR TYPE VARCHAR(15)",
        "Release 9118 1 ALTER TABLE CLIENTES ALTER COLUMN CELULAR TYPE VARCHAR(15) ...");
    ctx.run.guarded(
        "ALTER TABLE CLIENTES ALTER COLUMN CELULAR2 TYPE VARCHAR(15)",
        "Release 9118 2 ALTER TABLE CLIENTES ALTER COLUMN CELULAR2 TYPE VARCHAR(15) ...");
}

void CriaEstruturaTabelas9118b(StepContext& ctx) {
    // Empties TRIBUTACAO so that, when this succeeds, the fixed IDs 1 to 10 go into an empty
    // table. ALIQUOTA values are text, and '17,5' uses a comma as the decimal sign.
    ctx.run.guarded("DELETE FROM TRIBUTACAO", "Release 9118b 1 DELETE FROM TRIBUTACAO ...");
    // The rate list as one block: the first refused insert ends the step.
    ctx.run.block({
        {"INSERT INTO TRIBUTACAO (ID, ALIQUOTA) VALUES (1, '0');", ""},
        {"INSERT INTO TRIBUTACAO (ID, ALIQUOTA) VALUES (2, '7');", ""},
        {"INSERT INTO TRIBUTACAO (ID, ALIQUOTA) VALUES (3, '12');", ""},
        {"INSERT INTO TRIBUTACAO (ID, ALIQUOTA) VALUES (4, '17');", ""},
        {"INSERT INTO TRIBUTACAO (ID, ALIQUOTA) VALUES (5, '17,5');", ""},
        {"INSERT INTO TRIBUTACAO (ID, ALIQUOTA) VALUES (6, '18');", ""},
        {"INSERT INTO TRIBUTACAO (ID, ALIQUOTA) VALUES (7, '19');", ""},
        {"INSERT INTO TRIBUTACAO (ID, ALIQUOTA) VALUES (8, '20');", ""},
        {"INSERT INTO TRIBUTACAO (ID, ALIQUOTA) VALUES (9, '25');", ""},
        {"INSERT INTO TRIBUTACAO (ID, ALIQUOTA) VALUES (10, '27');",
         "Release 9118b 2 Inserts TRIBUTACAO ..."},
    });
}

void CriaEstruturaTabelas9118c(StepContext& ctx) {
    // The existence check inside the guarded body stops a rerun from inserting a second
    // "Complemento de IPI". The log line runs after the check whether or not an insert was needed.
    ctx.run.guard([&] {
        if (!ctx.rows.ChkExistNaturezaOperacao("Complemento de IPI"))
            ctx.rows.FnInsertNaturezaOperacao("Complemento de IPI", "SAIDA", "5202",
                                              "NAO TRIBUTADA", "COMPLEMENTO", "N");
        ctx.run.log("Release 9118c 1 Complemento de IPI ...");
    });
    // The same column that build 9117 adds, guarded again here.
    ctx.run.guarded(
        "ALTER TABLE CONTAS_RECEBER ADD  ID_COBRANCA_BOLETO  INTEGER",
        "Release 9118c ALTER TABLE CONTAS_RECEBER ADD  ID_COBRANCA_BOLETO  INTEGER ...");
    ctx.run.guarded("ALTER TABLE BOLETO ADD IMPRIMIR_VERSO CHAR( 1)",
                    "Release 9118c ALTER TABLE BOLETO ADD IMPRIMIR_VERSO CHAR( 1) ...");
}

void CriaEstruturaTabelas9119(StepContext& ctx) {
    ctx.run.guarded("ALTER TABLE NFCE_CONFIGURACAO ADD MODO_DESCACRESC_OS   VARCHAR(     3)",
                    "1 Release 9119 ALTER TABLE NFCE_CONFIGURACAO ADD MODO_DESCACRESC_OS   "
                    "VARCHAR(     3) ...");
    // Sets 'NAO' on every configuration row, right after the column is added.
    ctx.run.guarded("UPDATE NFCE_CONFIGURACAO SET MODO_DESCACRESC_OS = 'NAO';",
                    "2 Release 9119 UPDATE NFCE_CONFIGURACAO SET MODO_DESCACRESC_OS = 'NAO'; ...");
    // Only rows whose model is an empty string become '65'; rows with a null model are not matched
    // by the comparison and stay as they are.
    ctx.run.guarded(
        "UPDATE NFCE SET NFCE_MODELO = '65' WHERE NFCE_MODELO = ''",
        "3 Release 9119 UPDATE NFCE SET NFCE_MODELO = 65 WHERE NFCE_MODELO = VAZIO ...");
}

void CriaEstruturaTabelas9121(StepContext& ctx) {
    // NFE_ITENS gets ICMS_SUBSTITUTO on top of the four effective-ICMS columns that NFCE_ITENS
    // gets.
    ctx.run.guarded(
        "ALTER TABLE NFE_ITENS ADD ICMS_EFETIVO_BC NUMERIC(18,2) DEFAULT 0, "
        "ADD ICMS_EFETIVO NUMERIC(18,2) DEFAULT 0, "
        "ADD ICMS_EFETIVO_RED_BC NUMERIC(18,4) DEFAULT 0, "
        "ADD ICMS_SUBSTITUTO NUMERIC(18,2) DEFAULT 0, "
        "ADD ICMS_EFETIVO_TAXA NUMERIC(18,4) DEFAULT 0",
        "Release 9121 1 ALTER TABLE NFE_ITENS ...");
    ctx.run.guarded(
        "ALTER TABLE NOTA_COMPRA_DETALHE ADD ICMS_EFETIVO_BC NUMERIC(18,2) DEFAULT 0, "
        "ADD ICMS_EFETIVO NUMERIC(18,2) DEFAULT 0, "
        "ADD ICMS_EFETIVO_RED_BC NUMERIC(18,4) DEFAULT 0, "
        "ADD ICMS_EFETIVO_TAXA NUMERIC(18,4) DEFAULT 0, "
        "ADD ICMS_BC_RETIDO NUMERIC(18,2) DEFAULT 0, "
        "ADD ICMS_SUBSTITUTO NUMERIC(18,2) DEFAULT 0",
        "Release 9121 2 ALTER TABLE NOTA_COMPRA_DETALHE ...");
    ctx.run.guarded(
        "ALTER TABLE NFCE_ITENS ADD ICMS_EFETIVO_BC NUMERIC(18,2) DEFAULT 0, "
        "ADD ICMS_EFETIVO NUMERIC(18,2) DEFAULT 0, "
        "ADD ICMS_EFETIVO_RED_BC NUMERIC(18,4) DEFAULT 0, "
        "ADD ICMS_EFETIVO_TAXA NUMERIC(18,4) DEFAULT 0",
        "Release 9121 3 ALTER TABLE NFCE_ITENS ...");
    // Zeroes all six new columns on every NOTA_COMPRA_DETALHE row; NFE_ITENS and NFCE_ITENS get no
    // such update.
    ctx.run.guarded(
        "UPDATE NOTA_COMPRA_DETALHE SET ICMS_EFETIVO_BC = 0, ICMS_EFETIVO = 0, "
        "ICMS_EFETIVO_RED_BC = 0, ICMS_EFETIVO_TAXA = 0, ICMS_BC_RETIDO = 0, "
        "ICMS_SUBSTITUTO = 0;",
        "Release 9121 4 ALTER TABLE NOTA_COMPRA_DETALHE ...");
}

void CriaEstruturaTabelas9121b(StepContext& ctx) {
    // Adds HASH_ID to NFCE and DAV in separate statements, so one already present does not block
    // the other.
    ctx.run.guarded("ALTER TABLE NFCE ADD  HASH_ID VARCHAR(   600)  COLLATE NONE",
                    "Release 9121 NFCE  ADD  HASH_ID VARCHAR(   600)  COLLATE NONE ...");
    ctx.run.guarded("ALTER TABLE DAV ADD  HASH_ID VARCHAR(   600)  COLLATE NONE",
                    "Release 9121 DAV  ADD  HASH_ID VARCHAR(   600)  COLLATE NONE ...");
}

}  // namespace quor::release
