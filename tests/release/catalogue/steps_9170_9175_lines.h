/*
 * Builds, as plain string vectors, the run-log lines that steps 9170 to 9175 are expected to
 * write, for comparison line by line against what a step records. linhasCurtas makes the bare "k/
 * Release build ..." lines. linhas9171 and linhasFrente9172 use it or their own counter to
 * generate the regular parts. linhas9170 and linhas9172 then join those parts with hand-written
 * statement lines. Steps 9173 to 9175 are fixed literal vectors. Every function and vector is
 * inline, so the header can be included in several test files without duplicate definitions.
 */
#pragma once
// The run-log lines that steps 9170 to 9175 write, verbatim and in order, on a database that
// the earlier steps brought to build 9169 (the IRRF/CSLL columns and TXID_VIA_TEF already there)
// for an issuer in GO.
#include <string>
#include <vector>

namespace quor::test {

// Lines "k/ Release <build> ..." for each counter.
inline std::vector<std::string> linhasCurtas(const std::vector<std::string>& contadores,
                                             const std::string& build) {
    // One line per counter, in the order given; an empty list gives an empty vector.
    std::vector<std::string> lines;
    // For counter "47" and build "9171" this yields "47/ Release 9171 ...", with one space after
    // the slash and none before it.
    for (const auto& k : contadores) lines.push_back(k + "/ Release " + build + " ...");
    return lines;
}

// 47/ to 54/ of build 9171, naming the build that runs them.
inline std::vector<std::string> linhas9171(const std::string& build) {
    // Counters 47 to 49 carry no statement text, so they come out as short lines; statement text
    // starts at 50/.
    auto lines = linhasCurtas({"47", "48", "49"}, build);
    // r starts with a space, so "50/ " + r gives two spaces after the slash and "52/" + r gives
    // one; a verbatim comparison depends on that difference.
    const std::string r = " Release " + build;
    // Every element is a std::string concatenation, so the braced list deduces as
    // std::initializer_list<std::string>. Its lines are appended after 47/ to 49/ in the order
    // written.
    for (const auto& l : {
             "50/ " + r + " ALTER TABLE CLIENTES_DEPENDENTES ADD DT_INCLUSAO DATE",
             "51/ " + r + " ALTER TABLE CLIENTES ADD DT_CONTRATO DATE",
             "52/" + r + " CREATE TABLE COVALESCENTES...",
             "53/" + r + " CREATE GENERATOR COVALESCENTES_GEN;...",
             "54/" + r +
                 " CREATE TRIGGER COVALESCENTES_BI FOR COVALESCENTES ACTIVE BEFORE INSERT "
                 "POSITION 0 AS ...",
         })
        lines.push_back(l);
    // Eight lines in all: three short ones, then 50/ to 54/.
    return lines;
}

// Step 9170's expected lines: its own 7/ line, the short counters 8 to 45B, then the 47/ to 54/
// block.
inline std::vector<std::string> linhas9170() {
    // 7/ is the only 9170 line with statement text. Its spacing inside VARCHAR( 400) is kept
    // exactly as written.
    auto lines = std::vector<std::string>{
        "7/ Release 9170 ALTER TABLE DASHBOARD ADD KEY_AUTH_RENOVACAO VARCHAR(   400); ..."};
    // "38" is listed twice, so two identical "38/ Release 9170 ..." lines are expected. "45B" is
    // an ordinary counter string, which gives 40 short lines.
    for (const auto& l : linhasCurtas(
             {"8",  "9",  "10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "21",
              "22", "23", "24", "25", "26", "27", "28", "29", "30", "31", "32", "33", "34", "35",
              "36", "37", "38", "38", "39", "40", "41", "42", "43", "44", "45", "45B"},
             "9170"))
        lines.push_back(l);
    // The block is built with build "9171", so those lines read "Release 9171"; the total comes to
    // 1 + 40 + 8 = 49 lines.
    for (const auto& l : linhas9171("9171")) lines.push_back(l);
    return lines;
}

// The 18 lines of the six front-end tables.
inline std::vector<std::string> linhasFrente9172() {
    // Three lines per table (table, generator, trigger), numbered from one shared counter.
    std::vector<std::string> lines;
    // k starts at 1 and rises by three per table, so the six tables take 1/ to 18/.
    int k = 1;
    // t is a std::string copied from each literal, so the + concatenations below work on strings
    // rather than pointers.
    for (const std::string t : {"FRENTE", "FRENTE_FORMAS_PAGAMENTO", "FRENTE_ITENS",
                                "FRENTE_SANGRIA", "FRENTE_SUPRIMENTO", "FRENTE_TOTAL_TIPO_PGTO"}) {
        // For FRENTE_ITENS, the third table, k is 7 here, giving "7/ Release 9172 CREATE TABLE
        // FRENTE_ITENS ...".
        lines.push_back(std::to_string(k++) + "/ Release 9172 CREATE TABLE " + t + " ...");
        // The generator name is the table name plus "_GEN", e.g. "8/ Release 9172 CREATE GENERATOR
        // FRENTE_ITENS_GEN; ...".
        lines.push_back(std::to_string(k++) + "/ Release 9172 CREATE GENERATOR " + t + "_GEN; ...");
        // The trigger takes the table name plus "_ID" and names the table again after FOR, e.g. 9/
        // for FRENTE_ITENS.
        lines.push_back(std::to_string(k++) + "/ Release 9172 CREATE TRIGGER " + t + "_ID FOR " +
                        t + " ACTIVE BEFORE INSERT POSITION 0 AS ...");
    }
    // Eighteen lines, 1/ to 18/.
    return lines;
}

// Step 9172 after step 9170 (47/ to 54/ refused) on a database whose TROCA already has 78/'s
// columns.
inline std::vector<std::string> linhas9172() {
    // The fixed lines follow the 18 generated ones. Numbering jumps from 18/ to 20/ and 22/, then
    // runs 55/ to 77/, and 59/ to 62/, 66/ to 71/ have two spaces after the slash.
    auto lines = linhasFrente9172();
    // The elements are C strings, each converted to std::string by push_back. There are 25 of
    // them, so step 9172 totals 43 lines.
    for (const char* l : {
             "20/ Release 9172 ALTER TABLE CONTAS_RECEBER ADD UUID_FORM_PGATO  VARCHAR(   300) ...",
             "22/ Release 9172 INSERT INTO FRENTE_FORMAS_PAGAMENTO...",
             "55/ Release 9172 CREATE ASC INDEX  FRENTE_ITENS_IDX1 ON  FRENTE_ITENS (ID);  ...",
             "56/ Release 9172 CREATE ASC INDEX  FRENTE_ITENS_ID_FRENTEX1 ON  FRENTE_ITENS "
             "(ID_FRENTE);  ...",
             "57/ Release 9172 CREATE INDEX IDX_PRODUTOS_ID_PRODUTO ON PRODUTOS (ID_PRODUTO);  ...",
             "58/ Release 9172 CREATE TABLE NFCE_NUMERACAO...",
             "59/  Release 9172 ALTER TABLE ENTREGA ADD QTDE_REGISTROS  INTEGER",
             "60/  Release 9172 ALTER TABLE NFCE_CONFIGURACAO ADD ENTREGA_OBSERVACOES_GERAL "
             "VARCHAR( 600)",
             "61/  Release 9172 ALTER TABLE ENTREGA_PARCIAIS ADD TIPO_RETIRADA VARCHAR(    50)",
             "62/  Release 9172 ALTER TABLE PARAMETROS ADD CLIENT_ID VARCHAR(   300)  COLLATE NONE",
             "63/ Release 9172 CREATE TABLE ENDERECO_ENTREGA ...",
             "64/ Release 9172 CREATE GENERATOR ENDERECO_ENTREGA_GEN; ...",
             "65/ Release 9172 CREATE TRIGGER ENDERECO_ENTREGA_ID FOR ENDERECO_ENTREGA ACTIVE "
             "BEFORE INSERT POSITION 0 AS ...",
             "66/  Release 9172 ALTER TABLE ENTREGA ADD ID_ENDERECO_ENTREGA INTEGER DEFAULT 0",
             "67/  Release 9172 ALTER TABLE PRODUTOS ADD IBSCBS_CST VARCHAR(   3)",
             "68/  Release 9172 ALTER TABLE FRENTE ADD BASE_IBSCBS NUMERIC(18, 4) DEFAULT 0)",
             "69/  Release 9172 ALTER TABLE FRENTE_ITENS ADD IBSCBS_CST VARCHAR(3)",
             "70/  Release 9172 ALTER TABLE PRODUTOS ADD FAVORITOS CHAR(     1)",
             "71/  Release 9172 ALTER TABLE PARAMETROS ADD MOBILE_VENDE_SEM_ESTOQUE CHAR( 1) ",
             "72/ Release 9172 CREATE TABLE DASHBOARD_INFOPAGO ...",
             "73/ Release 9172 CREATE GENERATOR DASHBOARD_INFOPAGO_GEN; ...",
             "74/ Release 9172 CREATE TRIGGER DASHBOARD_INFOPAGO_ID FOR DASHBOARD_INFOPAGO ACTIVE "
             "BEFORE INSERT POSITION 0 AS ...",
             "75/ Release 9172 CREATE TABLE DASHBOARD_MPAGO ...",
             "76/ Release 9172 CREATE GENERATOR DASHBOARD_MPAGO_GEN; ...",
             "77/ Release 9172 CREATE TRIGGER DASHBOARD_MPAGO_ID FOR DASHBOARD_MPAGO ACTIVE BEFORE "
             "INSERT POSITION 0 AS ...",
         })
        lines.push_back(l);
    // The result keeps generated-then-fixed order, which the comparison relies on.
    return lines;
}

// Step 9173 after step 9172 (5 and 6 refused; the ECONF columns of 22/ part of the new table).
inline const std::vector<std::string> kLinhas9173 = {
    "1/  Release 9173 ALTER TABLE ORCAMENTO ADD UUID_FORCA_VENDA CHAR( 300);",
    "2/  Release 9173 ALTER TABLE FRENTE ADD ENDERECO_CLIENTE VARCHAR(   300)",
    "3/  Release 9173 ALTER TABLE FRENTE ADD FONE_CLIENTE VARCHAR(    11)",
    "4/  Release 9173 ALTER TABLE PRODUTOS ADD AUDITADO_NCM VARCHAR( 10)",
    "7/  Release 9172 ALTER TABLE NFE ADD BASE_IBSCBS NUMERIC(18, 4) DEFAULT 0)",
    "8/  Release 9172 ALTER TABLE NFE_ITENS ADD IBSCBS_CST VARCHAR(3)",
    "8/  Release 9173 ALTER TABLE NOTA_COMPRA ADD BASE_IBSCBS NUMERIC(18, 4) DEFAULT 0)",
    "9/  Release 9173 ALTER TABLE NOTA_COMPRA_DETALHE ADD IBSCBS_CST VARCHAR(3)",
    "11/  Release 9173 ALTER TABLE PARAMETROS ADD VALIDAR_DESC_ITEM",
    "12/ Release 9173 CREATE TABLE ECONF_TOTAL_TIPO_PGTO ...",
    "13/ Release 9173 CREATE GENERATOR ECONF_TOTAL_TIPO_PGTO_GEN; ...",
    "14/ Release 9173 CREATE TRIGGER ECONF_TOTAL_TIPO_PGTO_ID FOR ECONF_TOTAL_TIPO_PGTO ACTIVE "
    "BEFORE INSERT POSITION 0 AS ...",
    "15/  Release 9173 ALTER TABLE FRENTE ADD DESTINO VARCHAR(    30)  COLLATE NONE",
    "16/  Release 9173 ALTER TABLE PARAMETROS ADD HABILITA_DESC_VENDA_ITEM CHAR(     3)  COLLATE "
    "NON",
    "17/  ALTER TABLE PRODUTOS ADD ANP_AD_REM_RET_IBS  NUMERIC( 18, 4",
    "18/  ALTER TABLE FRENTE ADD VALOR_IBSMONRET  NUMERIC( 18, 4)",
    "19/  ALTER TABLE FRENTE_ITENS ADD VALOR_IBSMONRET  NUMERIC( 18, 4),",
    "20/  ALTER TABLE NFCE_CONFIGURACAO ADD FORCA_IBSCBS_SIMPLES_NACIONAL CHAR(     1)",
    "21/  ALTER TABLE MDFE ADD PREDOMINANTE_TIPOCARGA INTEGER",
    "22/  ALTER TABLE NFCE ADD BASE_IBSCBS NUMERIC(18, 4) DEFA",
    "22/  ALTER TABLE NFCE_ITENS ADD IBSCBS_CST VARCHAR(3)",
    "23/  ALTER TABLE NOTA_COMPRA_DETALHE ADD AUDITADO VARCHAR(     3)",
    "24/  ALTER TABLE PRODUTOS ADD TAXA_IS NUMERIC( 18, 4",
    "25/  ALTER TABLE NFCE_CONFIGURACAO ADD NAO_PERMITIR_FRETE_BC_ICMS_DEVO CHAR(     1)",
    "26/  ALTER TABLE NFE ADD VALOR_IBSMONRET  NUMERIC( 18, 4)",
    "27/  ALTER TABLE NFE_ITENS ADD VALOR_IBSMONRET  NUMERIC( 18, 4",
    "28/ ALTER TABLE NFE ADD VALOR_CREDPRES_CBS  NUMERIC( 18, 4)",
    "29/ ALTER TABLE NFE_ITENS ADD VALOR_CREDPRES_CBS  NUMERIC( 18, 4),",
    "30/ ALTER TABLE NATUREZA_OPERACAO ADD CREDIT_PRES_IBSCBS CHAR( 3)  COLLATE NONE",
    "95/ Release Inicial NATUREZA_OPERACAO ADD CREDIT_PRES_IBSCBS...",
    "32/ CREATE TABLE CRED_PRES_IBSCBS",
    "33/ CREATE GENERATOR CRED_PRES_IBSCBS_GEN",
    "34/ CREATE TRIGGER CRED_PRES_IBSCBS_ID FOR CRED_PRES_IBSCBS ACTIVE BEFORE INSERT POSITION 0 "
    "AS",
    "35/ Release Inicial INSERT INTO CRED_PRES_IBSCBS...",
    "36/ ALTER TABLE PARAMETROS ADD ENVIO_XML VARCHAR( 6)",
    "101/CREATE TABLE NFE_DEFENSIVOS_AGR",
    "102/CREATE GENERATOR NFE_DEFENSIVOS_AGR_GEN;",
    "103/CREATE TRIGGER NFE_DEFENSIVOS_AGR_ID FOR NFE_DEFENSIVOS_AGR ACTIVE BEFORE INSERT "
    "POSITION 0 AS",
    "109/ ALTER TABLE PARAMETROS ADD ATIVIDADE_IBSCBS VARCHAR( 50)",
};

// Step 9174 where NATUREZA_OPERACAO.NATUREZA_OPERACAO is VARCHAR(60): nature 61's 74-character
// description is refused, which ends the block before its line.
inline const std::vector<std::string> kLinhas9174 = {"1/ ALTER TABLE NFE ADD UUID VARCHAR(   300)"};

// Step 9175 for an issuer outside RN, PI and MA, on a CLIENTES_CREDITO that already has ID_TROCA.
inline const std::vector<std::string> kLinhas9175 = {
    "Release 9175 4/Update tributacao na interestadual -  novas aliquotas ...",
    "Release 9175 5/ ALTER TABLE FRENTE_TOTAL_TIPO_PGTO ADD RETORNO_TEF BLOB SUB_TYPE 1 SEGMENT "
    "SIZE 80 ...",
    "Release 9175 6/ ALTER TABLE EMITENTE ADD REV_SITE VARCHAR(   200), ADD INSTAGRAM VARCHAR(   "
    "200) ...",
    "Release 9175 8/ ALTER TABLE TROCA ADD UUID_TERMINAL VARCHAR(   300) ...",
    "Release 9175 9/ CREATE TABLE TRIBUTACAO_INTER_FCP ...",
    "Release 9175 10/ CREATE GENERATOR TRIBUTACAO_INTER_FCP_GEN; ...",
    "Release 9175 11/ CREATE TRIGGER TRIBUTACAO_INTER_FCP_ID FOR TRIBUTACAO_INTER_FCP ACTIVE "
    "BEFORE INSERT POSITION 0 AS ...",
    "Release 9175 12/ INSERT INTO TRIBUTACAO_INTER_FCP ...",
};

}  // namespace quor::test
