// Build 9170 (and, in its last statements, 9171): IRRF/CSLL withholding again, the outside
// delivery integration, the quote payment forms, backup settings, the R2 mark of four document
// tables, three permission modules, PIX fees, a stock indicator, prize draws and lent items.
#include "catalogue/catalogue.h"
#include "catalogue/keyed_table.h"
#include "catalogue/steps_9170_9175_support.h"

namespace quor::release {

namespace {

// The delivery integration settings, with a named primary-key constraint. Its only row written
// here comes from 37/, after 24/–26/ have created the table.
const char* const kCreateIntDelivery =
    "CREATE TABLE INT_DELIVERY (\n"
    "    ID          INTEGER NOT NULL,\n"
    "    INTEGRACAO  VARCHAR(30) COLLATE NONE,\n"
    "    PLACEID     VARCHAR(100) COLLATE NONE,\n"
    "    TOKEN       VARCHAR(100) COLLATE NONE,\n"
    "    CONSTRAINT PK_INT_DELIVERY PRIMARY KEY (ID)\n"
    ")";

// Kept as a constant because the same statement runs twice, at 32/ and at 46/.
const char* const kReferenciaUnica =
    "ALTER TABLE PARAMETROS ADD REFERENCIA_UNICA CHAR(3) DEFAULT 'NAO' COLLATE NONE";

// The 19 payment forms that 12/ writes. The first field runs 1 to 19 with no gap, while the
// two-digit codes skip 19. PRAZO and BOLETO are the only rows with "S" in their eighth field.
const std::vector<FormaPagamento> kFormasOrcamento = {
    {1, "01", "DINHEIRO", "N", "N", "S", "N", "N", "DN", "S"},
    {2, "02", "TEF", "S", "S", "N", "1", "N", "TEF", "N"},
    {3, "03", "CARTAO DE CREDITO", "N", "N", "N", "N", "N", "CC", "S"},
    {4, "04", "CARTAO DE DEBITO", "N", "N", "N", "N", "N", "CD", "S"},
    {5, "05", "PRAZO", "N", "N", "N", "N", "S", "PZ", "S"},
    {6, "06", "CHEQUE", "N", "N", "N", "N", "N", "CH", "S"},
    {7, "07", "VALE ALIMENTACAO", "N", "N", "N", "N", "N", "VA", "N"},
    {8, "08", "VALE REFEICAO", "N", "N", "N", "N", "N", "VR", "N"},
    {9, "09", "VALE PRESENTE", "N", "N", "N", "N", "N", "VP", "N"},
    {10, "10", "VALE COMBUSTIVEL", "N", "N", "N", "N", "N", "VC", "N"},
    {11, "11", "BOLETO", "N", "N", "N", "N", "S", "BO", "N"},
    {12, "12", "CREDITO CLIENTE", "N", "N", "N", "N", "N", "CR", "S"},
    {13, "13", "TROCA", "N", "N", "N", "N", "N", "TR", "S"},
    {14, "14", "DEPOSITO BANCARIO", "N", "N", "N", "N", "N", "DB", "N"},
    {15, "15", "PIX", "N", "N", "N", "N", "N", "PX", "S"},
    {16, "16", "TRANSF BANCARIA", "N", "N", "N", "N", "N", "TB", "N"},
    {17, "17", "PROGRAMA FIDELIDADE", "N", "N", "N", "N", "N", "PF", "N"},
    {18, "18", "OUTRO", "N", "N", "N", "N", "N", "OU", "N"},
    // Code 20, as the static PIX form of the other payment-form tables; there is no code 19.
    {19, "20", "PIX ESTATICO", "N", "N", "N", "N", "N", "PE", "S"},
};

// The line of statements 8/ to 46/: the counter, the build and nothing else.
std::string linha(const std::string& contador) {
    // Builds the label from the counter as text, so suffixes work: linha("45B") gives "45B/
    // Release 9170 ...".
    return contador + "/ Release 9170 ...";
}

}  // namespace

// Runs statements 1/ to 46/ in order, then hands over to estruturas9171. The order matters: 11/
// empties the quote payment forms before 12/ writes them, 24/–26/ create INT_DELIVERY before 37/
// inserts into it, and 27/ adds the product delivery columns before 38/–42/ update them.
void CriaEstruturaTabelas9170(StepContext& ctx) {
    auto& run = ctx.run;
    // The four NFE_ITENS columns all default to 0: the rates use four decimals and the values use
    // six.
    run.guarded(
        "ALTER TABLE NFE_ITENS ADD TAXA_IRRF NUMERIC(18, 4) DEFAULT 0;",
        "1/ Release 9170 ALTER TABLE NFE_ITENS ADD TAXA_IRRF NUMERIC(18, 4) DEFAULT 0; ...");
    run.guarded(
        "ALTER TABLE NFE_ITENS ADD TAXA_CSLL NUMERIC(18, 4) DEFAULT 0;",
        "2/ Release 9170 ALTER TABLE NFE_ITENS ADD TAXA_CSLL NUMERIC(18, 4) DEFAULT 0; ...");
    run.guarded(
        "ALTER TABLE NFE_ITENS ADD VALOR_IRRF NUMERIC(18, 6) DEFAULT 0;",
        "3/ Release 9170 ALTER TABLE NFE_ITENS ADD VALOR_IRRF NUMERIC(18, 6) DEFAULT 0; ...");
    run.guarded(
        "ALTER TABLE NFE_ITENS ADD VALOR_CSLL NUMERIC(18, 6) DEFAULT 0;",
        "4/ Release 9170 ALTER TABLE NFE_ITENS ADD VALOR_CSLL NUMERIC(18, 6) DEFAULT 0; ...");
    run.guarded("ALTER TABLE CLIENTES ADD RET_IRRF_CSLL CHAR(     3) DEFAULT 'Nao';",
                "5/ Release 9170 ALTER TABLE CLIENTES ADD RET_IRRF_CSLL CHAR(     3) DEFAULT "
                "'Nao'; ...");
    run.guarded(
        "ALTER TABLE NFCE_TOTAL_TIPO_PGTO ADD TXID_VIA_TEF VARCHAR(   300);",
        "6/ Release 9170 ALTER TABLE NFCE_TOTAL_TIPO_PGTO ADD TXID_VIA_TEF VARCHAR(   300); ...");
    // One statement adds two columns, but its label names only the first.
    run.guarded(
        "ALTER TABLE DASHBOARD ADD KEY_AUTH_RENOVACAO VARCHAR(   400), "
        "ADD STATUS_RENOVACAO VARCHAR(14);",
        "7/ Release 9170 ALTER TABLE DASHBOARD ADD KEY_AUTH_RENOVACAO VARCHAR(   400); ...");
    run.guarded("ALTER TABLE PRODUTOS ADD AUDITADO VARCHAR(10) COLLATE NONE", linha("8"));
    run.guarded("ALTER TABLE PARAMETROS ADD IMPORT_AJUSTA_PRECO_APRAZO CHAR(3) COLLATE NONE",
                linha("9"));
    run.guarded("ALTER TABLE NOTA_COMPRA_DETALHE ADD FATOR_APLICADO FLOAT", linha("10"));
    // Empties the table so that the forms written by 12/ replace whatever it held.
    run.guarded("DELETE FROM ORCAMENTO_FORMAS_PAGAMENTO", linha("11"));
    // One block: a refused row leaves the forms written so far, the table already emptied.
    run.block(insertsFormasPagamento("ORCAMENTO_FORMAS_PAGAMENTO", "TIPO_PAGAMENTO",
                                     kFormasOrcamento, linha("12")));
    run.guarded(
        "ALTER TABLE PARAMETROS ADD BACKUP1 VARCHAR(20) COLLATE NONE, "
        "ADD BACKUP2 VARCHAR(20) COLLATE NONE, ADD BACKUP3 VARCHAR(20) COLLATE NONE",
        linha("13"));
    run.guarded("ALTER TABLE ETIQUETAS_BOBINA ADD APLICACAO VARCHAR(50) COLLATE NONE", linha("14"));
    run.guarded("ALTER TABLE ETIQUETAS_BOBINA ADD LOCALIZACAO VARCHAR(50) COLLATE NONE",
                linha("15"));
    // The same VARCHAR(10) R2 column is added to four tables, one statement and one label each,
    // from 16/ to 19/.
    run.guarded("ALTER TABLE NFCE ADD R2 VARCHAR(10)", linha("16"));
    run.guarded("ALTER TABLE NFE ADD R2 VARCHAR(10)", linha("17"));
    run.guarded("ALTER TABLE MDFE ADD R2 VARCHAR(10)", linha("18"));
    run.guarded("ALTER TABLE NOTA_COMPRA ADD R2 VARCHAR(10)", linha("19"));
    // The module IDs are explicit: 119 and 120 here, and 121 at 34/.
    run.guarded(
        "INSERT INTO USUARIO_MODULOS (ID, GRUPO, DESCRICAO, STATUS) VALUES (119, 'Frente', "
        "'Editar OS Finalizada', 'Bloqueio');",
        linha("20"));
    run.guarded(
        "INSERT INTO USUARIO_MODULOS (ID, GRUPO, DESCRICAO, STATUS) VALUES (120, 'Frente', "
        "'Cancelar OS', 'Bloqueio');",
        linha("21"));
    run.guarded("ALTER TABLE EMITENTE ALTER COLUMN TELEFONE TYPE VARCHAR(11)", linha("22"));
    run.guarded("ALTER TABLE CONTAS_RECEBER ALTER COLUMN PARCELA TYPE VARCHAR(7)", linha("23"));
    // Labels 24, 25 and 26 go to the table, the generator and the trigger, in that order.
    createKeyedTable(run,
                     {"INT_DELIVERY", kCreateIntDelivery, linha("24"), linha("25"), linha("26")});
    run.guarded(
        "ALTER TABLE PRODUTOS ADD DELIVERY CHAR(1) DEFAULT 'N' COLLATE NONE, "
        "ADD DELIVERY_STATUS VARCHAR(10) DEFAULT 'ATIVO' COLLATE NONE, "
        "ADD DELIVERY_DESCONTO CHAR(1) DEFAULT 'N' COLLATE NONE, "
        "ADD DELIVERY_PROMOCAO CHAR(1) DEFAULT 'N' COLLATE NONE, "
        "ADD DELIVERY_SINCRONIZADO CHAR(1) DEFAULT 'N' COLLATE NONE, "
        "ADD DELIVERY_CONTROLA_ESTOQUE CHAR(1) DEFAULT 'S' COLLATE NONE, "
        "ADD DELIVERY_ID VARCHAR(50) COLLATE NONE",
        linha("27"));
    run.guarded("ALTER TABLE PARAMETROS ADD INTEGRACAO_DELIVERY CHAR(3) DEFAULT 'N' COLLATE NONE",
                linha("28"));
    run.guarded(
        "ALTER TABLE PRODUTOS_GRUPO ADD DELIVERY_ID VARCHAR(50) COLLATE NONE, "
        "ADD DELIVERY_SINCRONIZADO CHAR(1) DEFAULT 'N' COLLATE NONE",
        linha("29"));
    run.guarded(
        "ALTER TABLE PRODUTOS_SUBGRUPO ADD DELIVERY_ID VARCHAR(50) COLLATE NONE, "
        "ADD DELIVERY_SINCRONIZADO CHAR(1) DEFAULT 'N' COLLATE NONE",
        linha("30"));
    run.guarded(
        "ALTER TABLE ORCAMENTO ADD DELIVERY_STATUS VARCHAR(50) COLLATE NONE, "
        "ADD DELIVERY_ID VARCHAR(50) COLLATE NONE, ADD DELIVERY_CODIGO VARCHAR(50) COLLATE NONE",
        linha("31"));
    run.guarded(kReferenciaUnica, linha("32"));
    run.guarded("ALTER TABLE CONTAS_PAGAR ALTER COLUMN NUMERO_DOCUMENTO TYPE VARCHAR(15)",
                linha("33"));
    // The blanks after "NFe" and after "Status" are no-break spaces.
    run.guarded(
        "INSERT INTO USUARIO_MODULOS (ID, GRUPO, DESCRICAO, STATUS) VALUES (121, "
        "'Fornecedores', 'Editar NFe\u00A0Compra Status\u00A0Concluido', 'Livre')",
        linha("34"));
    run.guarded(
        "ALTER TABLE ORCAMENTO ADD CEP VARCHAR(60) COLLATE NONE, "
        "ADD COORDENADAS VARCHAR(60) COLLATE NONE, ADD TIPO_ENTREGA VARCHAR(60) COLLATE NONE, "
        "ADD COMPLEMENTO VARCHAR(100) COLLATE NONE, "
        "ADD DELIVERY_CLIENTE_ID VARCHAR(50) COLLATE NONE, "
        "ADD DELIVERY_CANCELAMENTO_MOTIVO VARCHAR(200) COLLATE NONE, "
        "ADD DELIVERY_CANCELAMENTO_CODIGO VARCHAR(50) COLLATE NONE, "
        "ADD DELIVERY_SINCRONIZADO CHAR(1) DEFAULT 'N' COLLATE NONE",
        linha("35"));
    run.guarded("ALTER TABLE ORCAMENTO_ITENS ADD DELIVERY_INSTRUCOES VARCHAR(100) COLLATE NONE",
                linha("36"));
    // An explicit ID 1 for the single integration row, written after 24/ has created the table.
    run.guarded("INSERT INTO INT_DELIVERY (ID, INTEGRACAO) VALUES (1, 'QUERO_DELIVERY')",
                linha("37"));
    // Products that read null get each delivery column's default; set values stay.
    run.guarded("UPDATE PRODUTOS SET DELIVERY = 'N' WHERE DELIVERY IS NULL", linha("38"));
    run.guarded("UPDATE PRODUTOS SET DELIVERY_STATUS = 'ATIVO' WHERE DELIVERY_STATUS IS NULL",
                linha("38"));
    run.guarded("UPDATE PRODUTOS SET DELIVERY_DESCONTO = 'N' WHERE DELIVERY_DESCONTO IS NULL",
                linha("39"));
    run.guarded("UPDATE PRODUTOS SET DELIVERY_PROMOCAO = 'N' WHERE DELIVERY_PROMOCAO IS NULL",
                linha("40"));
    run.guarded(
        "UPDATE PRODUTOS SET DELIVERY_SINCRONIZADO = 'N' WHERE DELIVERY_SINCRONIZADO IS NULL",
        linha("41"));
    run.guarded(
        "UPDATE PRODUTOS SET DELIVERY_CONTROLA_ESTOQUE = 'S' WHERE DELIVERY_CONTROLA_ESTOQUE IS "
        "NULL",
        linha("42"));
    // Two PIX columns on MOVIMENTO: the amount uses six decimals and the fee uses two.
    run.guarded("ALTER TABLE MOVIMENTO ADD FAT_PIX DECIMAL(18,6), ADD TAXA_FAT_PIX DECIMAL(18,2)",
                linha("43"));
    // IND_ESTOQUE defaults to 0, while ID_IND_ESTOQUE has no default and reads null.
    run.guarded(
        "ALTER TABLE PRODUTOS ADD IND_ESTOQUE INTEGER DEFAULT 0, ADD ID_IND_ESTOQUE INTEGER",
        linha("44"));
    run.guarded("ALTER TABLE ORCAMENTO ADD DATA_ENTREGA DATE", linha("45"));
    // Label 45B places this statement between 45/ and 46/ without renumbering the ones after it.
    run.guarded("ALTER TABLE ORCAMENTO ADD BAIRRO VARCHAR(60) COLLATE NONE", linha("45B"));
    // 32/ again: accepted only where 32/ was refused.
    run.guarded(kReferenciaUnica, linha("46"));
    // Runs after every 9170 statement, with "9171" as its build text.
    estruturas9171(run, "9171");
}

}  // namespace quor::release
