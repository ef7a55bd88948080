/*
 * Builds, verbatim, the run-log lines that steps 9152 to 9169 are expected to write, together with
 * the contents of the reference files those steps read. kArquivosReferencia holds each file as a
 * name and its list of SQL statements, and linhasDoArquivo looks one up by exact name. Each linhas
 * builder returns one stretch of the log in run order. Some stretches vary with the issuer's UF,
 * some embed the release folder path Origem, and one takes its lines from the file table.
 * linhasDe9151 joins the stretches in order, so a test can compare a whole run's log with a single
 * vector.
 */
#pragma once
// The release folder's reference files the tests of steps 9152 to 9169 use, and the run-log
// lines those steps write, verbatim and in order, on a database at build 9151 whose release
// folder holds these files.
#include <string>
#include <utility>
#include <vector>

namespace quor::test {

// The files and their lines. The benefit-code table starts with ID 7 (step 9123), so the GO and
// DF codes, inserted without ID, come after it only when step 9160 sets the generator first; the
// GO script also brings one code that step 9164 retires.
inline const std::vector<std::pair<std::string, std::vector<std::string>>> kArquivosReferencia = {
    {"CodigosBeneficioFiscal.sql",
     {"INSERT INTO BENEFICIO_FISCAL (ID, UF, CODIGO, DESCRICAO) VALUES (7, 'GO', 'GO000001', "
      "'CODIGO ANTIGO')"}},
    {"ScriptCodigoBenfGO.sql",
     {"INSERT INTO BENEFICIO_FISCAL (UF, CODIGO, DESCRICAO) VALUES ('GO', 'GO200001', 'NOVO')",
      "INSERT INTO BENEFICIO_FISCAL (UF, CODIGO, DESCRICAO) VALUES ('GO', 'GO822010', 'EXTINTO')"}},
    {"ScriptCodigoBenfDF.sql",
     {"INSERT INTO BENEFICIO_FISCAL (UF, CODIGO, DESCRICAO) VALUES ('DF', 'DF000001', 'NOVO')"}},
    {"NovaIBPTAbr2023.sql",
     {"INSERT INTO IBPT (NCM, EX, TABELA, DESCRICAO, NACIONAL, IMPORTADO, ESTADUAL, MUNICIPAL, "
      "VIGENCIA, UN) VALUES ('22030000', '', '0', 'CERVEJAS DE MALTE', 13.45, 15.45, 18, 0, "
      "'01/04/2023', 'UN')",
      "INSERT INTO IBPT (NCM, EX, TABELA, DESCRICAO, NACIONAL, IMPORTADO, ESTADUAL, MUNICIPAL, "
      "VIGENCIA, UN) VALUES ('04011010', '', '0', 'LEITE UHT', 4.2, 4.2, 7, 0, '01/04/2023', "
      "'LT')"}},
    {"TabelaIBPTSefaz.sql",
     {"INSERT INTO IBPT (NCM, DESCRICAO, SEFAZ) VALUES ('22030000', 'CERVEJAS DE MALTE', 'S')",
      "INSERT INTO IBPT (NCM, DESCRICAO, SEFAZ) VALUES ('04011010', 'LEITE UHT', 'S')"}},
};

// Scans kArquivosReferencia in order and returns a copy of the lines of the first entry whose name
// equals nome exactly, case included. An unknown name returns an empty vector instead of failing,
// so a misspelt name silently drops the lines a builder expects; linhas9165a9168, for example,
// would then emit its "Arquivo:" line with no numbered lines after it.
inline std::vector<std::string> linhasDoArquivo(const std::string& nome) {
    for (const auto& [arquivo, linhas] : kArquivosReferencia)
        if (arquivo == nome) return linhas;
    return {};
}

// Lines of steps 9152 to 9160 (Origem: the release folder with its trailing separator).
inline std::vector<std::string> linhas9152a9160(const std::string& uf) {
    // The lines every issuer gets, from 9152 up to the third line of 9160, in the order the steps
    // write them. The text is compared character for character, so irregular spacing such as
    // "VARCHAR(   100)", the "1/3" numbering of 9153 and the slash-less "1 Release 9155 INSERT
    // INTO PROCON" line must stay exactly as they are.
    std::vector<std::string> l = {
        "1/ Release 9152 ALTER TABLE PARAMETROS ADD MSG_CARNES VARCHAR(   100) ...",
        "1/3 Release 9153 ALTER TABLE NFSE ALTER ISS_NUMERO TYPE VARCHAR( 20) ...",
        "2/3 Release 9153 ALTER TABLE ORCAMENTO_ITENS ADD ID_USUARIO_INSERT INTEGER ...",
        "3/3 Release 9153 ALTER TABLE PARAMETROS ADD IMPORT_AJUSTA_PRECO_ATACADO CHAR(3) ...",
        "1/ Release 9155 ALTER TABLE NFCE_CONFIGURACAO ADD MODO_DESCACRESC_ORC CHAR(3)  COLLATE "
        "NONE ...",
        "2/ Release 9155 update NFCE_CONFIGURACAO set MODO_DESCACRESC_ORC ...",
        "3/ Release 9155 CREATE TABLE PROCON ...",
        "4/ Release 9155 CREATE GENERATOR PROCON_GEN ...",
        "5/ Release 9155 CREATE TRIGGER PROCON_ID FOR PROCON ACTIVE BEFORE INSERT POSITION 0 AS "
        "...",
        "1 Release 9155 INSERT INTO PROCON ...",
        "1/ Release 9156 CREATE TABLE ROMANEIO ...",
        "2/ Release 9156 CREATE TABLE ROMANEIO_PEDIDOS ...",
        "3/ Release 9156 CREATE GENERATOR ROMANEIO_GEN; ...",
        "4/ Release 9156 CREATE GENERATOR ROMANEIO_PEDIDOS_GEN; ...",
        "5/ Release 9156 CREATE TRIGGER ROMANEIO_ID FOR ROMANEIO ACTIVE BEFORE INSERT POSITION 0 "
        "AS ...",
        "6/ Release 9156 CREATE TRIGGER ROMANEIO_PEDIDOS_ID FOR ROMANEIO_PEDIDOS ACTIVE BEFORE "
        "INSERT POSITION 0 AS ...",
        "7/ Release 9156 ALTER TABLE PARAMETROS ADD CONSUMO_INDEVIDO_DATA  VARCHAR ...",
        "1/ Release 9157 DELETE FROM DESCONTOS_TIPO_PAGAMENTO ...",
        "2/ Release 9157 ALTER TABLE BOLETO ADD AGENCIA_CONTA_DG VARCHAR(10) ...",
        "3/ Release 9157 Insertsdas formas de pagamento de DESCONTOS_TIPO_PAGAMENTO ...",
        "1/ Release 9158 ALTER TABLE NOTA_COMPRA_DETALHE ADD ICMS_CUSTO_DIFAL NUMERIC( 18, 2) "
        "DEFAULT 0 ...",
        "2/ Release 9158 ALTER TABLE PRODUTOS_MOVIMENTACAO ADD AUDITADO CHAR(     1) ...",
        "3/ Release 9158 ALTER TABLE NFE ADD ENTRG_NOME VARCHAR( 60) ...",
        "4/ Release 9158 CREATE TABLE PRODUTOS_IMPORT_DIFAL ...",
        "5/ Release 9158 CREATE GENERATOR PRODUTOS_IMPORT_DIFAL_GEN ...",
        "6/ Release 9158 CREATE TRIGGER PRODUTOS_IMPORT_DIFAL_ID FOR PRODUTOS_IMPORT_DIFAL ACTIVE "
        "BEFORE INSERT POSITION 0 AS ...",
        "7/ Release 9158 CREATE INDEX PRODUTOS_MOVIMENTACAO_IDX1 ON PRODUTOS_MOVIMENTACAO (ID); "
        "...",
        "8/ Release 9158 CREATE INDEX PRODUTOS_MOVIMENTACAO_IDX2 ON PRODUTOS_MOVIMENTACAO "
        "(AUDITADO); ...",
        "9/ Release 9158 CREATE INDEX PRODUTOS_MOVIMENTACAO_IDX3 ON PRODUTOS_MOVIMENTACAO "
        "(ID_PRODUTO); ...",
        "10/ Release 9158 ALTER TABLE ORCAMENTO_ITENS ADD ID_USUARIO_EXCLUSA ...",
        "1/ Release 9159 ALTER TABLE NFE_ITENS       ADD MED_QTDE_LOTE  NUMERIC( 18, 2) ...",
        "2/ Release 9159 ALTER TABLE NFCE_CONFIGURACAO  ADD VENDE_NAGATIVO_ORC CHAR( 1) ...",
        "3/ Release 9159 ALTER TABLE ORCAMENTO  ADD FLAG_USO CHAR( 1) ...",
        "4/ Release 9159 ALTER TABLE NOTA_COMPRA  ADD FLAG_USO CHAR( 1), ...",
        "5/ Release 9159 ALTER TABLE PARAMETROS  ADD IMPORT_DEDUZIR20_ANT_PGTOIMP CHAR( 3) ...",
        "1/ Release 9160 ALTER TABLE NFCE_CONFIGURACAO  ADD TEF_NUMERO_VIAS_ADM INTEGER ...",
        "2/ Release 9160 ALTER TABLE NFE_ITENS ADD VALOR_COMERCIAL NUMERIC(18,2) ...",
        "3/ Release 9160 ALTER TABLE NFE_ITENS ADD QUANTIDADE_COMERCIAL NUMERIC(18,3) ...",
    };
    // Only the exact string "GO" adds the generator and GO-script pair; "go", "DF" or any other
    // value adds nothing here. The 9160 test shows that a DF issuer also gets a pair, numbered 4
    // and 6, which this builder never produces, so it matches a real log only for GO or for a
    // state that loads no codes, such as SP. That is also why the GO list jumps from 5 to 7.
    if (uf == "GO") {
        l.push_back("4 Release 9160 SET GENERATOR BENEFICIO_FISCAL_GEN TO ...");
        l.push_back("5 Release 9160 Insert ScriptCodigoBenfGO.sql ...");
    }
    for (const char* linha :
         {"7/ Release 9160 ALTER TABLE NFSE_CONFIGURACAO ADD INFORMAR_ALIQ_SIMPLES INTEGER ...",
          "8/ Release 9160 ALTER TABLE NFSE ADD ID_SUBSTITUTO INTEGER ...",
          "9/ Release 9160 ALTER TABLE NFSE ADD ISS_NUM_SUBSTITUTO VARCHAR(20) ...",
          "10/ Release 9160 ALTER TABLE NFE_ITENS ADD ICMS_DIF_TAXA  NUMERIC( 18, 2), ADD "
          "ICMS_DIF_VALOR  NUMERIC( 18, 2) ...",
          "11/ Release 9160 ALTER TABLE PRODUTOS ADD RED_DIF_BASE_ICMS  NUMERIC( 18, 4) ..."})
        l.push_back(linha);
    return l;
}

// Lines of steps 9161 to 9162b after 9160: the columns that 9160 and 9161 already added are
// refused again without a line; GO and SP raise no product rate in 2023.
inline std::vector<std::string> linhas9161a9162b(const std::string& Origem) {
    // Origem is expected to end in a separator, so it is joined directly to the file name. Two
    // spaces follow the name, and the two load lines append 0 and 1 after them, matching the two
    // statements of NovaIBPTAbr2023.sql. With Origem "/r/", the first load line ends in "...
    // /r/NovaIBPTAbr2023.sql  0".
    const std::string ncm = Origem + "NovaIBPTAbr2023.sql  ";
    return {
        "3/ Release 9161 CREATE ASC INDEX NFCE_IDX8 ON NFCE (ID) ...",
        "5/ Release 9161 Update tributacao na interestadual -  novas aliquotas ...",
        "6/ Release 9161 DELETE FROM TRIBUTACAO ...",
        "7/ Release 9161 Update tributacao -  novas aliquotas ...",
        "9/ Release 9161 CREATE TABLE REDES_PIX  ...",
        "10/ Release 9161 CREATE GENERATOR REDES_PIX_GEN;  ...",
        "11/ Release 9161 CREATE TRIGGER REDES_PIX_ID FOR REDES_PIX ACTIVE BEFORE INSERT POSITION "
        "0 AS  ...",
        "12/ Release 9161 ALTER TABLE IBPT ADD VIGENCIA VARCHAR(    10), ADD UN VARCHAR(    20) "
        "...",
        "13/ Release 9161 Limpando Tabela IBPT ... ",
        "14 Release 9161 carregando sql tabela NCM ...  " + ncm,
        "15 Release 9161 Insertando nova tabela NCM ...  " + ncm + "0",
        "15 Release 9161 Insertando nova tabela NCM ...  " + ncm + "1",
        "16/ Release 9161 ALTER TABLE PRODUTOS ADD COMBUSTIVEL_BIO INTEGER DEFAULT 0 ...",
        "17/ Release 9161 ALTER TABLE NFE_ITENS ADD ICMS_MONO_RET_VALOR NUMERIC( 18, 2), ...",
        "18/ Release 9161 ALTER TABLE NFCE_ITENS ADD ICMS_MONO_RET_VALOR NUMERIC( 18, 2) ...",
        "3/ Release 9162 ALTER TABLE NOTA_COMPRA_DETALHE ADD MED_NRO_LOTE VARCHAR(    20)  "
        "COLLATE NONE, ...",
        "4/ Release 9162 ALTER TABLE NFCE_ITENS ADD RED_BASE_ICMS NUMERIC( 18, 6), ...",
        "6/ Release 9162 CREATE OR ALTER PROCEDURE SP_RATEIO_NFCE, ...",
        "7/ Release 9162 UPDATE CIDADES SET CIDADE = 'CAIADA' WHERE CODIGO = 2410306 ...",
        "1/ Release 9162b ALTER TABLE NFE_ITENS ADD ID_GRADE_ITENS INTEGER ...",
    };
}

// Lines of steps 9163 and 9164 after 9162b: 9162 completed, so 9163 repairs nothing, and
// ID_GRADE_ITENS is there already.
inline std::vector<std::string> linhas9163e9164() {
    // 9163 starts at 2. When it repairs, the lines of 9162 come first instead, as the 9163 test
    // shows. Some entries have no trailing "...", and several numbers repeat (11, 15, 18 and 26
    // each appear twice); all are kept exactly as the step writes them.
    std::vector<std::string> l = {
        "2/ Release 9163 CREATE TABLE PIX ...",
        "3/ Release 9163 CREATE GENERATOR PIX_GEN ...",
        "4/ Release 9163 CREATE TRIGGER PIX_ID FOR PIX ACTIVE BEFORE INSERT POSITION 0 AS ...",
        "5/ Release 9163 CREATE TABLE PIX_MOVIMENTO",
        "6/ Release 9163 CREATE GENERATOR PIX_MOVIMENTO_GEN",
        "7/ Release 9163 CREATE TRIGGER PIX_MOVIMENTO_ID FOR PIX_MOVIMENTO ACTIVE BEFORE INSERT "
        "POSITION 0 AS",
        "8/ Release 9163 INSERT INTO PIX",
    };
    // The index lines carry two spaces after "Release 9163" and end in ";  ...". They name the
    // same indexes as kIndices in steps_9152_9169_test.cpp, from CLIENTES_IDX1 to
    // NFCE_TOTAL_TIPO_PGTO_IDX2, including DAV_IDX9 to DAV_IDX11, which are created on NFCE.
    for (const char* indice : {"9/ Release 9163  CREATE ASC INDEX CLIENTES_IDX1 ON CLIENTES "
                               "(ID_CLIENTE);  ...",
                               "10/ Release 9163  CREATE ASC INDEX USUARIO_IDX1 ON USUARIO (ID);  "
                               "...",
                               "11/ Release 9163  CREATE ASC INDEX DAV_IDX2 ON DAV (VALOR_VENDA);  "
                               "...",
                               "11/ Release 9163  CREATE ASC INDEX DAV_IDX3 ON DAV (MODO);  ...",
                               "12/ Release 9163  CREATE ASC INDEX DAV_IDX4 ON DAV (DATA_VENDA);  "
                               "...",
                               "13/ Release 9163  CREATE ASC INDEX DAV_IDX5 ON DAV "
                               "(STATUS_VENDA);  ...",
                               "14/ Release 9163  CREATE ASC INDEX DAV_IDX9 ON NFCE "
                               "(IMPORTACAO_ORIGEM);  ...",
                               "15/ Release 9163  CREATE ASC INDEX DAV_IDX10 ON NFCE "
                               "(NFCE_MODELO);  ...",
                               "15/ Release 9163  CREATE ASC INDEX DAV_IDX11 ON NFCE (DATA_VENDA); "
                               " ...",
                               "16/ Release 9163  CREATE ASC INDEX DAV_FORMAS_PAGAMENTO_IDX1 ON "
                               "DAV_FORMAS_PAGAMENTO (ID);  ...",
                               "17/ Release 9163  CREATE ASC INDEX NFCE_FORMAS_PAGAMENTO_IDX1 ON "
                               "NFCE_FORMAS_PAGAMENTO (ID);  ...",
                               "18/ Release 9163  CREATE ASC INDEX DAV_ITENS_IDX1 ON DAV_ITENS "
                               "(CANCELADO);  ...",
                               "18/ Release 9163  CREATE ASC INDEX DAV_ITENS_IDX2 ON DAV_ITENS "
                               "(ID_PRODUTO);  ...",
                               "19/ Release 9163  CREATE ASC INDEX NFCE_ITENS_IDX1 ON NFCE_ITENS "
                               "(CANCELADO);  ...",
                               "20/ Release 9163  CREATE ASC INDEX NFCE_ITENS_IDX2 ON NFCE_ITENS "
                               "(ID_PRODUTO);  ...",
                               "21/ Release 9163  CREATE ASC INDEX PRODUTOS_IDX4 ON PRODUTOS "
                               "(ID_PRODUTO);  ...",
                               "22/ Release 9163  CREATE ASC INDEX DAV_TOTAL_TIPO_PGTO_IDX2 ON "
                               "DAV_TOTAL_TIPO_PGTO (ID_TIPO_PAGAMENTO);  ...",
                               "23/ Release 9163  CREATE ASC INDEX NFCE_TOTAL_TIPO_PGTO_IDX2 ON "
                               "NFCE_TOTAL_TIPO_PGTO (ID_TIPO_PAGAMENTO);  ..."})
        l.push_back(indice);
    for (const char* linha :
         {"25/ Release 9163 ALTER TABLE PARAMETROS ADD WHATS_VERSION VARCHAR(    10); ...",
          "26/ Release 9163 ALTER TABLE NFE_ITENS ADD ICMS_MODBC_ST VARCHAR( 2); ...",
          "26/ Release 9163 ALTER TABLE NOTA_COMPRA_DETALHE ADD ICMS_MODBC_ST VARCHAR( 2); ...",
          "1/ Release 9164 ALTER TABLE NFCE_CONFIGURACAO ADD INVERT_MOV_ESTOQUE_KIT_ORFAO CHAR(1) "
          "...",
          "2/ Release 9164 CREATE ASC INDEX PROD_MOV_DT_MOVIMENTO ON PRODUTOS_MOVIMENTACAO "
          "(DT_MOVIMENTO) ...",
          "3/ Release 9164 Removendo códigos de Beneficio Extinto pela SEFAZ ...",
          "4/ Release 9163 ALTER TABLE BENEFICIO_FISCAL ADD CST02 ...",
          "5/ Release 9164 Inserido novo códigos de Beneficio  ...",
          "6/ Release 9164 CREATE TABLE ...", "7/ Release 9164 INSERT TABLE ...",
          "8/ Release 9164 CREATE TABLE 2 ...", "9/ Release 9164 CREATE GENERATOR ...",
          "10/ Release 9164 CREATE TRIGGER ..."})
        l.push_back(linha);
    return l;
}

// Lines of steps 9165 to 9168 for an issuer in GO or SP.
inline std::vector<std::string> linhas9165a9168(const std::string& uf, const std::string& Origem) {
    // The 9165 product-rate updates go only to the states named in their own lines (see the states
    // test), so neither GO nor SP sees them. From here on, the number follows the build, as in
    // "Release 9165 2/".
    std::vector<std::string> l = {
        "1/ Release 9165 ALTER TABLE INVENTARIO_ITENS ALTER UNIDADE TYPE VARCHAR(6); ...",
        "Release 9165 2/ DELETE FROM TRIBUTACAO ...",
        "Release 9165 3/ Update tributacao -  novas aliquotas 2024 ...",
        "Release 9165 11/Update tributacao na interestadual -  novas aliquotas ...",
        "Release 9166 1/ DELETE FROM TRIBUTACAO ...",
        "Release 9166 2/ Update tributacao -  novas aliquotas 2024 ...",
    };
    if (uf == "SP") l.push_back("Release 9166 5/ update PRODUTOS set ICMS SP => 18 ...");
    l.push_back("Release 9166 6/Update tributacao na interestadual -  novas aliquotas ...");
    l.push_back("Release 9166 7/ ALTER TABLE ORDEM_SERVICO_ITENS ADD ID_TECNICO INTEGER ...");
    l.push_back("Release 9167 3/Update tributacao na interestadual -  novas aliquotas ...");
    l.push_back("Release 9167 4/ ALTER TABLE PRODUTOS ADD CODIGO_BENEF_FISCAL VARCHAR(    30) ...");
    if (uf == "GO") l.push_back("Release 9168 1/ update PRODUTOS set ICMS GO => 19 ...");
    l.push_back("Release 9168 2/Update tributacao na interestadual -  novas aliquotas ...");
    l.push_back("Release 9168 3/ALTER TABLE PRODUTOS ADD COMBUSTIVEL_TIPO VARCHAR(    30) ...");
    // Unlike the 9161 load lines, this one puts a "/" after Origem. With an Origem that ends in a
    // separator the expected text therefore carries two, as in "Arquivo: /r//TabelaIBPTSefaz.sql".
    l.push_back("Arquivo: " + Origem + "/TabelaIBPTSefaz.sql");
    // Each statement of TabelaIBPTSefaz.sql follows, numbered from 1 with a dash: "1-INSERT INTO
    // IBPT ... '22030000' ..." and then "2-INSERT INTO IBPT ... '04011010' ...". Editing that
    // file's entry in kArquivosReferencia changes these expected lines along with it.
    int n = 0;
    for (const auto& linha : linhasDoArquivo("TabelaIBPTSefaz.sql"))
        l.push_back(std::to_string(++n) + "-" + linha);
    // This closes 9168. The date in the text is fixed, and it is the same date the first full-run
    // test expects in IBPT's UPDATE_SEFAZ.
    l.push_back("Release 9168 4/Atualizando tabela de NCMs vigencia: 01/04/2024 ...");
    return l;
}

// The 33 lines of 9169 are the same for every issuer and folder. Step 9169 also adds a static-PIX
// payment form to each payment-form table, which the tests check in the data, but none of these
// lines reports it.
inline std::vector<std::string> linhas9169() {
    return {
        "1/ Release 9169 CREATE TABLE DASHBOARD ...",
        "2/ Release 9169 CREATE GENERATOR DASHBOARD_GEN; ...",
        "3/ Release 9169 CREATE TRIGGER DASHBOARD_ID FOR DASHBOARD ACTIVE BEFORE INSERT POSITION 0 "
        "AS ...",
        "4/ Release 9169 CREATE TABLE DASHBOARD_CONFIG ...",
        "5/ Release 9169 CREATE GENERATOR DASHBOARD_CONFIG_GEN; ...",
        "6/ Release 9169 CREATE TRIGGER DASHBOARD_CONFIG_ID FOR DASHBOARD_CONFIG ACTIVE BEFORE "
        "INSERT POSITION 0 AS ...",
        "7/ Release 9169 CREATE TABLE ENTREGA ...",
        "8/ Release 9169 CREATE GENERATOR ENTREGA_GEN; ...",
        "9/ Release 9169 CREATE TRIGGER ENTREGA_ID FOR ENTREGA ACTIVE BEFORE INSERT POSITION 0 AS "
        "...",
        "10/ Release 9169 CREATE TABLE ENTREGA_ITENS ...",
        "11/ Release 9169 CREATE GENERATOR ENTREGA_ITENS_GEN; ...",
        "12/ Release 9169 CREATE TRIGGER ENTREGA_ITENS_ID FOR ENTREGA_ITENS ACTIVE BEFORE INSERT "
        "POSITION 0 AS ...",
        "13/ Release 9169 CREATE TABLE ENTREGA_PARCIAIS ...",
        "14/ Release 9169 CREATE GENERATOR ENTREGA_PARCIAIS_GEN; ...",
        "15/ Release 9169 CREATE TRIGGER ENTREGA_PARCIAIS_ID FOR ENTREGA_PARCIAIS ACTIVE BEFORE "
        "INSERT POSITION 0 AS ...",
        "16/ Release 9169 CREATE TABLE WEB_CONTROL ...",
        "17/ Release 9169 CREATE GENERATOR WEB_CONTROL_GEN; ...",
        "18/ Release 9169 CREATE TRIGGER WEB_CONTROL_ID FOR WEB_CONTROL ACTIVE BEFORE INSERT "
        "POSITION 0 AS ...",
        "19/ Release 9169 CREATE TABLE WEB_PONTEIROS ...",
        "20/ Release 9169 CREATE GENERATOR WEB_PONTEIROS_GEN; ...",
        "21/ Release 9169 CREATE TRIGGER WEB_PONTEIROS_ID FOR WEB_PONTEIROS ACTIVE BEFORE INSERT "
        "POSITION 0 AS ...",
        "22/ Release 9169 INSERT INTO WEB_PONTEIROS ...",
        "23/ Release 9169 ALTER TABLE PRODUTOS ADD MARGEM_APRAZO NUMERIC(18, 2) ...",
        "24/ Release 9169 ALTER TABLE PRODUTOS ADD TAXA_IRRF NUMERIC(18, 4) DEFAULT 0; ...",
        "25/ Release 9169 ALTER TABLE PRODUTOS ADD TAXA_CSLL NUMERIC(18, 4) DEFAULT 0; ...",
        "26/ Release 9169 ALTER TABLE PRODUTOS ADD APRAZO_AUTOMATICO CHAR(1) DEFAULT 'N' COLLATE "
        "NONE; ...",
        "27/ Release 9169 UPDATE PRODUTOS SET APRAZO_AUTOMATICO = 'N'; ...",
        "28/ Release 9169 ALTER TABLE NFE_ITENS ADD TAXA_IRRF NUMERIC(18, 4) DEFAULT 0; ...",
        "29/ Release 9169 ALTER TABLE NFE_ITENS ADD TAXA_CSLL NUMERIC(18, 4) DEFAULT 0; ...",
        "30/ Release 9169 ALTER TABLE NFE_ITENS ADD VALOR_IRRF NUMERIC(18, 6) DEFAULT 0; ...",
        "31/ Release 9169 ALTER TABLE NFE_ITENS ADD VALOR_CSLL NUMERIC(18, 6) DEFAULT 0; ...",
        "32/ Release 9169 ALTER TABLE CLIENTES ADD RET_IRRF_CSLL CHAR(     3) DEFAULT 'Nao'; ...",
        "33/ Release 9169 ALTER TABLE NFCE_TOTAL_TIPO_PGTO ADD TXID_VIA_TEF VARCHAR(   300); ...",
    };
}

// Every line of steps 9152 to 9169, in order, on a database at 9151 with an issuer in GO or SP.
inline std::vector<std::string> linhasDe9151(const std::string& uf, const std::string& Origem) {
    // Concatenates the five stretches in run order. The UF reaches only the 9152–9160 and
    // 9165–9168 builders, and Origem only the 9161–9162b and 9165–9168 ones. With "GO", the result
    // holds 9160's SET GENERATOR and GO-script lines and 9168's GO update, and it lacks 9166's SP
    // update.
    std::vector<std::string> l;
    // The braced list is a std::initializer_list of vectors, so each builder's result is copied
    // into it before being appended; the order inside the braces is the order of the log.
    for (const auto& parte : {linhas9152a9160(uf), linhas9161a9162b(Origem), linhas9163e9164(),
                              linhas9165a9168(uf, Origem), linhas9169()})
        l.insert(l.end(), parte.begin(), parte.end());
    return l;
}

}  // namespace quor::test
