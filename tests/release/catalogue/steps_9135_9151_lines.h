/*
 * Holds the exact run-log lines that steps 9135 to 9151 write, grouped by step name in step order,
 * and derives from them the sequences that tests compare against. linhas9135a9151 builds that
 * table once, and every other helper reads it. linhasDoPasso picks out one step's lines.
 * linhasDe9134 flattens all steps into one sequence, leaving out the lines a database brought to
 * 9134 does not produce. umaPorLinha joins a sequence into text, so that a failed comparison
 * prints line by line. Only the table itself is shared; each helper returns its own copy.
 */
#pragma once
// The run-log lines that steps 9135 to 9151 promise, verbatim and in order, step by step, and
// what they write on a base database that the gates brought to build 9134.
#include <string>
#include <utility>
#include <vector>

namespace quor::test {

using LinhasDoPasso = std::pair<std::string, std::vector<std::string>>;

// Every line each step can write when all its statements succeed (the failure lines of 9135's
// two reporting guards left out).
inline const std::vector<LinhasDoPasso>& linhas9135a9151() {
    // A function-local static, built on the first call and kept for the life of the program. Steps
    // stay in order from 9135 to 9151. Because the strings are compared with ==, they are kept
    // exactly as the steps write them, with spacing, numbering and labels included. For example,
    // 9148 has two lines starting 4/, 9150's only line says Release 9148, and 9149's list is
    // empty. Editing any character here changes what every test that uses this table expects.
    static const std::vector<LinhasDoPasso> linhas = {
        {"9135",
         {
             "1/ Release 9135  INSERT INTO BANCO ...",
             "2/ Release 9135 ALTER TABLE PARAMETROS ADD MULTA_TAXA NUMERIC( 18, 2) ...",
             "3/ Release 9135 UPDATE PARAMETROS SET MULTA_TAXA = 2 ...",
             "4/ Release 9135 ALTER TABLE USUARIO_PERMISSOES ADD SILENT CHAR(     1) ...",
             "5/ Release 9135 UPDATE USUARIO_PERMISSOES SET SILENT = 'N' ...",
             "6/ Release 9135 ALTER TABLE EMITENTE ADD STATUS_ACESS VARCHAR(600) ...",
             "7/ Release 9135 UPDATE USUARIO_MODULOS ...",
             "8/ Release 9135 ALTER TABLE RECIBO_RECEBER_ITENS ADD VALOR_MULTA NUMERIC( 18, 2) ...",
             "9/ Release 9135 UPDATE RECIBO_RECEBER_ITENS SET VALOR_MULTA = 0 ...",
             "10/ Release 9135 ALTER TABLE RECIBO_RECEBER ADD TIPO_BAIXA  VARCHAR(    30) ...",
             "11/ Release 9135 ALTER TABLE RECIBO_TOTAL_TIPO_PGTO ADD TROCO NUMERIC( 18, 2) ...",
             "12/ Release 9135 UPDATE RECIBO_TOTAL_TIPO_PGTO SET TROCO = 0 ...",
             "13/ Release 9135 ALTER TABLE NFCE_CONFIGURACAO ADD DEDUZIR_ICMS_DESONERADO CHAR(     "
             "1)  COLLATE NONE ...",
             "14/ Release 9135 UPDATE NFCE_CONFIGURACAO SET DEDUZIR_ICMS_DESONERADO = 'S' ...",
             "15/ Release 9135 ALTER TABLE RECIBO_RECEBER ADD VLR_DESCONTO NUMERIC( 18, 2) ...",
             "16/ Release 9135 ALTER TABLE CONTAS_RECEBER ADD HORA_EMISSAO TIME ...",
             "17/ Release 9135 UPDATE CONTAS_RECEBER SET CHEQUE_SITUACAO = 'CARTEIRA' WHERE "
             "TIPO_DOC = 'CH' ...",
             "18/ Release 9135 ALTER TABLE DAV ADD MODO  VARCHAR(    20) ...",
             "19/ Release 9135 Foi removido ...",
             "20/ Release 9135 UPDATE DAV SET MODO = MEI ...",
             "21/ Release 9135 Removido ...",
             "22/ Release 9135 Criacao de Index: DAV_ITENS, DAV_TOTAL_TIPO_PGTO  ...",
             "23/ Release 9135 removido ...",
             "24/ Release 9135 Removido ...",
             "25/ Release 9135 ALTER TABLE NFCE DROP ID_DAV ...",
             "26/ Release 9135 UPDATE NFCE SET TIPO_OPERACAO = 'NFCe' where NFCE_MODELO = '65' ...",
             "27/ Release 9135 CREATE ASC INDEX I_CLIENTES_ID_ ON CLIENTES (ID_CLIENTE)  ...",
             "28/ Release 9135 CREATE ASC INDEX I_MDE_LOG_ ON MDE_LOG (ID_MDE);  ...",
             "29/ Release 9135 ALTER TABLE MDE ADD DATA_HORA_AUTORIZACAO            TIMESTAMP ...",
             "30/ Release 9135 UPDATE MDE SET ULTIMA_MANIFESTACAO = '1-Confirmação da Operação' "
             "WHERE MANIFESTACAO = 'S' ...",
             "30b/ Release 9135 UPDATE MDE SET DATA_HORA_AUTORIZACAO = EMISSAO ...",
             "31/ Release 9135 CREATE TABLE MDE_CERTIFICADOS ...",
             "32/ Release 9135 CREATE GENERATOR MDE_CERTIFICADOS_GEN; ...",
             "33/ Release 9135 CREATE TRIGGER MDE_CERTIFICADOS_ID FOR MDE_CERTIFICADOS ACTIVE "
             "BEFORE INSERT POSITION 0 AS ...",
             "34/ Release 9135 CREATE TABLE AUDITAGEM ...",
             "35/ Release 9135 CREATE TABLE AUDITAGEM_ITENS ...",
             "36/ Release 9135 CREATE GENERATOR AUDITAGEM_GEN; ...",
             "37/ Release 9135 CREATE GENERATOR AUDITAGEM_ITENS_GEN; ...",
             "38/ Release 9135 CREATE TRIGGER AUDITAGEM_ID FOR AUDITAGEM ACTIVE BEFORE INSERT "
             "POSITION 0 AS ...",
             "39/ Release 9135 CREATE TRIGGER AUDITAGEM_ITENS_ID FOR AUDITAGEM_ITENS ACTIVE BEFORE "
             "INSERT POSITION 0 AS ...",
             "40/ Release 9135 ALTER TABLE RECIBO_RECEBER_ITENS ADD VALOR_TITULO                 "
             "NUMERIC( 18, 2), ...",
             "41/ Release 9135 UPDATE CONTAS_RECEBER SET tipo_doc = 'PZ' WHERE ((tipo_doc = '') or "
             "(tipo_doc is null)) ...",
             "42/ Release 9135 ALTER TABLE MDE_LOG ADD CSTAT VARCHAR(    10)  COLLATE NONE ...",
             "43/ Release 9135 CREATE TABLE PRVD ...",
             "44/ Release 9135 CREATE TABLE PRVD_ITENS ...",
             "45/ Release 9135 CREATE TABLE PRVD_TOTAL_TIPO_PGTO ...",
             "46/ Release 9135 CREATE GENERATOR PRVD_GEN; ...",
             "47/ Release 9135 CREATE GENERATOR PRVD_ITENS_GEN; ...",
             "48/ Release 9135 CREATE GENERATOR PRVD_TOTAL_TIPO_PGTO_GEN; ...",
             "49/ Release 9135 CREATE TRIGGER PRVD_ID FOR PRVD ACTIVE BEFORE INSERT POSITION 0 AS "
             "...",
             "50/ Release 9135 CREATE TRIGGER PRVD_ITENS_ID FOR PRVD_ITENS ACTIVE BEFORE INSERT "
             "POSITION 0 AS ...",
             "51/ Release 9135 CREATE TRIGGER PRVD_TOTAL_TIPO_PGTO_ID FOR PRVD_TOTAL_TIPO_PGTO "
             "ACTIVE BEFORE INSERT POSITION 0 AS ...",
             "52/ Release 9135 Criacao de Index: PRVD_ITENS, PRVD_TOTAL_TIPO_PGTO  ...",
             "53/ Release 9135 Criação SP Rateio da Prevenda ...",
             "54/ Release 9135 ALTER TABLE DAV ADD IMPORTACAO_ID INTEGER ...",
             "55/ Release 9135 ALTER TABLE NFCE ADD IMPORTACAO_ID INTEGER ...",
             "56/ Release 9135 ALTER TABLE PRVD ADD IMPORTACAO_ID INTEGER ...",
             "57/ Release 9135 UPDATE DAV SET DESTINO = SITUACAO, SITUACAO = 'IMPORTACAO' WHERE "
             "(not SITUACAO = 'DAV') ...",
             "58/ Release 9135 ALTER TABLE ORDEM_SERVICO ADD ID_VENDEDOR  INTEGER ...",
             "59/ Release 9135 UPDATE NFCE SET IMPORTACAO_ORIGEM = TIPO_IMPORT ...",
             "60/ Release 9135 UPDATE NFCE SET IMPORTACAO_ID = ID_IMPORT ...",
             "61 Release 9135 Ajusta MDe com importacao realizada ...",
             "63/ Release 9135 ALTER TABLE PARAMETROS ADD GTIN VARCHAR(    1) ...",
             "64/64 Release 9135 UPDATE MDE SET DATA_HORA_AUTORIZACAO = EMISSAO ...",
         }},
        {"9136",
         {
             "1/ Release 9136 ALTER TABLE VEICULO ADD TIPO_TRANSPORTE INTEGER ...",
             "2/ Release 9136 update MDFE_REBOQUE SET EMIT_TERC_TPPROPR = EMIT_TERC_TPPROPR + 1 "
             "...",
             "3/ Release 9136update VEICULO SET TIPO_TRANSPORTE = EMIT_TERC_TPPROPR + 1 ...",
             "4/ Release 9136 update MDFE SET FRETE_VEICULO_EMIT_TERC_TPPROPR = "
             "FRETE_VEICULO_EMIT_TERC_TPPROPR + 1 ...",
             "5/ Release 9136 CREATE TABLE MDFE_PARCELAMENTO_FRETE ...",
             "6/ Release 9136 CREATE GENERATOR MDFE_PARCELAMENTO_FRETE_GEN; ...",
             "7/ Release 9136 CREATE TRIGGER MDFE_PARCELAMENTO_FRETE_ID FOR "
             "MDFE_PARCELAMENTO_FRETE ACTIVE BEFORE INSERT POSITION 0 AS ...",
             "8/ Release 9136 CREATE TABLE MDFE_COMPONENTE_FRETE ...",
             "9/ Release 9136 CREATE GENERATOR MDFE_COMPONENTE_FRETE_GEN; ...",
             "10/ Release 9136 CREATE TRIGGER MDFE_COMPONENTE_FRETE_ID FOR MDFE_COMPONENTE_FRETE "
             "ACTIVE BEFORE INSERT POSITION 0 AS ...",
             "11/ Release 9136 ALTER TABLE PARAMETROS ADD MULTA_TAXA NUMERIC( 18, 2) ...",
         }},
        {"9137",
         {
             "1/ Release 9137 TRIGGER ...",
             "2/ Release 9137 CREATE GENERATOR NOTA_COMPRA_GEN; ...",
             "3/ Release 9137 CREATE TRIGGER NOTA_COMPRA_ID FOR NOTA_COMPRA ACTIVE BEFORE INSERT "
             "POSITION 0 AS ...",
             "4/ Release 9137 SET GENERATOR NOTA_COMPRA_GEN TO ...",
             "5/ Release 9137 ALTER TABLE ORCAMENTO_ITENS ADD TAXA_DESCONTO  NUMERIC( 18, 2) ...",
             "6/ Release 9137 CREATE TABLE PRODUTOS_SUBGRUPO ...",
             "7/ Release 9137 CREATE GENERATOR PRODUTOS_SUBGRUPO_GEN; ...",
             "8/ Release 9137 CREATE TRIGGER PRODUTOS_SUBGRUPO_ID FOR PRODUTOS_SUBGRUPO ACTIVE "
             "BEFORE INSERT POSITION 0 AS ...",
             "9/ Release 9137 CREATE ASC INDEX I_NFCE_NUMERO ON NFCE (NFCE_NUMERO)  ...",
             "10/ Release 9137 CREATE TABLE NFCE_AUX ...",
             "11/ Release 9137 CREATE GENERATOR NFCE_AUX_GEN; ...",
             "12/ Release 9137 CREATE TRIGGER NFCE_AUX_ID FOR NFCE_AUX ACTIVE BEFORE INSERT "
             "POSITION 0 AS ...",
             "13/ Release 9137 ALTER TABLE NFCE_AUX ADD CONSTRAINT UNICADT_SERIE_AMB UNIQUE "
             "(DT_SERIE_AMB); ...",
             "14/ Release 9137 ALTER TABLE NFCE ADD NFCE_FURO VARCHAR(     1) ...",
             "15/ Release 9137 CREATE TABLE USUARIO_LOG ...",
             "16/ Release 9137 CREATE GENERATOR USUARIO_LOG_GEN; ...",
             "17/ Release 9137 CREATE TRIGGER USUARIO_LOG_ID FOR USUARIO_LOG ACTIVE BEFORE INSERT "
             "POSITION 0 AS ...",
             "18/ Release 9137 CREATE INDEX PRODUTOS_IDX1 ON PRODUTOS (PRODUTO);  ...",
             "19/ Release 9137 CREATE INDEX PRODUTOS_IDX2 ON PRODUTOS (REFERENCIA);  ...",
             "20/ Release 9137 CREATE INDEX PRODUTOS_IDX3 ON PRODUTOS (GTIN);  ...",
             "21/ Release 9137 CREATE TABLE PRODUTOS_BARRAS ...",
             "22/ Release 9137 CREATE GENERATOR PRODUTOS_BARRAS_GEN; ...",
             "23/ Release 9137 CREATE TRIGGER PRODUTOS_BARRAS_ID FOR PRODUTOS_BARRAS ACTIVE BEFORE "
             "INSERT POSITION 0 AS ...",
             "24/ Release 9137 ALTER TABLE PRODUTOS ADD SUBGRUPO  INTEGER ...",
             "25/ Release 9137 Criacao de Index: CREATE INDEX NFCE_IDX1 ON NFCE (NFCE_NUMERO);  "
             "...",
             "26/ Release 9137 Criacao de Index: CREATE DESCENDING INDEX NFCE_IDX2 ON NFCE "
             "(NFCE_NUMERO);  ...",
             "27/ Release 9137 Criacao de Index: CREATE INDEX NFCE_IDX3 ON NFCE (ID_USUARIO);  ...",
             "28/ Release 9137 Criacao de Index: CREATE INDEX NFCE_IDX4 ON NFCE (DATA_VENDA);  ...",
             "29/ Release 9137 Criacao de Index: CREATE INDEX NFCE_IDX5 ON NFCE (STATUS_VENDA);  "
             "...",
             "30/ Release 9137 Criacao de Index: CREATE INDEX NFCE_IDX6 ON NFCE (NFCE_STATUS);  "
             "...",
             "31/ Release 9137 Criacao de Index: CREATE INDEX DAV_IDX1 ON DAV (STATUS_VENDA);  ...",
             "32/32 Release 9137 update dav set situacao = IMPORTADO where situacao = IMPORTACAO "
             "...",
         }},
        {"9138",
         {
             "1/ Release 9138 update usuario_modulos Vender totalizado produto fracionado ...",
             "2/ Release 9138 update usuario_modulos Vender totalizado produto inteiro ...",
         }},
        {"9139",
         {
             "1/1 Release 9139 ALTER TABLE PARAMETROS ADD DIR_DESTINO_SEC_BACKUP  VARCHAR(   800)  "
             "...",
         }},
        {"9141",
         {
             "1/3 Release 9141 ALTER TABLE NFE ADD INDICADOR_INTERMEDIADOR INTEGER  ...",
             "2/3 Release 9141 ALTER TABLE NFE ALTER FRETE_PSBRUTO TYPE NUMERIC(12,3);  ...",
             "3/3 Release 9141 ALTER TABLE NFE ALTER FRETE_PSLIQUIDO TYPE NUMERIC(12,3);  ...",
         }},
        {"9142",
         {
             "1/7 Release 9142 ALTER TABLE ORCAMENTO ADD MUNICIPIO VARCHAR( 60), ADD UF  VARCHAR( "
             "2)  ...",
             "2/7 Release 9142 DELETE FROM NFCE_FORMAS_PAGAMENTO where TIPO_PAGAMENTO = 'OU'  ...",
             "3/7 Release 9142 DELETE FROM DAV_FORMAS_PAGAMENTO where TIPO_PAGAMENTO = 'OU'  ...",
             "4/7 Release 9142 DELETE FROM NFE_FORMAS_PAGAMENTO where TIPO_PAGAMENTO = 'OU'  ...",
             "6/7 Release 9142 ALTER TABLE PARAMETROS ADD MOBILE_ALTERAR_PRECO CHAR(1), ADD "
             "MOBILE_ALTERAR_ESTOQUE CHAR( 1)  ...",
             "7/7 Release 9142 UPDATE PARAMETROS SET MOBILE_ALTERAR_PRECO = 'S',  "
             "MOBILE_ALTERAR_ESTOQUE = 'S' ...",
         }},
        {"9143",
         {
             "1/9 Release 9143 CREATE TABLE CONDICIONAL ...",
             "2/9 Release 9143 CREATE GENERATOR CONDICIONAL_GEN;; ...",
             "3/9 Release 9143 CREATE TRIGGER CONDICIONAL_ID FOR CONDICIONAL ACTIVE BEFORE INSERT "
             "POSITION 0 AS ...",
             "4/9 Release 9143 CREATE TABLE CONDICIONAL_ITENS ...",
             "5/9 Release 9143 CREATE GENERATOR CONDICIONAL_ITENS_GEN; ...",
             "6/9 Release 9143 CREATE TRIGGER CONDICIONAL_ITENS_ID FOR CONDICIONAL_ITENS ACTIVE "
             "BEFORE INSERT POSITION 0 AS ...",
             "7/9 Release 9143 INSERT INTO USUARIO_MODULOS (ID, GRUPO, DESCRICAO, STATUS) VALUES "
             "(116, 'Frente', 'Importação de Venda Condicional', 'Livre'); ...",
             "8/9 Release 9143 ALTER TABLE PARAMETROS ADD MOBILE_INSERCAO_VENDA VARCHAR(    15)  "
             "...",
             "9/9 Release 9143 UPDATE PARAMETROS SET MOBILE_INSERCAO_VENDA = 'ForcaVenda' ...",
         }},
        {"9144",
         {
             "1/14 Release 9144 CREATE TABLE CONTROLE_VALIDADE ...",
             "2/14 Release 9144 CREATE GENERATOR CONTROLE_VALIDADE_GEN; ...",
             "3/14 Release 9144 CREATE TRIGGER CONTROLE_VALIDADE_ID FOR CONTROLE_VALIDADE ACTIVE "
             "BEFORE INSERT POSITION 0 AS ...",
             "4/14 Release 9144 ALTER TABLE PRODUTOS ADD ITEM_LISTA_SERVICO  INTEGER  ...",
             "5/14 Release 9144 ALTER TABLE ORCAMENTO ALTER OBS TYPE VARCHAR( 2000);  ...",
             "6/14 Release 9144 ALTER TABLE ORDEM_SERVICO ALTER OBS TYPE VARCHAR( 2000);  ...",
             "7/14 Release 9144 CREATE INDEX NFCE_IDX7 ON NFCE (NFCE_DATA_SAIDA);  ...",
             "8/14 Release 9144 update cidades set cidade = 'MOGI MIRIM' where cidade = 'MOJI "
             "MIRIM';  ...",
             "9/14 Release 9144 CREATE TABLE SINGLE_PROMO ...",
             "10/14 Release 9144 CREATE GENERATOR SINGLE_PROMO_GEN; ...",
             "11/14 Release 9144 CREATE TRIGGER SINGLE_PROMO_ID FOR SINGLE_PROMO ACTIVE BEFORE "
             "INSERT POSITION 0 AS ...",
             "12/14 Release 9144 ALTER TABLE VENDEDOR ADD PIX NUMERIC(  2, 2)  ...",
             "13/14 Release 9144 update VENDEDOR set PIX = 0;  ...",
         }},
        {"9145",
         {
             "1/4  Release 9145 CREATE TABLE NFE_CPFCNPJ_AUT ...",
             "2/4 Release 9145 CREATE GENERATOR NFE_CPFCNPJ_AUT_GEN; ...",
             "3/4 Release 9145 CREATE TRIGGER NFE_CPFCNPJ_AUT_ID FOR NFE_CPFCNPJ_AUT ACTIVE BEFORE "
             "INSERT POSITION 0 AS ...",
             "4/4  Release 9145 ALTER TABLE NFCE_CONFIGURACAO ALTER MENSAGEM_OS TYPE VARCHAR( "
             "1200);  ...",
         }},
        {"9146",
         {
             "1/  Release 9146 CREATE TABLE WHATSAPP ...",
             "2/ Release 9146 CREATE GENERATOR WHATSAPP_GEN; ...",
             "3/ Release 9146 CREATE TRIGGER WHATSAPP_ID FOR WHATSAPP ACTIVE BEFORE INSERT "
             "POSITION 0 AS ...",
             "4/  Release 9146 CREATE TABLE WHATSAPP_RESTR ...",
             "5/ Release 9146 CREATE GENERATOR WHATSAPP_RESTR_GEN; ...",
             "6/ Release 9146 CREATE TRIGGER WHATSAPP_RESTR_ID FOR WHATSAPP_RESTR ACTIVE BEFORE "
             "INSERT POSITION 0 AS ...",
             "7/ Release 9146 CREATE TRIGGER WHATSAPP_ENVIO_WHATS FOR WHATSAPP ACTIVE AFTER INSERT "
             "POSITION 0 AS ...",
             "8/  Release 9146 ALTER TABLE BOLETO_REMESSAS ADD NRO_REMESSA INTEGER, ADD "
             "IDENTIF_REMESSA VARCHAR(   100)  ...",
             "9/  Release 9146 ALTER TABLE PRODUTOS ADD VALOR_APRAZO NUMERIC( 18, 6) DEFAULT 0  "
             "...",
             "10/  Release 9146 ALTER TABLE ORCAMENTO_ITENS ADD VALOR_UNITARIO_APRAZO NUMERIC( 18, "
             "6) DEFAULT 0  ...",
             "11/  Release 9146 ALTER TABLE ORCAMENTO_ITENS ADD TOTAL_ITEM_APRAZO NUMERIC( 18, 6) "
             "DEFAULT 0  ...",
             "12/  Release 9146 ALTER TABLE ORCAMENTO ADD VALOR_FINAL_APRAZO NUMERIC( 18, 6) "
             "DEFAULT 0  ...",
             "13/  Release 9146 ALTER TABLE PARAMETROS ADD UTILIZA_ORCAMENTO_APRAZO VARCHAR( 3)  "
             "...",
             "14/  Release 9146 ALTER TABLE NFCE_CONFIGURACAO ADD HABILITA_FURO_NUMERACAO CHAR(    "
             " 1)  ...",
             "15/ Release 9146 update NFCE_CONFIGURACAO set HABILITA_FURO_NUMERACAO = 'S' ...",
             "16/  Release 9146 ALTER TABLE CLIENTES ADD ID_GRUPO INTEGER  ...",
             "17/  Release 9146 CREATE TABLE CLIENTES_GRUPO ...",
             "18/ Release 9146CREATE GENERATOR CLIENTES_GRUPO_GEN ...",
             "19/ Release 9146 CREATE TRIGGER CLIENTES_GRUPO_ID FOR CLIENTES_GRUPO ACTIVE BEFORE "
             "INSERT POSITION 0 AS ...",
         }},
        {"9147",
         {
             "1/ Release 9147 Atualizando Tipos de Pagamento ORDEM SERVICO ...",
             "2/  Release 9147 ALTER TABLE PARAMETROS ADD IBPT_VERSAO_VIGENCIA  VARCHAR(   200)  "
             "...",
         }},
        {"9148",
         {
             "1/  Release 9148 ALTER TABLE PRODUTOS_GRUPO ADD PATH_IMG VARCHAR(   300)  ...",
             "2/  Release 9148 ALTER TABLE DAV_ITENS ADD INDICADOR_COMPOSICAO_UNICO_ITEM "
             "VARCHAR(1)  ...",
             "3/  Release 9148 ALTER TABLE PRVD_ITENS ADD INDICADOR_COMPOSICAO_UNICO_ITEM "
             "VARCHAR(1)  ...",
             "4/  Release 9148 ALTER TABLE DAV_ITENS ADD ID_PRODUTO_COMPOSICAO INTEGER  ...",
             "4/  Release 9148 ALTER TABLE PRVD_ITENS ADD ID_PRODUTO_COMPOSICAO INTEGER ...",
             "5/  Release 9148 ALTER TABLE RECIBO_RECEBER ADD ID_CAIXA INTEGER ...",
             "6/  Release 9148 ALTER TABLE CAIXA_USUARIO ADD NOME_COMPUTADOR VARCHAR(100) ...",
             "7/  Release 9148 CREATE TABLE CAIXA_FECH_USUARIO ...",
             "8/ Release 9148 CREATE GENERATOR CAIXA_FECH_USUARIO_GEN; ...",
             "9/ Release 9148 CREATE TRIGGER CAIXA_FECH_USUARIO_ID FOR CAIXA_FECH_USUARIO ACTIVE "
             "BEFORE INSERT POSITION 0 AS ...",
         }},
        {"9149",
         {

         }},
        {"9150",
         {
             "1/3  Release 9148 ALTER TABLE ETIQUETAS ADD PRD_REFERENCIA_COLUNA  NUMERIC( 18, 2), "
             "...",
         }},
        {"9151",
         {
             "1/ Release 9151 ALTER TABLE PRODUTOS ADD ITEM_LISTA_SERVICO  INTEGER ...",
             "2/ Release 9151 ALTER TABLE CLIENTES ADD IM VARCHAR(    50) ...",
             "3/  Release 9151 CREATE TABLE NFSE_CONFIGURACAO ...",
             "4/  Release 9151 INSERT INTO NFSE_CONFIGURACAO ...",
             "5/  Release 9151 CREATE TABLE NFSE_TABELA_CODIGOS ...",
             "6/  Release 9151 CREATE GENERATOR NFSE_TABELA_CODIGOS_GEN ...",
             "7/  Release 9151 CREATE TRIGGER NFSE_TABELA_CODIGOS_ID FOR NFSE_TABELA_CODIGOS "
             "ACTIVE BEFORE INSERT POSITION 0 AS ...",
             "8/  Release 9151 INSERT INTO NFSE_TABELA_CODIGOS ...",
             "9/  Release 9151 CREATE TABLE NFSE ...",
             "10/  Release 9151 CREATE GENERATOR NFSE_GEN; ...",
             "11/  Release 9151 CREATE TRIGGER NFSE_TABELA_CODIGOS_ID FOR NFSE_TABELA_CODIGOS "
             "ACTIVE BEFORE INSERT POSITION 0 AS ...",
             "12/  Release 9151 CREATE TABLE NFSE_ITENS ...",
             "13/  Release 9151 CREATE GENERATOR NFSE_ITENS_GEN ...",
             "14/  Release 9151 CREATE TRIGGER NFSE_ITENS_ID FOR NFSE_ITENS ACTIVE BEFORE INSERT "
             "POSITION 0 AS ...",
             "15/  Release 9151 CREATE TABLE NFSE_CNAE ...",
             "16/  Release 9151 CREATE GENERATOR NFSE_CNAE_GEN; ...",
             "17/  Release 9151 CREATE TRIGGER NFSE_CNAE_ID FOR NFSE_CNAE ACTIVE BEFORE INSERT "
             "POSITION 0 AS ...",
         }},
    };
    // Returned by const reference, so a caller that needs to edit the lines must copy them first.
    return linhas;
}

// The lines of one step.
inline std::vector<std::string> linhasDoPasso(const std::string& passo) {
    // Linear search by step name that returns a copy of that step's lines. Names are unique in the
    // table, so the first match is the only one.
    for (const auto& [nome, linhas] : linhas9135a9151())
        if (nome == passo) return linhas;
    // An unknown name gives an empty vector, the same result as "9149", whose list is empty. The
    // result alone therefore does not show whether the name exists.
    return {};
}

// What steps 9135 to 9151 write on a database that the gates brought to 9134: with no purchase
// invoice (`comCompras` false) 9137 does not set its generator and skips line 4/, and 9151's
// product column is refused because 9144 added it, so its line 1/ is missing.
inline std::vector<std::string> linhasDe9134(bool comCompras) {
    // Flattened in table order: 9135's 64 lines first, then 9136's 11, 9137's 32, and so on to
    // 9151's 17.
    std::vector<std::string> todas;
    for (const auto& [nome, linhas] : linhas9135a9151())
        for (const auto& linha : linhas) {
            if (!comCompras && linha == "4/ Release 9137 SET GENERATOR NOTA_COMPRA_GEN TO ...")
                continue;
            // rfind with position 0 is a prefix test. Of all the lines in the table, only 9151's
            // first line starts with "1/ Release 9151 ". The step's other lines start with "2/ "
            // or have two spaces after the slash, as in "3/  Release 9151", so they stay. This
            // skip applies whatever comCompras is.
            if (linha.rfind("1/ Release 9151 ", 0) == 0) continue;
            todas.push_back(linha);
        }
    // The table holds 194 lines, so this returns 193 with comCompras true and 192 with it false.
    return todas;
}

// The lines one per line of text, so that a failed comparison shows a line-by-line difference.
inline std::string umaPorLinha(const std::vector<std::string>& linhas) {
    // Built by appending, one line at a time.
    std::string texto;
    // Each line is followed by a newline, the last one included. For example, {"a", "b"} gives
    // "a\nb\n", and an empty list gives an empty string.
    for (const auto& l : linhas) texto += l + "\n";
    return texto;
}

}  // namespace quor::test
