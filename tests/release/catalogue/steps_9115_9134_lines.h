/*
 * Holds the exact run-log lines the steps of builds 9115 to 9134 are expected to write.
 * kLinhasDe9114 is the fixed list for 9115 to 9123 run one by one. linhasDasGates9115a9123 copies
 * it and adds the lines that only the gated run writes: the missing benefit-code script and the
 * two collection-file updates after 9117's seventh line. linhasDe9123 returns the lines for 9125
 * to 9134 with the release folder's path put into its NCM-SH lines. The tests compare whole
 * vectors with EXPECT_EQ, so every string must match exactly, including its spacing, numbering,
 * accents and trailing "...".
 */
#pragma once
// The run-log lines that steps 9115 to 9134 write, verbatim and in order, on the databases the
// tests bring them.
#include <algorithm>
#include <string>
#include <vector>

namespace quor::test {

// The lines of steps 9115 to 9123 on a database that 9114 and the named steps left behind
// (the default supplier and the vehicle owner columns already exist there, so 9115 and 9115b
// log nothing for them) and a release folder without the benefit-code script.
inline const std::vector<std::string> kLinhasDe9114 = {
    "Release 9115 Ajuste Campos NFCe ...",
    "Release 9115 Ajuste GEN Recibo Pagar ...",
    "Release 9115 Ajuste 4 decimais Preço Atacado ...",
    "Release 9116 Ajuste Campos Dados do Levantamento ...",
    "Release 9116 Ajuste Trigger do Levantamento ...",
    "Release 9116 INSERT INTO NATUREZA_RECEITA NatRec 918 ...",
    "Release 9117 1 ALTER TABLE CONTAS_RECEBER ADD  ID_COBRANCA_BOLETO  INTEGER ...",
    "Release 9117 2 ALTER TABLE BOLETO ...",
    "Release 9117 3 UPDATE CONTAS_RECEBER SET  ID_COBRANCA_BOLETO = 1 WHERE TIPO_DOC = 'BO' ...",
    "Release 9117 3.5 UPDATE BOLETO SET  STATUS =  ...",
    "Release 9117 5 ALTER TABLE BOLETO ...",
    "Release 9117 6 DROP PROCEDURE SP_NOSSO_NUMERO ...",
    "Release 9117 7 CREATE TRIGGER BOLETO_ID FOR BOLETO ACTIVE BEFORE INSERT POSITION 0 AS ...",
    "Release 9118 1 ALTER TABLE CLIENTES ALTER COLUMN CELULAR TYPE VARCHAR(15) ...",
    "Release 9118 2 ALTER TABLE CLIENTES ALTER COLUMN CELULAR2 TYPE VARCHAR(15) ...",
    "Release 9118b 1 DELETE FROM TRIBUTACAO ...",
    "Release 9118b 2 Inserts TRIBUTACAO ...",
    "Release 9118c 1 Complemento de IPI ...",
    "Release 9118c ALTER TABLE BOLETO ADD IMPRIMIR_VERSO CHAR( 1) ...",
    "1 Release 9119 ALTER TABLE NFCE_CONFIGURACAO ADD MODO_DESCACRESC_OS   VARCHAR(     3) ...",
    "2 Release 9119 UPDATE NFCE_CONFIGURACAO SET MODO_DESCACRESC_OS = 'NAO'; ...",
    "3 Release 9119 UPDATE NFCE SET NFCE_MODELO = 65 WHERE NFCE_MODELO = VAZIO ...",
    "Release 9121 1 ALTER TABLE NFE_ITENS ...",
    "Release 9121 2 ALTER TABLE NOTA_COMPRA_DETALHE ...",
    "Release 9121 3 ALTER TABLE NFCE_ITENS ...",
    "Release 9121 4 ALTER TABLE NOTA_COMPRA_DETALHE ...",
    "Release 9121 NFCE  ADD  HASH_ID VARCHAR(   600)  COLLATE NONE ...",
    "Release 9121 DAV  ADD  HASH_ID VARCHAR(   600)  COLLATE NONE ...",
    "1 Release 9122 INSERT INTO NFCE_FORMAS_PAGAMENTO ...",
    "2 Release 9122 INSERT INTO DAV_FORMAS_PAGAMENTO ...",
    "3 Release 9122 ALTER TABLE PRODUTOS ADD ALINHADO_GTIN CHAR(1) ...",
    "4 Release 9122 ALTER TABLE CONTAS_RECEBER ADD  ID_CONTA_BANCARIA INTEGER ...",
    "5 Release 9122 ALTER TABLE NFCE ADD  TIPO_OPERACAO  VARCHAR(    20) ...",
    "6 Release 9122 ALTER TABLE CLIENTES ADD CREDITO_SALDO  NUMERIC( 18, 2) ...",
    "7 Release 9122 update CLIENTES set CREDITO_SALDO = 0 where CREDITO_SALDO is null ...",
    "8 Release 9122 ALTER TABLE CLIENTES ADD CREDITO_SALDO  NUMERIC( 18, 2) ...",
    "9 Release 9122 update PARAMETROS set CLI_PERMITE_DUPL_CNPJ ...",
    "10 Release 9122 CREATE TABLE TROCA ...",
    "11 Release 9122 CREATE GENERATOR TROCA_GEN; ...",
    "12 Release 9122 CREATE TRIGGER TROCA_ID FOR TROCA ...",
    "13 Release 9122 CREATE TABLE TROCA_ITENS ...",
    "14 Release 9122 CREATE GENERATOR TROCA_ITENS_GEN; ...",
    "15 Release 9122 CREATE TRIGGER TROCA_ID FOR TROCA ...",
    "16 Release 9122 CREATE TABLE CLIENTES_CREDITO ...",
    "17 Release 9122 CREATE GENERATOR CLIENTES_CREDITO_GEN; ...",
    "18 Release 9122 CREATE TRIGGER CLIENTES_CREDITO_ID FOR CLIENTES_CREDITO ...",
    "19 Release 9122 CREATE TRIGGER TROCA_DELETE FOR TROCA ACTIVE BEFORE DELETE ...",
    "20 Release 9122 ALTER TABLE DAV ADD ID_TROCA INTEGER ...",
    "21 Release 9122 ALTER TABLE DAV ADD ID_TROCA INTEGER ...",
    "22 Release 9122 ALTER TABLE NFE ADD NFE_CNF INTEGER ...",
    "22 Release 9122 ALTER TABLE PARAMETROS ADD FORCA_REJ938_DFE CHAR(   3) ...",
    "b1 Release 9122b ALTER TABLE NFCE ADD NFCE_CNF INTEGER ...",
    "b2 Release 9122b ALTER TABLE NFCE_CONFIGURACAO ADD VENDE_NAGATIVO_NFE CHAR( 1) ...",
    "1 Release 9123 CREATE TABLE CLIENTES_DEPENDENTES ...",
    "2 Release 9123 CREATE GENERATOR CLIENTES_DEPENDENTES_GEN ...",
    "3 Release 9123 CREATE TRIGGER CLIENTES_DEPENDENTES_ID FOR CLIENTES_DEPENDENTES ACTIVE BEFORE "
    "INSERT POSITION ...",
    "5 Release 9123 CREATE TABLE CLIENTES_DEPENDENTES ...",
    "6 Release 9123 CREATE GENERATOR BENEFICIO_FISCAL_GEN; ...",
    "7 Release 9123 CREATE TRIGGER BENEFICIO_FISCAL_ID FOR BENEFICIO_FISCAL ACTIVE BEFORE INSERT "
    "POSITION 0 AS ...",
    "8 Release 9123 CREATE TABLE BENEFICIO_FISCAL_NCM ...",
    "9 Release 9123 CREATE GENERATOR BENEFICIO_FISCAL_NCM_GEN; ...",
    "10 Release 9123 CREATE TRIGGER BENEFICIO_FISCAL_NCM_ID FOR BENEFICIO_FISCAL_NCM ACTIVE BEFORE "
    "INSERT POSITION 0 AS ...",
    "12 Release 9123 ALTER TABLE NFCE_CONFIGURACAO ADD UTILIZA_BENEF_FISCA ...",
    "13 Release 9123 ALTER TABLE NFCE_ITENS ADD ICMS_DESONER_MOT VARCHA ...",
    "14 Release 9123 ALTER TABLE NFE_ITENS ADD ICMS_DESONER_MOT VARCHAR ...",
};

// The same lines as the alignment's gates write them: the gate of step 9117 also copies the
// collection files, each after a line of its own.
inline std::vector<std::string> linhasDasGates9115a9123(const std::string& Origem) {
    // Works on a copy, so the shared kLinhasDe9114 stays as it is for other callers.
    auto linhas = kLinhasDe9114;
    // Without the benefit codes' script in the release folder, 9123 says so before going on.
    const auto beneficio = std::find(linhas.begin(), linhas.end(),
                                     "12 Release 9123 ALTER TABLE NFCE_CONFIGURACAO ADD "
                                     "UTILIZA_BENEF_FISCA ...");
    linhas.insert(beneficio, "Script não encontrado: " + Origem + "CodigosBeneficioFiscal.sql");
    // The search for 9117's trigger line runs only after the insert above, because inserting into
    // the vector can invalidate earlier iterators. The line is found by its prefix "Release 9117 7
    // " (rfind at position 0 returning 0), so the rest of its text does not matter here.
    const auto gatilho9117 = std::find_if(linhas.begin(), linhas.end(), [](const std::string& l) {
        return l.rfind("Release 9117 7 ", 0) == 0;
    });
    linhas.insert(gatilho9117 + 1, {"Atualizando Remessa ...", "Atualizando ImgLayout ..."});
    return linhas;
}

// The lines of steps 9125 to 9134 after 9115 to 9123, with no NCM-SH script in the release
// folder: the load logs its first lines, fails, and 9132's closing line never comes.
inline std::vector<std::string> linhasDe9123(const std::string& Origem) {
    // Only the four NCM-SH lines depend on Origem: the missing-script line, the structure line and
    // the update line that names the script's path. Every other line is fixed text, ending with
    // 9134's fourth line.
    return {
        "1 Release 9125 ALTER TABLE BOLETO ADD TRANSMISSAO VARCHAR ...",
        "1/5 Release 9126 ALTER TABLE PARAMETROS ADD CHKBARRAS CHAR(     3) ...",
        "2/5 Release 9126 ALTER TABLE NFE_ITENS ADD IPI_TAXA_DEVOL ADD IPI_VALOR_DEVOL NUMERIC( "
        "18, "
        "2) ...",
        "3/5 Release 9126 ALTER TABLE NFCE_CONFIGURACAO REDUZ_BCICMS_NFCE ...",
        "4/5 Release 9126 ALTER TABLE NFE ADD VALOR_IPI_DEVOL  NUMERIC( 18, 2) ...",
        "5/5 Release 9126 ALTER TABLE PARAMETROS ADD CONSIDERAR_ESTOQUE_PENDENTE_ORC CHAR(     3) "
        "...",
        "1/5 Release 9127 CREATE TABLE NOTA_CTE ...",
        "2/5 Release 9127 CREATE GENERATOR NOTA_CTE_GEN; ...",
        "3/5 Release 9127 CREATE TRIGGER NOTA_CTE_ID FOR NOTA_CTE ACTIVE BEFORE INSERT POSITION 0 "
        "AS "
        "...",
        "4/5 Release 9127 ALTER TABLE NOTA_CTE ADD VALOR_SERVICO  NUMERIC( 18, 2) ...",
        "5/5 Release 9127 ALTER TABLE FORNECEDOR ADD TRANSPORTADORA VARCHAR ...",
        "1/ Release 9128 2 DROP TABLE IBPT ...",
        "2/ CREATE TABLE IBPT ...",
        "3/ Release 9128 CREATE GENERATOR IBPT_GEN ...",
        "4/ Release 9127 CREATE TRIGGER IBPT_ID FOR IBPT ACTIVE BEFORE INSERT POSITION 0 AS ...",
        "5/ Release 9128 ALTER TABLE PARAMETROS ADD MOBILE_CADASTRA_CLIENTE ...",
        "6/6 Release 9128 ALTER TABLE PARAMETROS ADD MOBILE_CADASTRA_CLIENTE ...",
        "1/12 Release 9128b ALTER TABLE NOTA_COMPRA_DETALHE ADD MARCA  INTEGER ...",
        "2/12 Release 9128b ALTER TABLE NFCE_CONFIGURACAO ADD ESTOQUE_OS_MOVIMENTAR CHAR(     1) "
        "...",
        "3/12 Release 9128b update NFCE_CONFIGURACAO set ESTOQUE_OS_MOVIMENTAR = 'S' ...",
        "4/12 Release 9128b ALTER TABLE PRODUTOS ADD MARGEM_ATAC NUMERIC( 18, 2) DEFAULT 0 ...",
        "5/12 update PRODUTOS set MARGEM_ATAC = 0 ...",
        "6/12 Release 9128b ALTER TABLE NOTA_COMPRA_DETALHE ADD MARGEM_ATAC NUMERIC( 18, 2) "
        "DEFAULT "
        "0 ...",
        "7/12 update NOTA_COMPRA_DETALHE set MARGEM_ATAC = 0 ...",
        "8/12 Release 9128b ALTER TABLE NFCE ALTER COLUMN NFCE_TOTAL_TIPO_PGTO TYPE VARCHAR(50) "
        "...",
        "9/12 Release 9128b ALTER TABLE NFE_TOTAL_TIPO_PGTO ALTER COLUMN REDE TYPE VARCHAR(50) ...",
        "11/12 Release 9128b ALTER TABLE NOTA_COMPRA_DETALHE ADD ICMS_DESON  NUMERIC( 18, 2) "
        "DEFAULT 0, ...",
        "12/12 update update NOTA_COMPRA_DETALHE set ICMS_DESON = 0 ...",
        "1/6 Release 9129 ALTER TABLE NOTA_COMPRA ADD ICMS_DESON NUMERIC( 18, 2) DEFAULT 0 ...",
        "2/6 Release 9129 update NOTA_COMPRA set ICMS_DESON = 0 ...",
        "3/6 Release 9129 ALTER TABLE PARAMETROS ADD DESCONTO_ICMS_DESON CHAR(     3) ...",
        "4/6 Release 9129 update PARAMETROS set DESCONTO_ICMS_DESON = 'NAO' ...",
        "5/6 Release 9129 INSERT INTO USUARIO_MODULOS (ID, GRUPO, DESCRICAO, STATUS) VALUES (105, "
        "'Frente', 'Desconto Max Permitido', 'Livre'); ...",
        "6/6 Release 9129 update USUARIO_MODULOS set GRUPO = 'Frente', DESCRICAO = 'Desconto Alem "
        "do Permitido' where ID = 100 ...",
        "1/4  Release 9130 DROP TABLE DAV_RECEITA_DEPENDENTE ...",
        "2/4 Release 9130 ALTER TABLE DAV_RECEITA_OCULAR ADD HASH_ID VARCHAR( 600) ...",
        "3/3 Release 9130 ALTER TABLE NFCE_TOTAL_TIPO_PGTO ADD  BANDEIRA VARCHAR ...",
        "4/4 Release 9130 ALTER TABLE NFE_TOTAL_TIPO_PGTO ADD  BANDEIRA VARCHAR ...",
        "8/12 Release 9131 ALTER TABLE NFCE ALTER COLUMN NFCE_TOTAL_TIPO_PGTO TYPE VARCHAR(50) ...",
        "1/15 Release 9132 CREATE TABLE PLANO_CONTAS_GRUPOS ...",
        "2/15 Release 9132 CREATE GENERATOR PLANO_CONTAS_GRUPOS_GEN; ...",
        "3/15 Release 9132 CREATE TRIGGER CENTRO_CUSTO_GRUPOS_ID FOR CENTRO_CUSTO_GRUPOS ACTIVE "
        "BEFORE INSERT POSITION 0 AS ...",
        "4/15 Release 9132 ALTER TABLE PLANO_CONTAS ADD  ID_GRUPO  INTEGER ...",
        "5/15 Release 9132 ALTER TABLE DAV ADD  TOTAL_CUSTOS NUMERIC( 18, 2) DEFAULT 0 ...",
        "6/15 Release 9132 ALTER TABLE NFE ADD  TOTAL_CUSTOS NUMERIC( 18, 2) DEFAULT 0 ...",
        "7/15 Release 9132 ALTER TABLE NFCE ADD  TOTAL_CUSTOS NUMERIC( 18, 2) DEFAULT 0 ...",
        "8/15 Release 9132 ALTER TABLE ORDEM_SERVICO ADD  TOTAL_CUSTOS NUMERIC( 18, 2) DEFAULT 0 "
        "...",
        "9/15 Release 9132 update DAV set TOTAL_CUSTOS = 0 ...",
        "10/15 Release 9132 update NFE set TOTAL_CUSTOS = 0 ...",
        "11/15 Release 9132 update NFCE set TOTAL_CUSTOS = 0 ...",
        "12/15 Release 9132 update ORDEM_SERVICO set TOTAL_CUSTOS = 0 ...",
        "13/15 Release 9132 INSERT INTO PLANO_CONTAS_GRUPOS ...",
        "14/15 Release 9132 UPDATE PLANO_CONTAS ...",
        "15/15 Release 9132 ALTER TABLE NFE_ITENS ADD DESCRICAO_COMPLEMENTAR VARCHAR(   500) ...",
        "Atualiza nova NCM-SH ...",
        // Without its script the table keeps its rows: no "Limpando TabelaNCM-SH ... ".
        "Script não encontrado: " + Origem + "TabelaNCM-SH.sql",
        "Ajustando estrutura TabelaNCM-SH ... ",
        "Atualizando TabelaNCM-SH ...  Em:" + Origem + "TabelaNCM-SH.sql",
        "1/6 Release 9133 CREATE TABLE CLIENTES_ARQUIVOS ...",
        "2/6 Release 9133 CREATE GENERATOR CLIENTES_ARQUIVOS_GEN; ...",
        "3/6 Release 9133 CREATE TRIGGER CLIENTES_ARQUIVOS_ID FOR CLIENTES_ARQUIVOS ACTIVE BEFORE "
        "INSERT POSITION 0 AS ...",
        "4/6 Release 9133 ALTER TABLE INVENTARIO_ITENS ADD CST VARCHA ...",
        "5/6 Release 9133 ALTER TABLE CONTAS_RECEBER ADD VLR_MULTA DOUBLE PRECISION DEFAULT 0 ...",
        "6/6 Release 9133 UPDATE CONTAS_RECEBER SET VLR_MULTA = 0 ...",
        "1/4 Release 9134 CREATE TABLE NFCE_RC190 ...",
        "2/4 Release 9134 CREATE GENERATOR NFCE_RC190_GEN ...",
        "3/4 Release 9134 CREATE TRIGGER CLIENTES_ARQUIVOS_ID FOR CLIENTES_ARQUIVOS ACTIVE BEFORE "
        "INSERT POSITION 0 AS ...",
        "4/4 Release 9134 ALTER TABLE NFCE_TEF_REDES ...",
    };
}

}  // namespace quor::test
