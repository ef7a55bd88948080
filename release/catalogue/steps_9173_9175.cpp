// Builds 9173 to 9175: the IBS/CBS columns of NF-e, NFC-e, purchases and the front end, the
// presumed-credit codes, payments by fiscal event, pesticide prescriptions, discount settings,
// the monthly XML mark the backup agent keeps, operation natures, and the 2025 ICMS and FCP
// rates.
#include "catalogue/catalogue.h"
#include "catalogue/keyed_table.h"
#include "catalogue/steps_9170_9175_support.h"
#include "reference_data/row_helpers.h"

namespace quor::release {

namespace {

// Builds the text from the event and NFC-e columns, then kColunasPagamentoTefPix, whose trailing
// ",\n" lets MEMO_RESULT follow as the next column. The first literal is a std::string so that the
// + chain compiles. ID_USUARIO, NFCE_NUMERO and NFCE_SERIE are already part of this text.
std::string createEconfTotalTipoPgto() {
    return std::string(
               "CREATE TABLE ECONF_TOTAL_TIPO_PGTO (\n"
               "    ID                    INTEGER NOT NULL,\n"
               "    ID_VENDA_CABECALHO    INTEGER NOT NULL,\n"
               "    ID_TIPO_PAGAMENTO     INTEGER NOT NULL,\n"
               "    DESCRICAO_PAGTO       VARCHAR(20) COLLATE NONE,\n"
               "    MODELO                INTEGER,\n"
               "    NFCE_CHAVE_ACESSO     VARCHAR(44) COLLATE NONE,\n"
               "    EVENTO                VARCHAR(30) COLLATE NONE,\n"
               "    SEQUENCIA             INTEGER,\n"
               "    PROTOCOLO             VARCHAR(30) COLLATE NONE,\n"
               "    DHREGEVENTO           TIMESTAMP,\n") +
           kColunasPagamentoTefPix +
           "    MEMO_RESULT           VARCHAR(800) COLLATE NONE,\n"
           "    ID_USUARIO            INTEGER,\n"
           "    NFCE_NUMERO           INTEGER,\n"
           "    NFCE_SERIE            INTEGER,\n"
           "    PRIMARY KEY (ID)\n"
           ")";
}

// Thirteen columns after ID, and the inserts in CriaEstruturaTabelas9173 name all thirteen.
// P_CRED_CBS and P_CRED_IBS hold four decimals, for values such as 7.0.
const char* const kCreateCredPresIbsCbs =
    "CREATE TABLE CRED_PRES_IBSCBS (\n"
    "    ID                INTEGER NOT NULL,\n"
    "    CCREDPRES         INTEGER NOT NULL,\n"
    "    DESCRICAO         VARCHAR(500) COLLATE NONE,\n"
    "    APROPRIA_VIA_NF   INTEGER,\n"
    "    APROPRIA_VIA_EVT  INTEGER,\n"
    "    IND_DEDUZ         INTEGER,\n"
    "    IND_CBS           INTEGER,\n"
    "    IND_IBS           INTEGER,\n"
    "    TIPO_ALIQ_CBS     VARCHAR(50) COLLATE NONE,\n"
    "    TIPO_ALIQ_IBS     VARCHAR(50) COLLATE NONE,\n"
    "    P_CRED_CBS        NUMERIC(9,4),\n"
    "    P_CRED_IBS        NUMERIC(9,4),\n"
    "    CCLASS_NOTA_REF   VARCHAR(50) COLLATE NONE,\n"
    "    D_INI_VIG         DATE,\n"
    "    CONSTRAINT PK_CRED_PRES_IBSCBS PRIMARY KEY (ID)\n"
    ")";

// ID_NFE is NOT NULL but is not declared as a foreign key.
const char* const kCreateNfeDefensivosAgr =
    "CREATE TABLE NFE_DEFENSIVOS_AGR (\n"
    "    ID               INTEGER NOT NULL,\n"
    "    ID_NFE           INTEGER NOT NULL,\n"
    "    CPF_RESPTEC      VARCHAR(14) COLLATE NONE,\n"
    "    NRO_RECEITUARIO  VARCHAR(50) COLLATE NONE,\n"
    "    CONSTRAINT PK_NFE_DEFENSIVOS_AGR PRIMARY KEY (ID)\n"
    ")";

// One rate per destination state. It is filled in CriaEstruturaTabelas9175 right after the table
// is created.
const char* const kCreateTributacaoInterFcp =
    "CREATE TABLE TRIBUTACAO_INTER_FCP (\n"
    "    ID          INTEGER NOT NULL,\n"
    "    UF_DESTINO  CHAR(2) COLLATE NONE,\n"
    "    ALIQUOTA    NUMERIC(2,2),\n"
    "    CONSTRAINT PK_TRIBUTACAO_INTER_FCP PRIMARY KEY (ID)\n"
    ")";

// The presumed-credit codes, numbered by the key trigger, valid from 2025-06-23.
const char* const kCreditosPresumidos[] = {
    "1, 'Aquisição de produtor rural PF não contribuinte', 1, 1, NULL, 1, 1, 'Calculada', "
    "'Calculada', NULL, NULL, '410014'",
    "2, 'Crédito presumido TAC PF não contribuinte', 0, 1, NULL, 1, 1, 'Calculada', "
    "'Calculada', NULL, NULL, '410015'",
    "3, 'Crédito presumido resíduos recicláveis', 1, 1, NULL, 1, 1, 'Fixa', 'Fixa', 7.0, 7.0, "
    "'410016'",
    "4, 'Crédito presumido bens móveis usados PF', 1, 0, 1, 1, 1, 'Efetiva', 'Efetiva', NULL, "
    "NULL, '410017'",
    "5, 'Crédito presumido regime automotivo Art.311', 1, 0, NULL, 1, 0, 'Fixa', NULL, NULL, "
    "NULL, NULL",
    "6, 'Crédito presumido regime automotivo Art.312', 1, 0, NULL, 1, 0, 'Fixa', NULL, NULL, "
    "NULL, NULL",
    "7, 'Crédito presumido ZFM - importação para revenda', 1, 0, 1, NULL, 1, NULL, 'Efetiva', "
    "NULL, NULL, NULL",
    "8, 'Crédito presumido ZFM - alíquota zero Art.447', 0, 1, NULL, 0, 1, NULL, 'Fixa', NULL, "
    "NULL, 'cClass de aliquota zero'",
    "9, 'Crédito presumido ZFM - bem intermediário Art.449', 0, 1, NULL, 0, 1, NULL, 'Fixa', "
    "NULL, NULL, 'cClass de aliquota zero'",
    "10, 'Crédito presumido ZFM - Art.450', 1, 0, NULL, 1, 0, 'Fixa', NULL, NULL, NULL, NULL",
    "11, 'Crédito presumido ALC - importação Art.462', 1, 0, 1, 0, 1, NULL, 'Efetiva', NULL, "
    "NULL, NULL",
    "12, 'Crédito presumido ALC - Art.465', 0, 1, NULL, 0, 1, NULL, 'Fixa', NULL, NULL, "
    "'cClass de aliquota zero'",
    "13, 'Crédito presumido ALC Indústria Art.467', 1, 0, NULL, 1, 0, 'Fixa', NULL, 7.0, NULL, "
    "NULL",
};

// An operation nature with explicit ID: visible, no fixed message, presumed credit 'S'.
struct Natureza {
    // Written unquoted. The lists below set it explicitly to 50 to 55 and to 60 and 61.
    int id;
    const char* descricao;
    const char* tipo;
    // Text, so it is quoted like the other fields.
    const char* cfop;
    const char* tributacao;
    const char* operacao;
    const char* movimentaEstoque;
    // Goes into CCREDPRES_IBSCBS, a CHAR(2) column added at 30/. The two-character values used
    // below fill it exactly.
    const char* ccredpres;
};

// Builds one INSERT into NATUREZA_OPERACAO per entry, in list order. VISIVEL, MENSAGEM_FIXA and
// CREDIT_PRES_IBSCBS are fixed in the text. The other texts are quoted exactly as written and must
// contain no single quote. For entry 50 the values begin (50, 'Compra de Produtor ...', 'ENTRADA',
// '1102', 'TRIBUTADA', 'S', 'COMPRA', 'S', NULL, 'S', '01').
std::vector<Logged> insertsNaturezas(const std::vector<Natureza>& naturezas,
                                     const std::string& line) {
    auto q = [](const char* text) { return std::string("'") + text + "'"; };
    std::vector<Logged> statements;
    for (const auto& n : naturezas) {
        statements.push_back(
            {"INSERT INTO NATUREZA_OPERACAO (ID, NATUREZA_OPERACAO, TIPO, CFOP, TRIBUTACAO, "
             "VISIVEL, OPERACAO, MOVIMENTA_ESTOQUE, MENSAGEM_FIXA, CREDIT_PRES_IBSCBS, "
             "CCREDPRES_IBSCBS) VALUES (" +
                 std::to_string(n.id) + ", " + q(n.descricao) + ", " + q(n.tipo) + ", " +
                 q(n.cfop) + ", " + q(n.tributacao) + ", 'S', " + q(n.operacao) + ", " +
                 q(n.movimentaEstoque) + ", NULL, 'S', " + q(n.ccredpres) + ");",
             ""});
    }
    // back() is called without a check, so naturezas must not be empty; both lists in this file
    // have entries. Only the last statement carries the log line.
    statements.back().line = line;
    return statements;
}

// Six natures, IDs 50 to 55. Their inserts need the columns added at 30/ to exist first.
const std::vector<Natureza> kNaturezas9173 = {
    {50, "Compra de Produtor rural PF não contribuinte para revenda", "ENTRADA", "1102",
     "TRIBUTADA", "COMPRA", "S", "01"},
    {51, "Compra de Produtor rural PF não contribuinte p/ Industrializ", "ENTRADA", "1101",
     "TRIBUTADA", "COMPRA", "S", "01"},
    {52, "Compra de Cooperativa de produtores rurais para revenda", "ENTRADA", "1102", "TRIBUTADA",
     "COMPRA", "S", "01"},
    {53, "Compra de Cooperativa produtores rurais p/ Industrialização", "ENTRADA", "1101",
     "TRIBUTADA", "COMPRA", "S", "01"},
    {54, "Compra de sucata, resíduos recicláveis em geral p/ revenda", "ENTRADA", "1102",
     "TRIBUTADA", "COMPRA", "S", "03"},
    {55, "Compra de Cooperativa de catadores, reciclagem p/ revenda", "ENTRADA", "1102",
     "TRIBUTADA", "COMPRA", "S", "03"},
};

// Two adjustment natures, IDs 60 and 61, each with MOVIMENTA_ESTOQUE 'N'.
const std::vector<Natureza> kNaturezas9174 = {
    {60, "NOTA DE CRÉDITO - AJUSTE IBS/CBS (Redução de valores)", "ENTRADA", "1949",
     "NAO TRIBUTADA", "AJUSTE", "N", "03"},
    {61, "NOTA DE DÉBITO - AJUSTE IBS/CBS (Débitos de notas fiscais não processadas)", "SAIDA",
     "5949", "NAO TRIBUTADA", "AJUSTE", "N", "03"},
};

// An issuer-state rate change of 2025: the products statement and its line.
struct Aliquota2025 {
    // Compared exactly with the emitter's UF, so case and spacing must match.
    const char* uf;
    // Run exactly as written. ICMS is compared as a number, while ECF_ICMS_ST is compared as text
    // with a comma for the decimal, as in '22,5'.
    const char* produtos;
    const char* linha;
};

// The three UFs are distinct and the emitter has a single UF, so at most one entry runs.
const Aliquota2025 kAliquotas2025[] = {
    {"RN",
     "update PRODUTOS set ICMS = 20, ECF_ICMS_ST = '20' where ((ICMS = 17) or (ICMS = 18) or "
     "(ECF_ICMS_ST = '17') or (ECF_ICMS_ST = '18')   ) ",
     "Release 9175 1/ update PRODUTOS set ICMS RN => 20  ..."},
    {"PI",
     "update PRODUTOS set ICMS = 22.5, ECF_ICMS_ST = '22,5' where ((ICMS = 17.5) or (ICMS = 21) "
     "or (ECF_ICMS_ST = '17,5') or (ECF_ICMS_ST = '21')   ) ",
     "Release 9175 2/ update PRODUTOS set ICMS PI => 22.5  ..."},
    // Selects by ICMS 22 or 18 but by ECF_ICMS_ST '17' or '18'.
    {"MA",
     "update PRODUTOS set ICMS = 23, ECF_ICMS_ST = '23' where ((ICMS = 22) or (ICMS = 18) or "
     "(ECF_ICMS_ST = '17') or (ECF_ICMS_ST = '18')   ) ",
     "Release 9175 3/ update PRODUTOS set ICMS MA => 23  ..."},
};

// Sets the rate only on the row whose origin and destination are both uf. interestadual("20",
// "RN") gives update TRIBUTACAO_INTERESTADUAL set ALIQUOTA = 20 where UF_DESTINO = 'RN' and
// UF_ORIGEM = 'RN'. aliquota is pasted in as a bare number.
std::string interestadual(const std::string& aliquota, const std::string& uf) {
    return "update TRIBUTACAO_INTERESTADUAL set ALIQUOTA = " + aliquota + " where UF_DESTINO = '" +
           uf + "' and UF_ORIGEM = '" + uf + "' ";
}

// valores is pasted between the parentheses as given, so it must hold the ID, a quoted state and
// the rate, in that order. fcp("4, 'PI', 1") yields INSERT INTO TRIBUTACAO_INTER_FCP (ID,
// UF_DESTINO, ALIQUOTA) VALUES (4, 'PI', 1); followed by a space.
std::string fcp(const std::string& valores) {
    return "INSERT INTO TRIBUTACAO_INTER_FCP (ID, UF_DESTINO, ALIQUOTA) VALUES (" + valores + "); ";
}

}  // namespace

// Runs the build-9173 statements in this order, and the order matters wherever a later statement
// depends on an earlier one. The nature columns at 30/ come before the nature inserts.
// CRED_PRES_IBSCBS, with its generator and trigger, comes before its rows, which leave ID out.
void CriaEstruturaTabelas9173(StepContext& ctx) {
    auto& run = ctx.run;
    run.guarded("ALTER TABLE ORCAMENTO ADD UUID_FORCA_VENDA CHAR( 300);",
                "1/  Release 9173 ALTER TABLE ORCAMENTO ADD UUID_FORCA_VENDA CHAR( 300);");
    run.guarded("ALTER TABLE FRENTE ADD ENDERECO_CLIENTE VARCHAR(   300)",
                "2/  Release 9173 ALTER TABLE FRENTE ADD ENDERECO_CLIENTE VARCHAR(   300)");
    run.guarded("ALTER TABLE FRENTE ADD FONE_CLIENTE VARCHAR(    11)",
                "3/  Release 9173 ALTER TABLE FRENTE ADD FONE_CLIENTE VARCHAR(    11)");
    run.guarded("ALTER TABLE PRODUTOS ADD AUDITADO_NCM VARCHAR( 10)",
                "4/  Release 9173 ALTER TABLE PRODUTOS ADD AUDITADO_NCM VARCHAR( 10)");
    run.guarded(kAddFavoritos, "5/  Release 9173 ALTER TABLE PRODUTOS ADD FAVORITOS CHAR(     1)");
    run.guarded(kAddMobileVendeSemEstoque,
                "6/  Release 9173 ALTER TABLE PARAMETROS ADD MOBILE_VENDE_SEM_ESTOQUE CHAR( 1) ");
    // Joins the prefix and the header group: "ALTER TABLE NFE" + " ADD BASE_IBSCBS ..." reads
    // "ALTER TABLE NFE ADD BASE_IBSCBS NUMERIC(18, 4) DEFAULT 0, ADD VALOR_CBS ...". The item
    // tables follow the same pattern with the item group.
    run.guarded(std::string("ALTER TABLE NFE") + kGrupoCabecalhoIbsCbs,
                "7/  Release 9172 ALTER TABLE NFE ADD BASE_IBSCBS NUMERIC(18, 4) DEFAULT 0)");
    run.guarded(std::string("ALTER TABLE NFE_ITENS") + kGrupoItemIbsCbs,
                "8/  Release 9172 ALTER TABLE NFE_ITENS ADD IBSCBS_CST VARCHAR(3)");
    // NOTA_COMPRA and NOTA_COMPRA_DETALHE get the same header and item groups as NFE and
    // NFE_ITENS.
    run.guarded(
        std::string("ALTER TABLE NOTA_COMPRA") + kGrupoCabecalhoIbsCbs,
        "8/  Release 9173 ALTER TABLE NOTA_COMPRA ADD BASE_IBSCBS NUMERIC(18, 4) DEFAULT 0)");
    run.guarded(std::string("ALTER TABLE NOTA_COMPRA_DETALHE") + kGrupoItemIbsCbs,
                "9/  Release 9173 ALTER TABLE NOTA_COMPRA_DETALHE ADD IBSCBS_CST VARCHAR(3)");
    run.guarded(
        "ALTER TABLE PARAMETROS ADD VALIDAR_DESC_ITEM CHAR(3) COLLATE NONE, "
        "ADD VALIDAR_DESC_GERAL CHAR(3) COLLATE NONE, ADD PERMITE_DESC_VENDAS CHAR(3) COLLATE NONE",
        "11/  Release 9173 ALTER TABLE PARAMETROS ADD VALIDAR_DESC_ITEM");
    // createKeyedTable receives the table name, the built CREATE text and three log lines: one
    // each for the table, its generator and its key trigger.
    createKeyedTable(run, {"ECONF_TOTAL_TIPO_PGTO", createEconfTotalTipoPgto(),
                           "12/ Release 9173 CREATE TABLE ECONF_TOTAL_TIPO_PGTO ...",
                           "13/ Release 9173 CREATE GENERATOR ECONF_TOTAL_TIPO_PGTO_GEN; ...",
                           "14/ Release 9173 CREATE TRIGGER ECONF_TOTAL_TIPO_PGTO_ID FOR "
                           "ECONF_TOTAL_TIPO_PGTO ACTIVE "
                           "BEFORE INSERT POSITION 0 AS ..."});
    run.guarded(
        "ALTER TABLE FRENTE ADD DESTINO VARCHAR(    30)  COLLATE NONE, ADD NRO_DESTINO INTEGER, "
        "ADD SITUACAO VARCHAR(30) COLLATE NONE",
        "15/  Release 9173 ALTER TABLE FRENTE ADD DESTINO VARCHAR(    30)  COLLATE NONE");
    run.guarded(
        "ALTER TABLE PARAMETROS ADD HABILITA_DESC_VENDA_ITEM CHAR(     3)  COLLATE NONE, "
        "ADD HABILITA_DESC_TOTAL_VENDA CHAR(3) COLLATE NONE",
        "16/  Release 9173 ALTER TABLE PARAMETROS ADD HABILITA_DESC_VENDA_ITEM CHAR(     3)  "
        "COLLATE NON");
    // PRODUTOS gets the same two ANP columns that kRetencaoItem adds to the item tables.
    run.guarded(
        "ALTER TABLE PRODUTOS ADD ANP_AD_REM_RET_IBS  NUMERIC( 18, 4), "
        "ADD ANP_AD_REM_RET_CBS  NUMERIC( 18, 4)",
        "17/  ALTER TABLE PRODUTOS ADD ANP_AD_REM_RET_IBS  NUMERIC( 18, 4");
    run.guarded(std::string("ALTER TABLE FRENTE") + kRetencaoCabecalho,
                "18/  ALTER TABLE FRENTE ADD VALOR_IBSMONRET  NUMERIC( 18, 4)");
    run.guarded(std::string("ALTER TABLE FRENTE_ITENS") + kRetencaoItem,
                "19/  ALTER TABLE FRENTE_ITENS ADD VALOR_IBSMONRET  NUMERIC( 18, 4),");
    run.guarded(
        "ALTER TABLE NFCE_CONFIGURACAO ADD FORCA_IBSCBS_SIMPLES_NACIONAL CHAR(     1)",
        "20/  ALTER TABLE NFCE_CONFIGURACAO ADD FORCA_IBSCBS_SIMPLES_NACIONAL CHAR(     1)");
    run.guarded(
        "ALTER TABLE MDFE ADD PREDOMINANTE_TIPOCARGA INTEGER, "
        "ADD PREDOMINANTE_DESCR_PRODUTO VARCHAR(120), ADD PREDOMINANTE_EAN VARCHAR(14), "
        "ADD PREDOMINANTE_NCM VARCHAR(8)",
        "21/  ALTER TABLE MDFE ADD PREDOMINANTE_TIPOCARGA INTEGER");
    // Two groups in one ALTER need the "," between them, because neither has a comma at its edge.
    // The result reads "... ADD VALOR_IBSMUN NUMERIC(18, 4) DEFAULT 0, ADD VALOR_IBSMONRET ...".
    run.guarded(std::string("ALTER TABLE NFCE") + kGrupoCabecalhoIbsCbs + "," + kRetencaoCabecalho,
                "22/  ALTER TABLE NFCE ADD BASE_IBSCBS NUMERIC(18, 4) DEFA");
    run.guarded(std::string("ALTER TABLE NFCE_ITENS") + kGrupoItemIbsCbs + "," + kRetencaoItem,
                "22/  ALTER TABLE NFCE_ITENS ADD IBSCBS_CST VARCHAR(3)");
    // Part of the table as created above: accepted only on a table created without them.
    run.guarded(
        "ALTER TABLE ECONF_TOTAL_TIPO_PGTO ADD ID_USUARIO INTEGER, ADD NFCE_NUMERO INTEGER, "
        "ADD NFCE_SERIE INTEGER",
        "22/  ALTER TABLE ECONF_TOTAL_TIPO_PGTO ADD ID_USUARIO INTEGE");
    run.guarded("ALTER TABLE NOTA_COMPRA_DETALHE ADD AUDITADO VARCHAR(     3)",
                "23/  ALTER TABLE NOTA_COMPRA_DETALHE ADD AUDITADO VARCHAR(     3)");
    run.guarded(
        "ALTER TABLE PRODUTOS ADD TAXA_IS NUMERIC( 18, 4), ADD TAXA_IS_ADREM NUMERIC( 18, 4)",
        "24/  ALTER TABLE PRODUTOS ADD TAXA_IS NUMERIC( 18, 4");
    run.guarded("ALTER TABLE NFCE_CONFIGURACAO ADD NAO_PERMITIR_FRETE_BC_ICMS_DEVO CHAR(     1)",
                "25/  ALTER TABLE NFCE_CONFIGURACAO ADD NAO_PERMITIR_FRETE_BC_ICMS_DEVO CHAR(     "
                "1)");
    // NFE received the header group at 7/; its retention columns come here in a statement of their
    // own.
    run.guarded(std::string("ALTER TABLE NFE") + kRetencaoCabecalho,
                "26/  ALTER TABLE NFE ADD VALOR_IBSMONRET  NUMERIC( 18, 4)");
    run.guarded(std::string("ALTER TABLE NFE_ITENS") + kRetencaoItem,
                "27/  ALTER TABLE NFE_ITENS ADD VALOR_IBSMONRET  NUMERIC( 18, 4");
    run.guarded(
        "ALTER TABLE NFE ADD VALOR_CREDPRES_CBS  NUMERIC( 18, 4), "
        "ADD VALOR_CREDPRES_IBS  NUMERIC( 18, 4), ADD CCREDPRES_IBSCBS CHAR(2)",
        "28/ ALTER TABLE NFE ADD VALOR_CREDPRES_CBS  NUMERIC( 18, 4)");
    run.guarded(
        "ALTER TABLE NFE_ITENS ADD VALOR_CREDPRES_CBS  NUMERIC( 18, 4), "
        "ADD VALOR_CREDPRES_IBS  NUMERIC( 18, 4), ADD TAXA_CREDPRES_CBS  NUMERIC( 18, 4), "
        "ADD TAXA_CREDPRES_IBS  NUMERIC( 18, 4), ADD CCREDPRES VARCHAR(2)",
        "29/ ALTER TABLE NFE_ITENS ADD VALOR_CREDPRES_CBS  NUMERIC( 18, 4),");
    // Must run before the block that follows, whose column list names CREDIT_PRES_IBSCBS and
    // CCREDPRES_IBSCBS.
    run.guarded(
        "ALTER TABLE NATUREZA_OPERACAO ADD CREDIT_PRES_IBSCBS CHAR( 3)  COLLATE NONE, "
        "ADD CCREDPRES_IBSCBS CHAR(2) COLLATE NONE",
        "30/ ALTER TABLE NATUREZA_OPERACAO ADD CREDIT_PRES_IBSCBS CHAR( 3)  COLLATE NONE");
    // The six build-9173 natures go in as one block, with the log line on the last statement.
    run.block(insertsNaturezas(kNaturezas9173,
                               "95/ Release Inicial NATUREZA_OPERACAO ADD CREDIT_PRES_IBSCBS..."));
    createKeyedTable(
        run, {"CRED_PRES_IBSCBS", kCreateCredPresIbsCbs, "32/ CREATE TABLE CRED_PRES_IBSCBS",
              "33/ CREATE GENERATOR CRED_PRES_IBSCBS_GEN",
              "34/ CREATE TRIGGER CRED_PRES_IBSCBS_ID FOR CRED_PRES_IBSCBS ACTIVE BEFORE "
              "INSERT POSITION 0 AS"});
    // Each entry supplies the twelve values from CCREDPRES to CCLASS_NOTA_REF, and the loop
    // appends the shared D_INI_VIG literal. ID is left out of the column list.
    std::vector<Logged> creditos;
    for (const char* valores : kCreditosPresumidos) {
        creditos.push_back(
            {std::string("INSERT INTO CRED_PRES_IBSCBS (CCREDPRES, DESCRICAO, APROPRIA_VIA_NF, "
                         "APROPRIA_VIA_EVT, IND_DEDUZ, IND_CBS, IND_IBS, TIPO_ALIQ_CBS, "
                         "TIPO_ALIQ_IBS, P_CRED_CBS, P_CRED_IBS, CCLASS_NOTA_REF, D_INI_VIG) "
                         "VALUES (") +
                 valores + ", '2025-06-23');",
             ""});
    }
    // kCreditosPresumidos has thirteen entries, so back() always has a statement to take the line.
    creditos.back().line = "35/ Release Inicial INSERT INTO CRED_PRES_IBSCBS...";
    run.block(creditos);
    run.guarded("ALTER TABLE PARAMETROS ADD ENVIO_XML VARCHAR( 6)",
                "36/ ALTER TABLE PARAMETROS ADD ENVIO_XML VARCHAR( 6)");
    // Creates NFE_DEFENSIVOS_AGR with its generator and trigger through the same helper as the
    // tables above.
    createKeyedTable(
        run, {"NFE_DEFENSIVOS_AGR", kCreateNfeDefensivosAgr, "101/CREATE TABLE NFE_DEFENSIVOS_AGR",
              "102/CREATE GENERATOR NFE_DEFENSIVOS_AGR_GEN;",
              "103/CREATE TRIGGER NFE_DEFENSIVOS_AGR_ID FOR NFE_DEFENSIVOS_AGR ACTIVE "
              "BEFORE INSERT POSITION 0 AS"});
    run.guarded("ALTER TABLE PARAMETROS ADD ATIVIDADE_IBSCBS VARCHAR( 50)",
                "109/ ALTER TABLE PARAMETROS ADD ATIVIDADE_IBSCBS VARCHAR( 50)");
}

// A UUID column on NFE, then natures 60 and 61 as one block with the log line on the last insert.
void CriaEstruturaTabelas9174(StepContext& ctx) {
    ctx.run.guarded("ALTER TABLE NFE ADD UUID VARCHAR(   300)",
                    "1/ ALTER TABLE NFE ADD UUID VARCHAR(   300)");
    ctx.run.block(insertsNaturezas(kNaturezas9174, "2/ INSERT INTO NATUREZA_OPERACAO ..."));
}

// Reads the emitter's UF first and applies only the products rate change for that state. The
// interstate updates and FCP rows then run whatever the state.
void CriaEstruturaTabelas9175(StepContext& ctx) {
    auto& run = ctx.run;
    // Outside any guard: a failed read ends the step before its first statement.
    const std::string uf = CarregaEmitenteGeral(run).UF;
    // With UF "PI", only the second entry runs: it sets ICMS 22.5 where ICMS is 17.5 or 21 or
    // ECF_ICMS_ST is '17,5' or '21'. For any state other than RN, PI and MA, no PRODUTOS update
    // runs.
    for (const auto& a : kAliquotas2025)
        if (uf == a.uf) run.guarded(a.produtos, a.linha);
    // The intrastate rows of all three states are updated in one block, regardless of the
    // emitter's UF.
    run.block({{interestadual("20", "RN"), ""},
               {interestadual("22.5", "PI"), ""},
               {interestadual("23", "MA"),
                "Release 9175 4/Update tributacao na interestadual -  novas aliquotas ..."}});
    run.guarded(
        "ALTER TABLE FRENTE_TOTAL_TIPO_PGTO ADD RETORNO_TEF BLOB SUB_TYPE 1 SEGMENT SIZE 80",
        "Release 9175 5/ ALTER TABLE FRENTE_TOTAL_TIPO_PGTO ADD RETORNO_TEF BLOB SUB_TYPE 1 "
        "SEGMENT SIZE 80 ...");
    run.guarded("ALTER TABLE EMITENTE ADD REV_SITE VARCHAR(   200), ADD INSTAGRAM VARCHAR(   200)",
                "Release 9175 6/ ALTER TABLE EMITENTE ADD REV_SITE VARCHAR(   200), ADD INSTAGRAM "
                "VARCHAR(   200) ...");
    run.guarded("ALTER TABLE CLIENTES_CREDITO ADD ID_TROCA INTEGER",
                "Release 9175 7/ ALTER TABLE CLIENTES_CREDITO ADD ID_TROCA INTEGER ...");
    run.guarded("ALTER TABLE TROCA ADD UUID_TERMINAL VARCHAR(   300)",
                "Release 9175 8/ ALTER TABLE TROCA ADD UUID_TERMINAL VARCHAR(   300) ...");
    // The FCP table and its generator and trigger must exist before the block below fills it.
    createKeyedTable(run, {"TRIBUTACAO_INTER_FCP", kCreateTributacaoInterFcp,
                           "Release 9175 9/ CREATE TABLE TRIBUTACAO_INTER_FCP ...",
                           "Release 9175 10/ CREATE GENERATOR TRIBUTACAO_INTER_FCP_GEN; ...",
                           "Release 9175 11/ CREATE TRIGGER TRIBUTACAO_INTER_FCP_ID FOR "
                           "TRIBUTACAO_INTER_FCP ACTIVE BEFORE INSERT POSITION 0 AS ..."});
    // Five rows with explicit IDs 1 to 5. The log line is only on the last insert.
    run.block({{fcp("1, 'RJ', 2"), ""},
               {fcp("2, 'AL', 2"), ""},
               {fcp("3, 'MA', 2"), ""},
               {fcp("4, 'PI', 1"), ""},
               {fcp("5, 'SE', 1"), "Release 9175 12/ INSERT INTO TRIBUTACAO_INTER_FCP ..."}});
}

}  // namespace quor::release
