// The data models of steps 9170, 9172 and 9173 to 9175, written by hand from what each step
// creates.
#include "expected_parts.h"
#include "steps_9115_9134_fixture.h"

namespace quor::test {

namespace {

using Columns = std::vector<ExpectedColumn>;

// Appends copies of every entry of from to the end of to, keeping their order, so group helpers
// can be chained onto a list that already holds entries; an empty from leaves to unchanged.
void add(Columns& to, const Columns& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// Builds one NUMERIC(18,4) entry per name, each passing the extra arguments true and "0" to col,
// in the order of names; an empty names list yields an empty result. For "NFE" and the five names
// of grupoCabecalho it returns five NFE entries.
Columns numeric4Default0(const std::string& table, const std::vector<std::string>& names) {
    Columns c;
    for (const auto& n : names) c.push_back(col(table, n, "NUMERIC(18,4)", true, "0"));
    return c;
}

// Same loop as numeric4Default0, but col gets only table, name and type, with no extra arguments;
// for PRODUTOS and {"TAXA_IS", "TAXA_IS_ADREM"} it yields two entries.
Columns numeric4(const std::string& table, const std::vector<std::string>& names) {
    Columns c;
    for (const auto& n : names) c.push_back(col(table, n, "NUMERIC(18,4)"));
    return c;
}

// The IBS/CBS groups of builds 9172 and 9173.
Columns grupoCabecalho(const std::string& table) {
    // Always five entries, BASE_IBSCBS first; the same five are expected on FRENTE in step 9172
    // and on NFE, NOTA_COMPRA and NFCE in the later steps, so editing this list changes the
    // expectations for all four tables at once.
    return numeric4Default0(
        table, {"BASE_IBSCBS", "VALOR_CBS", "VALOR_IBS", "VALOR_IBSUF", "VALOR_IBSMUN"});
}

// Sixteen entries for an item table: the two VARCHAR code entries, passing the quoted strings
// '000' and '000001', then fourteen NUMERIC(18,4) entries from numeric4Default0. Used for
// FRENTE_ITENS, NFE_ITENS, NOTA_COMPRA_DETALHE and NFCE_ITENS.
Columns grupoItem(const std::string& table) {
    Columns c = {col(table, "IBSCBS_CST", "VARCHAR(3)", true, "'000'"),
                 col(table, "CCLASSTRIB", "VARCHAR(6)", true, "'000001'")};
    add(c, numeric4Default0(
               table, {"TAXA_CBS", "TAXA_IBSUF", "TAXA_IBSMUN", "BASE_IBSCBS", "VALOR_CBS",
                       "VALOR_IBS", "VALOR_IBSUF", "VALOR_IBSMUN", "TAXA_RED_ALIQ_CBS",
                       "TAXA_RED_ALIQEFET_CBS", "TAXA_RED_ALIQ_IBSUF", "TAXA_RED_ALIQEFET_IBSUF",
                       "TAXA_RED_ALIQ_IBSMUN", "TAXA_RED_ALIQEFET_IBSMUN"}));
    return c;
}

// Two NUMERIC(18,4) entries with no extra arguments, used for the header tables FRENTE, NFCE and
// NFE.
Columns retencaoCabecalho(const std::string& table) {
    return numeric4(table, {"VALOR_IBSMONRET", "VALOR_CBSMONRET"});
}

// Four entries: the two names of retencaoCabecalho plus the ANP_AD_REM_RET pair, used for
// FRENTE_ITENS, NFCE_ITENS and NFE_ITENS.
Columns retencaoItem(const std::string& table) {
    return numeric4(
        table, {"VALOR_IBSMONRET", "VALOR_CBSMONRET", "ANP_AD_REM_RET_IBS", "ANP_AD_REM_RET_CBS"});
}

// The payment columns with card (TEF) and PIX details, VALOR to ENDTOEND_PIX.
Columns colunasPagamentoTefPix(const std::string& t) {
    // Sixteen entries in a fixed order, returned by brace initialisation. FRENTE_TOTAL_TIPO_PGTO
    // appends them after its five leading entries, while ECONF_TOTAL_TIPO_PGTO places them between
    // DHREGEVENTO and MEMO_RESULT, so the block sits at different positions in the two tables.
    return {
        col(t, "VALOR", "DECIMAL(18,6)"),
        none(t, "NSU", "VARCHAR(30)"),
        none(t, "ESTORNO", "CHAR(1)"),
        none(t, "CODIGO_REDE", "VARCHAR(10)"),
        none(t, "CNPJ_REDE", "VARCHAR(14)"),
        none(t, "REDE", "VARCHAR(50)"),
        none(t, "CARTAO_DC", "CHAR(1)"),
        none(t, "CODIGO_BANDEIRA", "VARCHAR(10)"),
        none(t, "BANDEIRA", "VARCHAR(100)"),
        col(t, "TEF_1VIA", "BLOB SUB_TYPE 1"),
        col(t, "TEF_2VIA", "BLOB SUB_TYPE 1"),
        none(t, "TXID_PIX", "VARCHAR(300)"),
        col(t, "TROCO_VALOR_RECEBIDO", "DECIMAL(18,2)"),
        col(t, "TROCO", "DECIMAL(18,2)"),
        none(t, "UUID_FORM_PGATO", "VARCHAR(300)"),
        none(t, "ENDTOEND_PIX", "VARCHAR(300)"),
    };
}

// The objects of build 9171, which steps 9170 and 9172 both create.
void objetos9171(ExpectedPart& p) {
    // Appends with add rather than assigning, because both callers fill p.tables with their own
    // tables first; assignment would drop INT_DELIVERY in step 9170 and every FRENTE table in step
    // 9172. Adds VENDA_SORTEIOS with nine entries after its id entry and COVALESCENTES with
    // thirteen.
    add(p.tables, {
                      id("VENDA_SORTEIOS"),
                      none("VENDA_SORTEIOS", "NOME_SORTEIO", "VARCHAR(100)"),
                      col("VENDA_SORTEIOS", "DT_INICIAL", "DATE"),
                      col("VENDA_SORTEIOS", "DT_FINAL", "DATE"),
                      col("VENDA_SORTEIOS", "DT_SORTEIO", "DATE"),
                      col("VENDA_SORTEIOS", "DT_ALTERACAO", "TIMESTAMP"),
                      none("VENDA_SORTEIOS", "TIPO_VENDA", "VARCHAR(15)"),
                      none("VENDA_SORTEIOS", "VENDA_SORTEADA", "VARCHAR(250)"),
                      col("VENDA_SORTEIOS", "NRO_PREMIOS", "INTEGER", true, "1"),
                      col("VENDA_SORTEIOS", "STATUS", "VARCHAR(14)", true, "'PENDENTE'", "NONE"),
                      id("COVALESCENTES"),
                      col("COVALESCENTES", "ID_USUARIO", "INTEGER"),
                      col("COVALESCENTES", "ID_CLIENTE", "INTEGER"),
                      col("COVALESCENTES", "ID_DEPENDENTE", "INTEGER"),
                      none("COVALESCENTES", "NOME_ITEM", "VARCHAR(100)"),
                      col("COVALESCENTES", "DT_SAIDA", "DATE"),
                      col("COVALESCENTES", "DT_PREVISAO_RETORNO", "DATE"),
                      col("COVALESCENTES", "DT_DEVOLUCAO", "DATE"),
                      col("COVALESCENTES", "DT_ALTERACAO", "TIMESTAMP", true, "CURRENT_TIMESTAMP"),
                      col("COVALESCENTES", "QUANTIDADE", "INTEGER"),
                      col("COVALESCENTES", "SITUACAO", "VARCHAR(25)", true, "'ABERTO'", "NONE"),
                      col("COVALESCENTES", "OBSERVACAO", "BLOB SUB_TYPE 1"),
                      col("COVALESCENTES", "VLR_UNITARIO", "DECIMAL(18,6)"),
                      col("COVALESCENTES", "VLR_TOTAL", "DECIMAL(18,6)"),
                  });
    // VENDA_SORTEIOS goes through keyed while COVALESCENTES has its table-and-name pair pushed
    // straight into p.keys; only COVALESCENTES also gets a generator and a trigger entry here.
    p.keyed("VENDA_SORTEIOS", "PK_VENDA_SORTEIOS");
    p.keys.push_back({"COVALESCENTES", "PK_COVALESCENTES"});
    p.generators.push_back("COVALESCENTES_GEN");
    p.triggers.push_back({"COVALESCENTES", "COVALESCENTES_BI"});
    // CLIENTES_DEPENDENTES and CLIENTES are never listed in p.tables by any function in this file,
    // so their entries go to p.columns: eight for CLIENTES_DEPENDENTES, five for CLIENTES.
    // Appended, so any columns already present stay.
    add(p.columns,
        {
            col("CLIENTES_DEPENDENTES", "DT_INCLUSAO", "DATE"),
            col("CLIENTES_DEPENDENTES", "DT_FALECIMENTO", "DATE"),
            none("CLIENTES_DEPENDENTES", "SEXO", "CHAR(1)"),
            none("CLIENTES_DEPENDENTES", "RELIGIAO", "VARCHAR(50)"),
            none("CLIENTES_DEPENDENTES", "CPF", "VARCHAR(11)"),
            none("CLIENTES_DEPENDENTES", "RG", "VARCHAR(14)"),
            col("CLIENTES_DEPENDENTES", "STATUS", "VARCHAR(14)", true, "'ATIVO'", "NONE"),
            col("CLIENTES_DEPENDENTES", "OBS", "BLOB SUB_TYPE 1"),
            col("CLIENTES", "DT_CONTRATO", "DATE"),
            col("CLIENTES", "DT_FALECIMENTO", "DATE"),
            none("CLIENTES", "STATUS_CONTRATO", "VARCHAR(14)"),
            none("CLIENTES", "RELIGIAO", "VARCHAR(50)"),
            none("CLIENTES", "PLANO", "VARCHAR(60)"),
        });
}

}  // namespace

// Builds step 9170's model: the new table INT_DELIVERY, the shared objects of build 9171, 51
// entries for columns on other tables (64 in p.columns once objetos9171's thirteen are counted),
// and three entries in p.changed.
ExpectedPart expectedStep9170() {
    ExpectedPart p;
    // p.tables is still empty here, so assigning equals appending; objetos9171 later adds its
    // tables after these four entries.
    p.tables = {
        id("INT_DELIVERY"),
        none("INT_DELIVERY", "INTEGRACAO", "VARCHAR(30)"),
        none("INT_DELIVERY", "PLACEID", "VARCHAR(100)"),
        none("INT_DELIVERY", "TOKEN", "VARCHAR(100)"),
    };
    p.keyed("INT_DELIVERY", "PK_INT_DELIVERY");
    // Called after INT_DELIVERY's entries and its keyed call, so VENDA_SORTEIOS and COVALESCENTES
    // follow INT_DELIVERY in p.tables.
    objetos9171(p);
    // Must use add, because objetos9171 has just put thirteen CLIENTES_DEPENDENTES and CLIENTES
    // entries into p.columns; these 51 follow them. Entries for PARAMETROS, PRODUTOS and ORCAMENTO
    // are interleaved rather than grouped by table.
    add(p.columns,
        {
            col("NFE_ITENS", "TAXA_IRRF", "NUMERIC(18,4)", true, "0"),
            col("NFE_ITENS", "TAXA_CSLL", "NUMERIC(18,4)", true, "0"),
            col("NFE_ITENS", "VALOR_IRRF", "NUMERIC(18,6)", true, "0"),
            col("NFE_ITENS", "VALOR_CSLL", "NUMERIC(18,6)", true, "0"),
            col("CLIENTES", "RET_IRRF_CSLL", "CHAR(3)", true, "'Nao'"),
            col("NFCE_TOTAL_TIPO_PGTO", "TXID_VIA_TEF", "VARCHAR(300)"),
            col("DASHBOARD", "KEY_AUTH_RENOVACAO", "VARCHAR(400)"),
            col("DASHBOARD", "STATUS_RENOVACAO", "VARCHAR(14)"),
            none("PRODUTOS", "AUDITADO", "VARCHAR(10)"),
            none("PARAMETROS", "IMPORT_AJUSTA_PRECO_APRAZO", "CHAR(3)"),
            col("NOTA_COMPRA_DETALHE", "FATOR_APLICADO", "FLOAT"),
            none("PARAMETROS", "BACKUP1", "VARCHAR(20)"),
            none("PARAMETROS", "BACKUP2", "VARCHAR(20)"),
            none("PARAMETROS", "BACKUP3", "VARCHAR(20)"),
            none("ETIQUETAS_BOBINA", "APLICACAO", "VARCHAR(50)"),
            none("ETIQUETAS_BOBINA", "LOCALIZACAO", "VARCHAR(50)"),
            col("NFCE", "R2", "VARCHAR(10)"),
            col("NFE", "R2", "VARCHAR(10)"),
            col("MDFE", "R2", "VARCHAR(10)"),
            col("NOTA_COMPRA", "R2", "VARCHAR(10)"),
            col("PRODUTOS", "DELIVERY", "CHAR(1)", true, "'N'", "NONE"),
            col("PRODUTOS", "DELIVERY_STATUS", "VARCHAR(10)", true, "'ATIVO'", "NONE"),
            col("PRODUTOS", "DELIVERY_DESCONTO", "CHAR(1)", true, "'N'", "NONE"),
            col("PRODUTOS", "DELIVERY_PROMOCAO", "CHAR(1)", true, "'N'", "NONE"),
            col("PRODUTOS", "DELIVERY_SINCRONIZADO", "CHAR(1)", true, "'N'", "NONE"),
            col("PRODUTOS", "DELIVERY_CONTROLA_ESTOQUE", "CHAR(1)", true, "'S'", "NONE"),
            none("PRODUTOS", "DELIVERY_ID", "VARCHAR(50)"),
            col("PARAMETROS", "INTEGRACAO_DELIVERY", "CHAR(3)", true, "'N'", "NONE"),
            none("PRODUTOS_GRUPO", "DELIVERY_ID", "VARCHAR(50)"),
            col("PRODUTOS_GRUPO", "DELIVERY_SINCRONIZADO", "CHAR(1)", true, "'N'", "NONE"),
            none("PRODUTOS_SUBGRUPO", "DELIVERY_ID", "VARCHAR(50)"),
            col("PRODUTOS_SUBGRUPO", "DELIVERY_SINCRONIZADO", "CHAR(1)", true, "'N'", "NONE"),
            none("ORCAMENTO", "DELIVERY_STATUS", "VARCHAR(50)"),
            none("ORCAMENTO", "DELIVERY_ID", "VARCHAR(50)"),
            none("ORCAMENTO", "DELIVERY_CODIGO", "VARCHAR(50)"),
            col("PARAMETROS", "REFERENCIA_UNICA", "CHAR(3)", true, "'NAO'", "NONE"),
            none("ORCAMENTO", "CEP", "VARCHAR(60)"),
            none("ORCAMENTO", "COORDENADAS", "VARCHAR(60)"),
            none("ORCAMENTO", "TIPO_ENTREGA", "VARCHAR(60)"),
            none("ORCAMENTO", "COMPLEMENTO", "VARCHAR(100)"),
            none("ORCAMENTO", "DELIVERY_CLIENTE_ID", "VARCHAR(50)"),
            none("ORCAMENTO", "DELIVERY_CANCELAMENTO_MOTIVO", "VARCHAR(200)"),
            none("ORCAMENTO", "DELIVERY_CANCELAMENTO_CODIGO", "VARCHAR(50)"),
            col("ORCAMENTO", "DELIVERY_SINCRONIZADO", "CHAR(1)", true, "'N'", "NONE"),
            none("ORCAMENTO_ITENS", "DELIVERY_INSTRUCOES", "VARCHAR(100)"),
            col("MOVIMENTO", "FAT_PIX", "DECIMAL(18,6)"),
            col("MOVIMENTO", "TAXA_FAT_PIX", "DECIMAL(18,2)"),
            col("PRODUTOS", "IND_ESTOQUE", "INTEGER", true, "0"),
            col("PRODUTOS", "ID_IND_ESTOQUE", "INTEGER"),
            col("ORCAMENTO", "DATA_ENTREGA", "DATE"),
            none("ORCAMENTO", "BAIRRO", "VARCHAR(60)"),
        });
    // p.changed is written only in this function among this file's, so assigning its three entries
    // drops nothing; objetos9171 never touches it.
    p.changed = {
        col("EMITENTE", "TELEFONE", "VARCHAR(11)"),
        col("CONTAS_RECEBER", "PARCELA", "VARCHAR(7)"),
        col("CONTAS_PAGAR", "NUMERO_DOCUMENTO", "VARCHAR(15)"),
    };
    return p;
}

// Builds step 9172's model: ten tables of its own plus the two from objetos9171, seventeen entries
// for columns on other tables (thirty in p.columns with objetos9171's thirteen), and three
// indexes.
ExpectedPart expectedStep9172() {
    ExpectedPart p;
    const std::string F = "FRENTE";
    // ID_MOVIMENTO passes false as col's fourth argument, where most entries pass true or nothing;
    // the list runs to INDICADOR_FRM_PAGTO and the IBS/CBS group comes right after it.
    p.tables = {
        id(F),
        col(F, "ID_MOVIMENTO", "INTEGER", false),
        col(F, "ID_CLIENTE", "INTEGER"),
        col(F, "ID_USUARIO", "INTEGER"),
        col(F, "ID_CAIXA", "INTEGER"),
        col(F, "ID_VENDEDOR", "INTEGER"),
        none(F, "TIPO_IMPORT", "VARCHAR(20)"),
        col(F, "CFOP", "INTEGER"),
        col(F, "NFCE_NUMERO", "INTEGER"),
        col(F, "NFCE_CODIGO_DFE", "INTEGER"),
        none(F, "NFCE_NATUREZA_OPERACAO", "VARCHAR(65)"),
        none(F, "NFCE_MODELO", "CHAR(2)"),
        col(F, "NFCE_SERIE", "INTEGER"),
        col(F, "NFCE_DATA_EMISSAO", "DATE"),
        col(F, "NFCE_DATA_SAIDA", "DATE"),
        none(F, "NFCE_CHAVE_ACESSO", "VARCHAR(44)"),
        none(F, "NFCE_CHAVE_ACESSO_ORIGINAL", "VARCHAR(44)"),
        none(F, "NFCE_PROTOCOLO", "VARCHAR(100)"),
        col(F, "NFCE_AMBIENTE", "INTEGER"),
        none(F, "NFCE_ENVIO", "VARCHAR(20)"),
        col(F, "NFCE_DH_EMISSAO", "TIMESTAMP"),
        none(F, "NFCE_DH_AUTORIZACAO", "VARCHAR(30)"),
        none(F, "NFCE_STATUS", "VARCHAR(30)"),
        none(F, "NFCE_NRO_RECIBO", "VARCHAR(50)"),
        col(F, "DATA_VENDA", "DATE"),
        none(F, "HORA_VENDA", "VARCHAR(8)"),
        col(F, "TOTAL_PRODUTOS", "DECIMAL(18,6)"),
        col(F, "VALOR_FINAL", "DECIMAL(18,6)"),
        col(F, "VALOR_RECEBIDO", "DECIMAL(18,6)"),
        col(F, "TROCO", "DECIMAL(18,6)"),
        col(F, "VALOR_CANCELADO", "DECIMAL(18,6)"),
        col(F, "BASE_ICMS", "DECIMAL(18,6)"),
        col(F, "ICMS", "DECIMAL(18,6)"),
        col(F, "ICMS_OUTRAS", "DECIMAL(18,6)"),
        col(F, "ISSQN", "DECIMAL(18,6)"),
        col(F, "PIS", "DECIMAL(18,6)", true, "0"),
        col(F, "COFINS", "DECIMAL(18,6)", true, "0"),
        col(F, "BASE_PIS", "DECIMAL(18,6)"),
        col(F, "BASE_COFINS", "DECIMAL(18,6)"),
        col(F, "ACRESCIMO", "DECIMAL(18,6)"),
        col(F, "DESCONTO", "DECIMAL(18,6)"),
        col(F, "DESCONTO_ITENS", "NUMERIC(18,6)"),
        col(F, "ACRESCIMO_ITENS", "NUMERIC(18,6)"),
        none(F, "STATUS_VENDA", "CHAR(1)"),
        none(F, "NOME_CLIENTE", "VARCHAR(100)"),
        none(F, "CPF_CNPJ_CLIENTE", "VARCHAR(14)"),
        none(F, "CUPOM_CANCELADO", "CHAR(1)"),
        none(F, "NOME_COMPUTADOR", "VARCHAR(100)"),
        none(F, "NOME_CAIXA", "VARCHAR(30)"),
        none(F, "LEMBRETE", "VARCHAR(800)"),
        col(F, "DATA_CANCELAMENTO", "DATE"),
        none(F, "NFE", "CHAR(1)"),
        col(F, "FCP_VALOR", "NUMERIC(18,2)", true, "0"),
        col(F, "FCP_VALORST", "NUMERIC(18,2)", true, "0"),
        col(F, "FCP_VALORRET", "NUMERIC(18,2)", true, "0"),
        col(F, "SAT_NRO_SESSAO", "INTEGER"),
        col(F, "NFCE_NUMERO_AUX", "INTEGER"),
        none(F, "TIPO_OPERACAO", "VARCHAR(20)"),
        col(F, "ID_TROCA", "INTEGER"),
        col(F, "ID_CLIENTE_CREDITO", "INTEGER"),
        col(F, "VALOR_TROCA", "NUMERIC(18,2)"),
        col(F, "VALOR_CREDITO", "NUMERIC(18,2)"),
        col(F, "NFCE_CNF", "INTEGER"),
        col(F, "TOTAL_CUSTOS", "NUMERIC(18,2)", true, "0"),
        col(F, "IMPORTACAO_ID", "INTEGER"),
        none(F, "IMPORTACAO_ORIGEM", "VARCHAR(30)"),
        none(F, "NFCE_FURO", "VARCHAR(1)"),
        none(F, "RECUPERA_VENDA", "VARCHAR(50)"),
        none(F, "MOTIVO_CANCELAMENTO", "VARCHAR(300)"),
        none(F, "UUID_TERMINAL", "VARCHAR(600)"),
        none(F, "NFCE_ERRO_ENVIO", "VARCHAR(800)"),
        col(F, "INDICADOR_FRM_PAGTO", "INTEGER"),
    };
    // Appends the five grupoCabecalho entries to FRENTE, so FRENTE's entries end with
    // VALOR_IBSMUN.
    add(p.tables, grupoCabecalho(F));  // 68/

    const std::string FP = "FRENTE_FORMAS_PAGAMENTO";
    add(p.tables, {
                      id(FP),
                      none(FP, "CODIGO", "CHAR(3)"),
                      none(FP, "DESCRICAO", "VARCHAR(20)"),
                      none(FP, "TEF", "CHAR(1)"),
                      none(FP, "IMPRIME_VINCULADO", "CHAR(1)"),
                      none(FP, "PERMITE_TROCO", "CHAR(1)"),
                      none(FP, "TEF_TIPO_GP", "CHAR(1)"),
                      none(FP, "GERA_PARCELAS", "CHAR(1)"),
                      none(FP, "SIGLA", "VARCHAR(30)"),
                      none(FP, "VISIVEL", "CHAR(1)"),
                  });

    const std::string I = "FRENTE_ITENS";
    add(p.tables, {id(I), col(I, "ID_PRODUTO", "INTEGER", false),
                   col(I, "ID_FRENTE", "INTEGER", false), col(I, "CFOP", "INTEGER", false),
                   none(I, "GTIN", "VARCHAR(14)"), col(I, "ITEM", "INTEGER")});
    // The loops keep the listed order: QUANTIDADE and VALOR_UNITARIO, then VALOR_CUSTO_UNIT, then
    // seventeen more DECIMAL(18,6) entries, each passing true and "0".
    for (const char* n : {"QUANTIDADE", "VALOR_UNITARIO"})
        p.tables.push_back(col(I, n, "DECIMAL(18,6)", true, "0"));
    // VALOR_CUSTO_UNIT is pushed on its own because its type, NUMERIC(18,6), differs from the
    // DECIMAL(18,6) of its neighbours; moving it into either loop would change its expected type.
    p.tables.push_back(col(I, "VALOR_CUSTO_UNIT", "NUMERIC(18,6)", true, "0"));
    for (const char* n :
         {"VALOR_TOTAL", "TOTAL_ITEM", "BASE_ICMS", "TAXA_ICMS", "ICMS", "TAXA_DESCONTO",
          "TAXA_ACRESCIMO", "DESCONTO", "ACRESCIMO", "DESCONTO_RATEIO", "ACRESCIMO_RATEIO",
          "TAXA_ISSQN", "ISSQN", "TAXA_PIS", "PIS", "TAXA_COFINS", "COFINS"})
        p.tables.push_back(col(I, n, "DECIMAL(18,6)", true, "0"));
    add(p.tables, {
                      none(I, "CST", "CHAR(3)"),
                      none(I, "CANCELADO", "CHAR(1)"),
                      none(I, "MOVIMENTA_ESTOQUE", "CHAR(1)"),
                      none(I, "ICMS_ST", "VARCHAR(4)"),
                      col(I, "ID_GRADE_ITENS", "INTEGER"),
                      col(I, "FCP_BASE", "NUMERIC(18,2)", true, "0"),
                      col(I, "FCP_TAXA", "NUMERIC(18,2)", true, "0"),
                      col(I, "FCP_TAXA_ST", "NUMERIC(18,2)"),
                      col(I, "FCP_VALOR", "NUMERIC(18,2)", true, "0"),
                      col(I, "FCP_VALOR_ST", "NUMERIC(18,2)"),
                      col(I, "FCP_BASE_ST", "NUMERIC(18,2)"),
                      col(I, "FCP_VALOR_STRET", "NUMERIC(18,2)"),
                      col(I, "FCP_TAXA_STRET", "NUMERIC(18,2)"),
                      col(I, "FCP_BASE_STRET", "NUMERIC(18,2)"),
                      col(I, "ICMS_BC_STRT", "NUMERIC(18,2)"),
                      col(I, "ICMS_TAXA_STRT", "NUMERIC(18,2)"),
                      col(I, "ICMS_VALOR_STRT", "NUMERIC(18,2)"),
                      col(I, "ANP_GLP_TAXA", "NUMERIC(18,4)"),
                      col(I, "ANP_GNN_TAXA", "NUMERIC(18,4)"),
                      col(I, "ANP_GNI_TAXA", "NUMERIC(18,4)"),
                      col(I, "ANP_GLP_PESO_LIQ", "NUMERIC(18,4)"),
                      none(I, "CSOSN", "VARCHAR(3)"),
                      col(I, "ICMS_EFETIVO_BC", "NUMERIC(18,2)"),
                      col(I, "ICMS_EFETIVO", "NUMERIC(18,2)"),
                      col(I, "ICMS_EFETIVO_RED_BC", "NUMERIC(18,4)"),
                      col(I, "ICMS_EFETIVO_TAXA", "NUMERIC(18,4)"),
                      none(I, "ICMS_DESONER_MOT", "VARCHAR(3)"),
                      col(I, "ICMS_DESONER", "NUMERIC(18,2)"),
                      col(I, "ICMS_MONO_RET_VALOR", "NUMERIC(18,2)"),
                      col(I, "ICMS_MONO_RET_TAXA", "NUMERIC(18,6)"),
                      col(I, "ICMS_MONO_RET_QTDE", "NUMERIC(18,6)"),
                      none(I, "ANP_CODIGO", "VARCHAR(15)"),
                      col(I, "RED_BASE_ICMS", "NUMERIC(18,6)"),
                      col(I, "NATUREZA_RECEITA", "INTEGER"),
                      none(I, "NCM", "VARCHAR(8)"),
                      none(I, "CEST", "VARCHAR(8)"),
                      col(I, "TIPO_ITEM", "INTEGER"),
                      col(I, "CST_PISCOFINS_SAIDA", "INTEGER"),
                      none(I, "CODIGO_BENEF_FISCAL", "VARCHAR(30)"),
                      none(I, "ST", "CHAR(1)"),
                      none(I, "COMBUSTIVEL", "CHAR(1)"),
                  });
    // Sixteen grupoItem entries close FRENTE_ITENS, after COMBUSTIVEL.
    add(p.tables, grupoItem(I));  // 69/

    // Both tables share the id entry, three INTEGER entries and JUSTIFICATIVA, so each gets eight
    // entries in all.
    for (const char* t : {"FRENTE_SANGRIA", "FRENTE_SUPRIMENTO"}) {
        const std::string s = t;
        // quando is "SANGRIA" only for FRENTE_SANGRIA; any other name in the loop takes the
        // SUPRIMENTO branch.
        const std::string quando = s == "FRENTE_SANGRIA" ? "SANGRIA" : "SUPRIMENTO";
        add(p.tables, {id(s), col(s, "ID_MOVIMENTO", "INTEGER"), col(s, "ID_CAIXA", "INTEGER"),
                       col(s, "ID_USUARIO", "INTEGER")});
        // The branches differ in order as well as names: FRENTE_SANGRIA lists date, time, then
        // VALOR, while FRENTE_SUPRIMENTO lists date, VALOR, then time.
        if (quando == "SANGRIA")
            add(p.tables, {col(s, "DATA_SANGRIA", "DATE"), none(s, "HORA_SANGRIA", "VARCHAR(8)"),
                           col(s, "VALOR", "DECIMAL(18,6)")});
        else
            add(p.tables, {col(s, "DATA_SUPRIMENTO", "DATE"), col(s, "VALOR", "DECIMAL(18,6)"),
                           none(s, "HORA_SUPRIMENTO", "VARCHAR(8)")});
        // Pushed after either branch, so JUSTIFICATIVA is the last entry of both tables.
        p.tables.push_back(none(s, "JUSTIFICATIVA", "VARCHAR(2000)"));
    }

    const std::string T = "FRENTE_TOTAL_TIPO_PGTO";
    add(p.tables, {
                      id(T),
                      col(T, "ID_VENDA_CABECALHO", "INTEGER", false),
                      col(T, "ID_TIPO_PAGAMENTO", "INTEGER", false),
                      none(T, "NOME_COMPUTADOR", "VARCHAR(100)"),
                      none(T, "NOME_CAIXA", "VARCHAR(30)"),
                  });
    // The sixteen payment entries follow NOME_CAIXA, giving FRENTE_TOTAL_TIPO_PGTO twenty-one
    // entries.
    add(p.tables, colunasPagamentoTefPix(T));
    // The six FRENTE tables call keyed with an empty second argument, where ENDERECO_ENTREGA and
    // the dashboard tables pass PK_ names; ECONF_TOTAL_TIPO_PGTO in the later steps uses the empty
    // form too.
    for (const char* t : {"FRENTE", "FRENTE_FORMAS_PAGAMENTO", "FRENTE_ITENS", "FRENTE_SANGRIA",
                          "FRENTE_SUPRIMENTO", "FRENTE_TOTAL_TIPO_PGTO"})
        p.keyed(t, "");

    // The server makes primary-key columns NOT NULL.
    add(p.tables, {col("NFCE_NUMERACAO", "SERIE", "SMALLINT", false),
                   col("NFCE_NUMERACAO", "AMBIENTE", "SMALLINT", false),
                   col("NFCE_NUMERACAO", "ULTIMO_NUMERO", "INTEGER")});
    // NFCE_NUMERACAO has no id entry and takes the three-field key form naming SERIE and AMBIENTE,
    // the two entries above that pass false; a key over other columns would need those entries
    // changed as well.
    p.keys.push_back({"NFCE_NUMERACAO", "", {"SERIE", "AMBIENTE"}});

    const std::string E = "ENDERECO_ENTREGA";
    add(p.tables, {
                      id(E),
                      col(E, "ID_CLIENTE", "INTEGER"),
                      none(E, "CONTATO", "VARCHAR(50)"),
                      none(E, "LOGRADOURO", "VARCHAR(60)"),
                      none(E, "NUMERO", "VARCHAR(60)"),
                      none(E, "COMPLEMENTO", "VARCHAR(50)"),
                      none(E, "BAIRRO", "VARCHAR(50)"),
                      none(E, "CIDADE", "VARCHAR(60)"),
                      none(E, "CELULAR", "VARCHAR(15)"),
                      none(E, "PONTO_REFERENCIA", "VARCHAR(100)"),
                  });
    p.keyed(E, "PK_ENDERECO_ENTREGA");
    // Both dashboard tables go in one list, each opening with its id entry; their keyed calls
    // follow.
    add(p.tables, {
                      id("DASHBOARD_INFOPAGO"),
                      none("DASHBOARD_INFOPAGO", "CLIENT_ID", "VARCHAR(200)"),
                      none("DASHBOARD_INFOPAGO", "API_KEY", "VARCHAR(2000)"),
                      none("DASHBOARD_INFOPAGO", "CHAVE_PIX", "VARCHAR(600)"),
                      id("DASHBOARD_MPAGO"),
                      none("DASHBOARD_MPAGO", "CLIENT_ID", "VARCHAR(200)"),
                      none("DASHBOARD_MPAGO", "API_KEY", "VARCHAR(2000)"),
                  });
    p.keyed("DASHBOARD_INFOPAGO", "PK_DASHBOARD_INFOPAGO");
    p.keyed("DASHBOARD_MPAGO", "PK_DASHBOARD_MPAGO");
    // As in step 9170, the shared objects come after this step's own tables, which is why
    // objetos9171 appends instead of assigning.
    objetos9171(p);

    // Appended after objetos9171's thirteen entries. PRODUTOS FAVORITOS and PARAMETROS
    // MOBILE_VENDE_SEM_ESTOQUE appear here and again, with the same arguments, in
    // expectedSteps9173a9175.
    add(p.columns, {
                       col("CONTAS_RECEBER", "UUID_FORM_PGATO", "VARCHAR(300)"),
                       col("ENTREGA", "QTDE_REGISTROS", "INTEGER"),
                       col("ENTREGA", "HR_EMISSAO", "VARCHAR(8)"),
                       col("NFCE_CONFIGURACAO", "ENTREGA_OBSERVACOES_GERAL", "VARCHAR(600)"),
                       col("ENTREGA_PARCIAIS", "TIPO_RETIRADA", "VARCHAR(50)"),
                       none("PARAMETROS", "CLIENT_ID", "VARCHAR(300)"),
                       none("PARAMETROS", "API_KEY", "VARCHAR(600)"),
                       none("PARAMETROS", "TOKEN_AUTH", "VARCHAR(1200)"),
                       col("ENTREGA", "ID_ENDERECO_ENTREGA", "INTEGER", true, "0"),
                       col("PRODUTOS", "IBSCBS_CST", "VARCHAR(3)", true, "'000'"),
                       col("PRODUTOS", "CCLASSTRIB", "VARCHAR(6)", true, "'000001'"),
                       col("PRODUTOS", "TAXA_RED_CBS", "NUMERIC(18,4)", true, "0"),
                       col("PRODUTOS", "TAXA_RED_IBS", "NUMERIC(18,4)", true, "0"),
                       col("PRODUTOS", "FAVORITOS", "CHAR(1)"),
                       col("PARAMETROS", "MOBILE_VENDE_SEM_ESTOQUE", "CHAR(1)", true, "'S'"),
                       col("TROCA", "ID_VENDA", "INTEGER"),
                       col("TROCA", "TIPO_VENDA", "VARCHAR(30)"),
                   });
    // p.indexes is set only here in this file: three single-column indexes, two on FRENTE_ITENS
    // and one on PRODUTOS.
    p.indexes = {{"FRENTE_ITENS", "FRENTE_ITENS_IDX1", {"ID"}},
                 {"FRENTE_ITENS", "FRENTE_ITENS_ID_FRENTEX1", {"ID_FRENTE"}},
                 {"PRODUTOS", "IDX_PRODUTOS_ID_PRODUTO", {"ID_PRODUTO"}}};
    return p;
}

// Builds one model for steps 9173 to 9175 together: four new tables and many entries for columns
// on tables created earlier, including FRENTE, FRENTE_ITENS and FRENTE_TOTAL_TIPO_PGTO from step
// 9172. objetos9171 is not called here.
ExpectedPart expectedSteps9173a9175() {
    ExpectedPart p;
    const std::string E = "ECONF_TOTAL_TIPO_PGTO";
    p.tables = {
        id(E),
        col(E, "ID_VENDA_CABECALHO", "INTEGER", false),
        col(E, "ID_TIPO_PAGAMENTO", "INTEGER", false),
        none(E, "DESCRICAO_PAGTO", "VARCHAR(20)"),
        col(E, "MODELO", "INTEGER"),
        none(E, "NFCE_CHAVE_ACESSO", "VARCHAR(44)"),
        none(E, "EVENTO", "VARCHAR(30)"),
        col(E, "SEQUENCIA", "INTEGER"),
        none(E, "PROTOCOLO", "VARCHAR(30)"),
        col(E, "DHREGEVENTO", "TIMESTAMP"),
    };
    // The payment block lands after DHREGEVENTO and before MEMO_RESULT: ten leading entries,
    // sixteen payment entries and four trailing ones, thirty in all.
    add(p.tables, colunasPagamentoTefPix(E));
    add(p.tables, {
                      none(E, "MEMO_RESULT", "VARCHAR(800)"),
                      col(E, "ID_USUARIO", "INTEGER"),
                      col(E, "NFCE_NUMERO", "INTEGER"),
                      col(E, "NFCE_SERIE", "INTEGER"),
                  });
    p.keyed(E, "");
    const std::string C = "CRED_PRES_IBSCBS";
    add(p.tables, {
                      id(C),
                      col(C, "CCREDPRES", "INTEGER", false),
                      none(C, "DESCRICAO", "VARCHAR(500)"),
                      col(C, "APROPRIA_VIA_NF", "INTEGER"),
                      col(C, "APROPRIA_VIA_EVT", "INTEGER"),
                      col(C, "IND_DEDUZ", "INTEGER"),
                      col(C, "IND_CBS", "INTEGER"),
                      col(C, "IND_IBS", "INTEGER"),
                      none(C, "TIPO_ALIQ_CBS", "VARCHAR(50)"),
                      none(C, "TIPO_ALIQ_IBS", "VARCHAR(50)"),
                      col(C, "P_CRED_CBS", "NUMERIC(9,4)"),
                      col(C, "P_CRED_IBS", "NUMERIC(9,4)"),
                      none(C, "CCLASS_NOTA_REF", "VARCHAR(50)"),
                      col(C, "D_INI_VIG", "DATE"),
                  });
    p.keyed(C, "PK_CRED_PRES_IBSCBS");
    add(p.tables, {
                      id("NFE_DEFENSIVOS_AGR"),
                      col("NFE_DEFENSIVOS_AGR", "ID_NFE", "INTEGER", false),
                      none("NFE_DEFENSIVOS_AGR", "CPF_RESPTEC", "VARCHAR(14)"),
                      none("NFE_DEFENSIVOS_AGR", "NRO_RECEITUARIO", "VARCHAR(50)"),
                      id("TRIBUTACAO_INTER_FCP"),
                      none("TRIBUTACAO_INTER_FCP", "UF_DESTINO", "CHAR(2)"),
                      col("TRIBUTACAO_INTER_FCP", "ALIQUOTA", "NUMERIC(2,2)"),
                  });
    p.keyed("NFE_DEFENSIVOS_AGR", "PK_NFE_DEFENSIVOS_AGR");
    p.keyed("TRIBUTACAO_INTER_FCP", "PK_TRIBUTACAO_INTER_FCP");

    // The first write to p.columns in this function, since objetos9171 is not called, so add here
    // starts from an empty list.
    add(p.columns, {
                       col("ORCAMENTO", "UUID_FORCA_VENDA", "CHAR(300)"),
                       col("FRENTE", "ENDERECO_CLIENTE", "VARCHAR(300)"),
                       col("FRENTE", "FONE_CLIENTE", "VARCHAR(11)"),
                       col("PRODUTOS", "AUDITADO_NCM", "VARCHAR(10)"),
                       col("PRODUTOS", "FAVORITOS", "CHAR(1)"),
                       col("PARAMETROS", "MOBILE_VENDE_SEM_ESTOQUE", "CHAR(1)", true, "'S'"),
                   });
    // These four calls add 5 + 16 + 5 + 16 = 42 entries: header groups for NFE and NOTA_COMPRA,
    // item groups for NFE_ITENS and NOTA_COMPRA_DETALHE.
    add(p.columns, grupoCabecalho("NFE"));
    add(p.columns, grupoItem("NFE_ITENS"));
    add(p.columns, grupoCabecalho("NOTA_COMPRA"));
    add(p.columns, grupoItem("NOTA_COMPRA_DETALHE"));
    add(p.columns, {
                       none("PARAMETROS", "VALIDAR_DESC_ITEM", "CHAR(3)"),
                       none("PARAMETROS", "VALIDAR_DESC_GERAL", "CHAR(3)"),
                       none("PARAMETROS", "PERMITE_DESC_VENDAS", "CHAR(3)"),
                       none("FRENTE", "DESTINO", "VARCHAR(30)"),
                       col("FRENTE", "NRO_DESTINO", "INTEGER"),
                       none("FRENTE", "SITUACAO", "VARCHAR(30)"),
                       none("PARAMETROS", "HABILITA_DESC_VENDA_ITEM", "CHAR(3)"),
                       none("PARAMETROS", "HABILITA_DESC_TOTAL_VENDA", "CHAR(3)"),
                   });
    // The ANP_AD_REM_RET pair on PRODUTOS matches the last two names of retencaoItem but is built
    // with numeric4 directly, leaving out the two VALOR_ retention names.
    add(p.columns, numeric4("PRODUTOS", {"ANP_AD_REM_RET_IBS", "ANP_AD_REM_RET_CBS"}));
    // FRENTE and FRENTE_ITENS come from step 9172, so their retention columns are listed in
    // p.columns: two header and four item entries.
    add(p.columns, retencaoCabecalho("FRENTE"));
    add(p.columns, retencaoItem("FRENTE_ITENS"));
    add(p.columns, {
                       col("NFCE_CONFIGURACAO", "FORCA_IBSCBS_SIMPLES_NACIONAL", "CHAR(1)"),
                       col("MDFE", "PREDOMINANTE_TIPOCARGA", "INTEGER"),
                       col("MDFE", "PREDOMINANTE_DESCR_PRODUTO", "VARCHAR(120)"),
                       col("MDFE", "PREDOMINANTE_EAN", "VARCHAR(14)"),
                       col("MDFE", "PREDOMINANTE_NCM", "VARCHAR(8)"),
                   });
    // NFCE and NFCE_ITENS get header, retention and item groups in turn, 5 + 2 + 16 + 4 = 27
    // entries; NFE's retention groups come later, after the NFCE_CONFIGURACAO entry.
    add(p.columns, grupoCabecalho("NFCE"));
    add(p.columns, retencaoCabecalho("NFCE"));
    add(p.columns, grupoItem("NFCE_ITENS"));
    add(p.columns, retencaoItem("NFCE_ITENS"));
    add(p.columns, {col("NOTA_COMPRA_DETALHE", "AUDITADO", "VARCHAR(3)")});
    add(p.columns, numeric4("PRODUTOS", {"TAXA_IS", "TAXA_IS_ADREM"}));
    p.columns.push_back(col("NFCE_CONFIGURACAO", "NAO_PERMITIR_FRETE_BC_ICMS_DEVO", "CHAR(1)"));
    add(p.columns, retencaoCabecalho("NFE"));
    add(p.columns, retencaoItem("NFE_ITENS"));
    // NFE gets two NUMERIC(18,4) credit entries and a CHAR(2) one, and NFE_ITENS four
    // NUMERIC(18,4) ones followed by CCREDPRES in the list below.
    add(p.columns, numeric4("NFE", {"VALOR_CREDPRES_CBS", "VALOR_CREDPRES_IBS"}));
    p.columns.push_back(col("NFE", "CCREDPRES_IBSCBS", "CHAR(2)"));
    add(p.columns, numeric4("NFE_ITENS", {"VALOR_CREDPRES_CBS", "VALOR_CREDPRES_IBS",
                                          "TAXA_CREDPRES_CBS", "TAXA_CREDPRES_IBS"}));
    // RETORNO_TEF on FRENTE_TOTAL_TIPO_PGTO is listed as a column addition, not in
    // colunasPagamentoTefPix; putting it there would also change ECONF_TOTAL_TIPO_PGTO and step
    // 9172's table list.
    add(p.columns, {
                       col("NFE_ITENS", "CCREDPRES", "VARCHAR(2)"),
                       none("NATUREZA_OPERACAO", "CREDIT_PRES_IBSCBS", "CHAR(3)"),
                       none("NATUREZA_OPERACAO", "CCREDPRES_IBSCBS", "CHAR(2)"),
                       col("PARAMETROS", "ENVIO_XML", "VARCHAR(6)"),
                       col("PARAMETROS", "ATIVIDADE_IBSCBS", "VARCHAR(50)"),
                       col("NFE", "UUID", "VARCHAR(300)"),
                       col("FRENTE_TOTAL_TIPO_PGTO", "RETORNO_TEF", "BLOB SUB_TYPE 1"),
                       col("EMITENTE", "REV_SITE", "VARCHAR(200)"),
                       col("EMITENTE", "INSTAGRAM", "VARCHAR(200)"),
                       col("CLIENTES_CREDITO", "ID_TROCA", "INTEGER"),
                       col("TROCA", "UUID_TERMINAL", "VARCHAR(300)"),
                   });
    return p;
}

}  // namespace quor::test
