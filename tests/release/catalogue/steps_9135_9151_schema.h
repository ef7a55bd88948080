/*
 * Lists, as plain data, what a series of migration steps should leave in a database: the columns
 * of the tables they create, the columns they put on tables they do not create, the tables with a
 * key trigger and generator, the primary keys and the indexes. tabelasCriadas and
 * colunasAdicionadas build a new vector of ExpectedColumn entries on each call through col, none
 * and id calls, with varias as shorthand for runs of columns that share a type. The other three
 * functions return references to function-local statics that are built once. No function here
 * opens a database. Each vector keeps the order of its code, and the entries for one table are not
 * always next to each other.
 */
#pragma once
// What steps 9135 to 9151 leave in the database, written by hand from their data model: the
// tables they create, the columns they add, keys, triggers, generators and indexes.
#include <string>
#include <vector>

#include "steps_9115_9134_fixture.h"

namespace quor::test::esquema9135 {

// Columns of the same type, nullable, in the order given.
inline void varias(std::vector<ExpectedColumn>& c, const std::string& tabela,
                   const std::vector<std::string>& colunas, const std::string& tipo,
                   const std::string& def = {}) {
    // Appends one entry per name in the order of colunas. An empty list adds nothing, and a
    // repeated name is appended twice. The flag is always true and def goes to col unchanged. For
    // example, varias(c, "PRVD", {"ID_TROCA", "ID_CLIENTE_CREDITO"}, "INTEGER") adds exactly two
    // INTEGER entries, each with the defaulted def.
    for (const auto& coluna : colunas) c.push_back(col(tabela, coluna, tipo, true, def));
}

// Builds a new vector on every call, so a caller may sort or trim its copy without changing later
// results. Entries follow the order of the code below rather than one block per table. PRVD's last
// two columns come after all of PRVD_ITENS, and the two MDFE freight tables are interleaved. A
// check that expected one block per table would therefore see PRVD split in two.
inline std::vector<ExpectedColumn> tabelasCriadas() {
    // Spells out MDE_CERTIFICADOS, AUDITAGEM and AUDITAGEM_ITENS in full. Among them, only
    // ID_AUDITAGEM passes false as the flag that varias always sets to true.
    std::vector<ExpectedColumn> c = {
        id("MDE_CERTIFICADOS"),
        none("MDE_CERTIFICADOS", "CNPJ", "VARCHAR(20)"),
        none("MDE_CERTIFICADOS", "NOME", "VARCHAR(100)"),
        none("MDE_CERTIFICADOS", "ARQUIVO_PFX", "VARCHAR(600)"),
        none("MDE_CERTIFICADOS", "NUMERO_SERIE", "VARCHAR(100)"),
        none("MDE_CERTIFICADOS", "SENHA", "VARCHAR(100)"),
        none("MDE_CERTIFICADOS", "WINDOWS_OPENSSL", "VARCHAR(20)"),
        col("MDE_CERTIFICADOS", "VALIDADE", "DATE"),
        none("MDE_CERTIFICADOS", "SERIAL_MB", "VARCHAR(300)"),
        col("MDE_CERTIFICADOS", "UF", "VARCHAR(2)"),

        id("AUDITAGEM"),
        col("AUDITAGEM", "ID_USUARIO", "INTEGER"),
        col("AUDITAGEM", "ID_PREPOSTO", "INTEGER"),
        none("AUDITAGEM", "TIPO_PREPOSTO", "VARCHAR(30)"),
        col("AUDITAGEM", "DH_OCORRENCIA", "TIMESTAMP"),
        none("AUDITAGEM", "MODULO", "VARCHAR(50)"),
        none("AUDITAGEM", "OCORRENCIA", "VARCHAR(50)"),
        none("AUDITAGEM", "NOME_COMPUTADOR", "VARCHAR(100)"),
        none("AUDITAGEM", "HISTORICO", "VARCHAR(700)"),
        none("AUDITAGEM", "HASH_ID", "VARCHAR(600)"),

        id("AUDITAGEM_ITENS"),
        col("AUDITAGEM_ITENS", "ID_AUDITAGEM", "INTEGER", false),
        none("AUDITAGEM_ITENS", "TIPO", "VARCHAR(30)"),
        none("AUDITAGEM_ITENS", "HISTORICO", "VARCHAR(700)"),
    };

    // From here on, c grows through push_back and varias, so PRVD's columns land in the order of
    // these calls.
    c.push_back(id("PRVD"));
    // Five INTEGER ids in one call, none of them with the false flag. ID_MOVIMENTO and CFOP below
    // need false, which varias cannot pass, so each of those two is pushed on its own.
    varias(c, "PRVD", {"ID_CLIENTE", "ID_ORCAMENTO", "ID_USUARIO", "ID_CAIXA", "ID_VENDEDOR"},
           "INTEGER");
    c.push_back(col("PRVD", "ID_MOVIMENTO", "INTEGER", false));
    c.push_back(col("PRVD", "CFOP", "INTEGER", false));
    c.push_back(col("PRVD", "DATA_VENDA", "DATE"));
    c.push_back(none("PRVD", "HORA_VENDA", "VARCHAR(8)"));
    // Adds nineteen DECIMAL(18,6) names, each with default "0". VALOR_TROCA, VALOR_CREDITO and
    // TOTAL_CUSTOS further down use NUMERIC(18,2) with no default, so they need a separate call.
    varias(c, "PRVD",
           {"VALOR_VENDA", "TAXA_DESCONTO", "DESCONTO", "TAXA_ACRESCIMO", "ACRESCIMO",
            "VALOR_FINAL", "VALOR_RECEBIDO", "TROCO", "VALOR_CANCELADO", "TOTAL_PRODUTOS",
            "TOTAL_DOCUMENTO", "BASE_ICMS", "ICMS", "ICMS_OUTRAS", "ISSQN", "PIS", "COFINS",
            "ACRESCIMO_ITENS", "DESCONTO_ITENS"},
           "DECIMAL(18,6)", "0");
    // Passes thirteen (name, type) pairs to none, one entry per pair, in the order listed. The
    // temporary vector of pairs lives until the loop ends, and the structured binding refers into
    // each pair instead of copying it.
    for (const auto& [coluna, tipo] :
         std::vector<std::pair<std::string, std::string>>{{"STATUS_VENDA", "CHAR(1)"},
                                                          {"NOME_CLIENTE", "VARCHAR(100)"},
                                                          {"CPF_CNPJ_CLIENTE", "VARCHAR(14)"},
                                                          {"CUPOM_CANCELADO", "CHAR(1)"},
                                                          {"IND_DESCONTO_GERAL", "CHAR(1)"},
                                                          {"IND_ACRESCIMO_GERAL", "CHAR(1)"},
                                                          {"NOME_COMPUTADOR", "VARCHAR(100)"},
                                                          {"NOME_CAIXA", "VARCHAR(30)"},
                                                          {"SITUACAO", "VARCHAR(30)"},
                                                          {"LEMBRETE", "VARCHAR(800)"},
                                                          {"ENDERECO_CLIENTE", "VARCHAR(300)"},
                                                          {"FONE_CLIENTE", "VARCHAR(11)"},
                                                          {"NFE", "CHAR(1)"}})
        c.push_back(none("PRVD", coluna, tipo));
    // DATA_CANCELAMENTO and NRO_DESTINO go through col while DESTINO and HASH_ID go through none,
    // so these four stay outside the loop above, which only calls none.
    c.push_back(col("PRVD", "DATA_CANCELAMENTO", "DATE"));
    c.push_back(none("PRVD", "DESTINO", "VARCHAR(30)"));
    c.push_back(col("PRVD", "NRO_DESTINO", "INTEGER"));
    c.push_back(none("PRVD", "HASH_ID", "VARCHAR(600)"));
    varias(c, "PRVD", {"ID_TROCA", "ID_CLIENTE_CREDITO"}, "INTEGER");
    // The only NUMERIC(18,2) columns on PRVD, and they get no default, unlike the DECIMAL(18,6)
    // totals above.
    varias(c, "PRVD", {"VALOR_TROCA", "VALOR_CREDITO", "TOTAL_CUSTOS"}, "NUMERIC(18,2)");
    c.push_back(none("PRVD", "MODO", "VARCHAR(20)"));
    c.push_back(none("PRVD", "INDICADOR", "VARCHAR(20)"));

    // PRVD_ITENS starts here, before the end of PRVD: PRVD's IMPORTACAO_ID and IMPORTACAO_ORIGEM
    // are appended only after this table's last column.
    c.push_back(id("PRVD_ITENS"));
    // The three INTEGER ids take the false flag, which varias never passes, so a plain loop over a
    // brace list is used instead.
    for (const char* coluna : {"ID_PRODUTO", "ID_PRVD", "CFOP"})
        c.push_back(col("PRVD_ITENS", coluna, "INTEGER", false));
    c.push_back(none("PRVD_ITENS", "GTIN", "VARCHAR(14)"));
    c.push_back(col("PRVD_ITENS", "ITEM", "INTEGER"));
    varias(c, "PRVD_ITENS", {"QUANTIDADE", "VALOR_UNITARIO"}, "DECIMAL(18,6)", "0");
    // VALOR_CUSTO is NUMERIC(18,6) while its neighbours are DECIMAL(18,6), so it cannot join
    // either varias run around it.
    c.push_back(col("PRVD_ITENS", "VALOR_CUSTO", "NUMERIC(18,6)", true, "0"));
    // Adds seventeen DECIMAL(18,6) names with default "0", from VALOR_TOTAL through
    // DESCONTO_RATEIO, in this order.
    varias(c, "PRVD_ITENS",
           {"VALOR_TOTAL", "TOTAL_ITEM", "BASE_ICMS", "TAXA_ICMS", "ICMS", "TAXA_DESCONTO",
            "DESCONTO", "TAXA_ACRESCIMO", "ACRESCIMO", "TAXA_ISSQN", "ISSQN", "TAXA_PIS", "PIS",
            "TAXA_COFINS", "COFINS", "ACRESCIMO_RATEIO", "DESCONTO_RATEIO"},
           "DECIMAL(18,6)", "0");
    c.push_back(none("PRVD_ITENS", "CST", "CHAR(3)"));
    c.push_back(none("PRVD_ITENS", "CANCELADO", "CHAR(1)"));
    c.push_back(none("PRVD_ITENS", "MOVIMENTA_ESTOQUE", "CHAR(1)"));
    c.push_back(none("PRVD_ITENS", "ICMS_ST", "VARCHAR(4)"));
    c.push_back(col("PRVD_ITENS", "ID_GRADE_ITENS", "INTEGER"));
    // Added by 9148 to the table 9135 created.
    c.push_back(col("PRVD_ITENS", "INDICADOR_COMPOSICAO_UNICO_ITEM", "VARCHAR(1)"));
    // colunasAdicionadas expects the same pair, INDICADOR_COMPOSICAO_UNICO_ITEM and
    // ID_PRODUTO_COMPOSICAO, on DAV_ITENS with the same types. Changing a type here does not
    // change that entry.
    c.push_back(col("PRVD_ITENS", "ID_PRODUTO_COMPOSICAO", "INTEGER"));
    // Added by 9135 itself after creating PRVD.
    c.push_back(col("PRVD", "IMPORTACAO_ID", "INTEGER"));
    // colunasAdicionadas also expects IMPORTACAO_ID and IMPORTACAO_ORIGEM, with these same types,
    // on DAV and on NFCE.
    c.push_back(col("PRVD", "IMPORTACAO_ORIGEM", "VARCHAR(30)"));

    // ID_VENDA_CABECALHO and ID_TIPO_PAGAMENTO carry the false flag. ID_VENDA_CABECALHO is also
    // the column of the I_PRVD_TOTAL_TIPO_PGTO_ entry in indices().
    c.push_back(id("PRVD_TOTAL_TIPO_PGTO"));
    c.push_back(col("PRVD_TOTAL_TIPO_PGTO", "ID_VENDA_CABECALHO", "INTEGER", false));
    c.push_back(col("PRVD_TOTAL_TIPO_PGTO", "ID_TIPO_PAGAMENTO", "INTEGER", false));
    c.push_back(none("PRVD_TOTAL_TIPO_PGTO", "NOME_COMPUTADOR", "VARCHAR(100)"));
    c.push_back(none("PRVD_TOTAL_TIPO_PGTO", "NOME_CAIXA", "VARCHAR(30)"));
    // VALOR is DECIMAL(18,6) with no default, unlike PRVD's DECIMAL(18,6) totals, which default to
    // "0".
    c.push_back(col("PRVD_TOTAL_TIPO_PGTO", "VALOR", "DECIMAL(18,6)"));
    c.push_back(none("PRVD_TOTAL_TIPO_PGTO", "NSU", "VARCHAR(30)"));
    c.push_back(none("PRVD_TOTAL_TIPO_PGTO", "ESTORNO", "CHAR(1)"));
    c.push_back(none("PRVD_TOTAL_TIPO_PGTO", "REDE", "VARCHAR(10)"));
    c.push_back(none("PRVD_TOTAL_TIPO_PGTO", "CARTAO_DC", "CHAR(1)"));
    c.push_back(none("PRVD_TOTAL_TIPO_PGTO", "MODO", "VARCHAR(20)"));

    // Each pass pushes a table's id entry and its ID_MDFE column. The vector therefore starts with
    // the parcel table's two entries, then the component table's two entries, and each table's
    // other columns come after that.
    for (const char* t : {"MDFE_PARCELAMENTO_FRETE", "MDFE_COMPONENTE_FRETE"}) {
        c.push_back(id(t));
        c.push_back(col(t, "ID_MDFE", "INTEGER"));
    }
    // PARCELA, VENCIMENTO and VALOR belong to the parcel table even though the component table's
    // opening entries sit between them and its ID_MDFE. Each table's VALOR defaults to "0".
    c.push_back(col("MDFE_PARCELAMENTO_FRETE", "PARCELA", "INTEGER"));
    c.push_back(col("MDFE_PARCELAMENTO_FRETE", "VENCIMENTO", "DATE"));
    c.push_back(col("MDFE_PARCELAMENTO_FRETE", "VALOR", "DECIMAL(18,6)", true, "0"));
    c.push_back(col("MDFE_COMPONENTE_FRETE", "TIPO", "INTEGER"));
    c.push_back(none("MDFE_COMPONENTE_FRETE", "DESCRICAO", "VARCHAR(60)"));
    c.push_back(col("MDFE_COMPONENTE_FRETE", "VALOR", "DECIMAL(18,6)", true, "0"));

    // Appends four small tables in one call. std::initializer_list elements are const, so each
    // ExpectedColumn is copied into c. NFCE_AUX's DT_SERIE_AMB is the column named by
    // UNICADT_SERIE_AMB, the only UNIQUE index in indices().
    c.insert(c.end(), {
                          id("PRODUTOS_SUBGRUPO"),
                          col("PRODUTOS_SUBGRUPO", "ID_GRUPO", "INTEGER"),
                          none("PRODUTOS_SUBGRUPO", "SUBGRUPO", "VARCHAR(20)"),
                          col("PRODUTOS_SUBGRUPO", "DESCONTO", "NUMERIC(18,2)", true, "0"),
                          id("NFCE_AUX"),
                          col("NFCE_AUX", "ID_USER", "INTEGER"),
                          col("NFCE_AUX", "DT_SERIE_AMB", "VARCHAR(30)"),
                          id("USUARIO_LOG"),
                          col("USUARIO_LOG", "ID_USUARIO", "INTEGER"),
                          none("USUARIO_LOG", "MODULO", "VARCHAR(15)"),
                          col("USUARIO_LOG", "HORA_LOG", "TIME"),
                          col("USUARIO_LOG", "DATA_LOG", "DATE"),
                          col("USUARIO_LOG", "NOME_COMPUTADOR", "VARCHAR(100)"),
                          id("PRODUTOS_BARRAS"),
                          col("PRODUTOS_BARRAS", "ID_PRODUTO", "INTEGER"),
                          none("PRODUTOS_BARRAS", "BARRAS_VINC", "VARCHAR(30)"),
                      });

    // Steps 9141 to 9150.
    c.push_back(id("CONDICIONAL"));
    // CONDICIONAL reuses PRVD column names but changes some types and defaults. DESCONTO_ITENS and
    // VALOR_FINAL are NUMERIC(18,2) here but DECIMAL(18,6) on PRVD. TOTAL_CUSTOS keeps
    // NUMERIC(18,2) but gains default "0". Lines copied between the two tables need each type
    // checked.
    varias(c, "CONDICIONAL", {"ID_CLIENTE", "ID_USUARIO", "ID_VENDEDOR"}, "INTEGER");
    c.push_back(col("CONDICIONAL", "DATA_VENDA", "DATE"));
    c.push_back(none("CONDICIONAL", "HORA_VENDA", "VARCHAR(8)"));
    c.push_back(col("CONDICIONAL", "DESCONTO_ITENS", "NUMERIC(18,2)", true, "0"));
    c.push_back(col("CONDICIONAL", "TOTAL_PRODUTOS", "DECIMAL(18,6)", true, "0"));
    c.push_back(col("CONDICIONAL", "TOTAL_CUSTOS", "NUMERIC(18,2)", true, "0"));
    c.push_back(col("CONDICIONAL", "VALOR_FINAL", "NUMERIC(18,2)", true, "0"));
    c.push_back(none("CONDICIONAL", "STATUS_VENDA", "CHAR(1)"));
    c.push_back(none("CONDICIONAL", "CANCELADO", "CHAR(1)"));
    c.push_back(none("CONDICIONAL", "NOME_COMPUTADOR", "VARCHAR(100)"));
    c.push_back(none("CONDICIONAL", "SITUACAO", "VARCHAR(30)"));
    c.push_back(none("CONDICIONAL", "LEMBRETE", "VARCHAR(800)"));
    c.push_back(col("CONDICIONAL", "DATA_CANCELAMENTO", "DATE"));
    c.push_back(none("CONDICIONAL", "DESTINO", "VARCHAR(30)"));
    c.push_back(col("CONDICIONAL", "NRO_DESTINO", "INTEGER"));

    // ID_PRODUTO and ID_CONDICIONAL carry the false flag, the same pattern as ID_PRODUTO and
    // ID_PRVD on PRVD_ITENS.
    c.push_back(id("CONDICIONAL_ITENS"));
    c.push_back(col("CONDICIONAL_ITENS", "ID_PRODUTO", "INTEGER", false));
    c.push_back(col("CONDICIONAL_ITENS", "ID_CONDICIONAL", "INTEGER", false));
    c.push_back(none("CONDICIONAL_ITENS", "GTIN", "VARCHAR(14)"));
    c.push_back(col("CONDICIONAL_ITENS", "ITEM", "INTEGER"));
    varias(c, "CONDICIONAL_ITENS", {"QUANTIDADE", "VALOR_UNITARIO"}, "DECIMAL(18,6)", "0");
    // TAXA_DESCONTO is NUMERIC(18,2) here against DECIMAL(18,6) on PRVD_ITENS. That is why it, and
    // the NUMERIC(18,6) run after it, are not grouped with QUANTIDADE and VALOR_UNITARIO.
    c.push_back(col("CONDICIONAL_ITENS", "TAXA_DESCONTO", "NUMERIC(18,2)", true, "0"));
    varias(c, "CONDICIONAL_ITENS", {"DESCONTO", "VALOR_CUSTO", "VALOR_PRODUTOS"}, "NUMERIC(18,6)",
           "0");
    c.push_back(col("CONDICIONAL_ITENS", "TOTAL_ITEM", "DECIMAL(18,6)", true, "0"));
    c.push_back(none("CONDICIONAL_ITENS", "CANCELADO", "CHAR(1)"));
    c.push_back(col("CONDICIONAL_ITENS", "ID_GRADE_ITENS", "INTEGER"));
    // The default keeps its SQL quotes: 'S' is one character and fits CHAR(1). A sixth argument
    // "NONE" follows, as it does with each quoted default in this file.
    c.push_back(col("CONDICIONAL_ITENS", "AVALIABLE", "CHAR(1)", true, "'S'", "NONE"));

    c.push_back(id("WHATSAPP"));
    c.push_back(col("WHATSAPP", "ID_USUARIO", "INTEGER"));
    c.push_back(none("WHATSAPP", "USUARIO", "VARCHAR(50)"));
    c.push_back(col("WHATSAPP", "DH_OCORRENCIA", "TIMESTAMP"));
    // Passes seven (name, type) pairs to none, from TIPO to STATUS, appended after DH_OCORRENCIA.
    for (const auto& [coluna, tipo] :
         std::vector<std::pair<std::string, std::string>>{{"TIPO", "VARCHAR(10)"},
                                                          {"NOME_COMPUTADOR", "VARCHAR(100)"},
                                                          {"MENSAGEM", "VARCHAR(700)"},
                                                          {"PATH_NOME_FILE", "VARCHAR(300)"},
                                                          {"FONE_CONTATO", "VARCHAR(20)"},
                                                          {"NOME_CONTATO", "VARCHAR(120)"},
                                                          {"STATUS", "VARCHAR(20)"}})
        c.push_back(none("WHATSAPP", coluna, tipo));

    // SINGLE_PROMO's two columns both carry the false flag. CAIXA_FECH_USUARIO.VALOR is the only
    // DECIMAL(18,2) column these tables use; the others take DECIMAL(18,6).
    c.insert(c.end(), {
                          id("CONTROLE_VALIDADE"),
                          col("CONTROLE_VALIDADE", "ID_USUARIO", "INTEGER"),
                          col("CONTROLE_VALIDADE", "ID_PRODUTO", "INTEGER"),
                          col("CONTROLE_VALIDADE", "QUANTIDADE", "DECIMAL(18,6)", true, "0"),
                          col("CONTROLE_VALIDADE", "DATA_VALIDADE", "DATE"),
                          id("SINGLE_PROMO"),
                          col("SINGLE_PROMO", "ID_PRODUTO", "INTEGER", false),
                          col("SINGLE_PROMO", "CANAL", "INTEGER", false),
                          id("NFE_CPFCNPJ_AUT"),
                          none("NFE_CPFCNPJ_AUT", "CPF_CNPJ", "VARCHAR(14)"),
                          id("WHATSAPP_RESTR"),
                          none("WHATSAPP_RESTR", "NOME_COMPUTADOR", "VARCHAR(100)"),
                          id("CLIENTES_GRUPO"),
                          none("CLIENTES_GRUPO", "GRUPO", "VARCHAR(50)"),
                          id("CAIXA_FECH_USUARIO"),
                          col("CAIXA_FECH_USUARIO", "ID_USUARIO", "INTEGER"),
                          col("CAIXA_FECH_USUARIO", "ID_CAIXA", "INTEGER"),
                          col("CAIXA_FECH_USUARIO", "HORA_FECHAMENTO", "VARCHAR(5)"),
                          col("CAIXA_FECH_USUARIO", "DATA_FECHAMENTO", "DATE"),
                          none("CAIXA_FECH_USUARIO", "DESCRICAO", "VARCHAR(20)"),
                          col("CAIXA_FECH_USUARIO", "VALOR", "DECIMAL(18,2)"),
                      });

    // Step 9151.
    c.push_back(id("NFSE_CONFIGURACAO"));
    // NFSE_CONFIGURACAO has an entry in chavesPrimarias but none in tabelasComChave. It is the
    // only table built here that is missing from that list.
    varias(c, "NFSE_CONFIGURACAO", {"ISS_NFSE_INICIAL", "ISS_RPS_INICIAL"}, "INTEGER");
    c.push_back(none("NFSE_CONFIGURACAO", "ISS_NUMERO_SERIE", "VARCHAR(50)"));
    c.push_back(none("NFSE_CONFIGURACAO", "MENSAGEM_PADRAO", "VARCHAR(800)"));
    // ISS_TAXA_ISS gets no default while the five taxes after it default to "0", so it is pushed
    // on its own.
    c.push_back(col("NFSE_CONFIGURACAO", "ISS_TAXA_ISS", "NUMERIC(18,2)"));
    varias(c, "NFSE_CONFIGURACAO",
           {"ISS_TAXA_PIS", "ISS_TAXA_COFINS", "ISS_TAXA_INSS", "ISS_TAXA_IR", "ISS_TAXA_CSLL"},
           "NUMERIC(18,2)", "0");
    c.push_back(col("NFSE_CONFIGURACAO", "REGIME_ESPECIAL_TRIBUTACAO", "INTEGER"));
    c.push_back(none("NFSE_CONFIGURACAO", "INCENTIVADOR_CULTURAL", "CHAR(3)"));

    c.push_back(id("NFSE_TABELA_CODIGOS"));
    c.push_back(none("NFSE_TABELA_CODIGOS", "CODIGO_SERVICO", "VARCHAR(10)"));
    c.push_back(none("NFSE_TABELA_CODIGOS", "DESCRICAO_SERVICO", "VARCHAR(800)"));

    // NFSE: ID_MOVIMENTO alone carries the false flag. The ids before it use varias, so they get
    // true.
    c.push_back(id("NFSE"));
    varias(c, "NFSE", {"ID_CLIENTE", "ID_USUARIO"}, "INTEGER");
    c.push_back(col("NFSE", "ID_MOVIMENTO", "INTEGER", false));
    c.push_back(none("NFSE", "ISS_ID_NATUREZA_OPERACAO", "VARCHAR(10)"));
    c.push_back(none("NFSE", "ISS_NATUREZA_OPERACAO", "VARCHAR(200)"));
    varias(c, "NFSE", {"ISS_RPS", "ISS_NUMERO"}, "INTEGER");
    c.push_back(none("NFSE", "ISS_SERIE", "VARCHAR(20)"));
    c.push_back(none("NFSE", "ISS_CODIGO_VERIFICACAO", "VARCHAR(50)"));
    varias(c, "NFSE", {"ISS_DATA_EMISSAO", "ISS_DATA_SAIDA"}, "DATE");
    c.push_back(none("NFSE", "ISS_CHAVE_ACESSO", "VARCHAR(44)"));
    c.push_back(none("NFSE", "ISS_PROTOCOLO", "VARCHAR(100)"));
    c.push_back(col("NFSE", "ISS_AMBIENTE", "INTEGER"));
    c.push_back(none("NFSE", "ISS_ENVIO", "VARCHAR(20)"));
    c.push_back(none("NFSE", "ISS_DH_AUTORIZACAO", "VARCHAR(30)"));
    c.push_back(none("NFSE", "ISS_STATUS", "VARCHAR(30)"));
    c.push_back(none("NFSE", "HORA_VENDA", "VARCHAR(8)"));
    c.push_back(col("NFSE", "DESCONTO", "DECIMAL(18,6)"));
    c.push_back(none("NFSE", "STATUS_VENDA", "CHAR(1)"));
    varias(c, "NFSE", {"VALOR_FINAL", "TOTAL_PRODUTOS"}, "DECIMAL(18,6)");
    c.push_back(none("NFSE", "CUPOM_CANCELADO", "CHAR(1)"));
    c.push_back(none("NFSE", "OBS", "VARCHAR(800)"));
    c.push_back(col("NFSE", "DATA_CANCELAMENTO", "DATE"));
    c.push_back(none("NFSE", "TIPO_OPERACAO", "VARCHAR(20)"));
    c.push_back(col("NFSE", "VALOR_ISS", "NUMERIC(18,2)"));
    // VALOR_PIS is DECIMAL(18,6) with default "0", but VALOR_COFINS and VALOR_IR are NUMERIC(18,6)
    // with none. Each distinct type or default needs its own call.
    c.push_back(col("NFSE", "VALOR_PIS", "DECIMAL(18,6)", true, "0"));
    c.push_back(col("NFSE", "VALOR_COFINS", "NUMERIC(18,6)"));
    // 'Nao' is three characters with its quotes removed, which fits CHAR(3), and it is followed by
    // "NONE" like the other quoted defaults.
    c.push_back(col("NFSE", "ISS_RETIDO", "CHAR(3)", true, "'Nao'", "NONE"));
    varias(c, "NFSE", {"VALOR_INSS", "VALOR_CSLL"}, "DECIMAL(18,6)", "0");
    c.push_back(col("NFSE", "VALOR_IR", "NUMERIC(18,6)"));
    varias(c, "NFSE", {"BASE_ISS", "VALOR_DEDUCOES_BC", "VALOR_ISS_RETIDO"}, "NUMERIC(18,2)");
    c.push_back(col("NFSE", "OUTRAS_RETENCOES", "NUMERIC(18,6)"));
    // The default 'Tomador' is seven characters, inside VARCHAR(20).
    c.push_back(col("NFSE", "RESPONSAVEL_RETENCAO", "VARCHAR(20)", true, "'Tomador'", "NONE"));
    c.push_back(none("NFSE", "CODIGO_TRIBUTACAO_MUNICIPIO", "VARCHAR(15)"));
    c.push_back(col("NFSE", "ITEM_LISTA_SERVICO", "INTEGER"));
    // Adds six NUMERIC(18,2) tax rates. No def is passed, so varias forwards its own
    // default-constructed def to col.
    varias(c, "NFSE", {"TAXA_ISS", "TAXA_PIS", "TAXA_COFINS", "TAXA_INSS", "TAXA_CSLL", "TAXA_IR"},
           "NUMERIC(18,2)");
    c.push_back(col("NFSE", "EXIGIBILIDADE_ISS", "INTEGER"));
    c.push_back(none("NFSE", "INCENTIVADOR_CULTURAL", "CHAR(3)"));
    c.push_back(col("NFSE", "REGIME_ESPECIAL_TRIBUTACAO", "INTEGER"));
    c.push_back(col("NFSE", "CNAE", "VARCHAR(20)"));
    c.push_back(col("NFSE", "ENVIO_EMAIL", "VARCHAR(3)"));

    // NFSE_ITENS: ID_PRODUTO and ID_NFSE carry the false flag, the same pattern as the other item
    // tables.
    c.push_back(id("NFSE_ITENS"));
    c.push_back(col("NFSE_ITENS", "ID_PRODUTO", "INTEGER", false));
    c.push_back(col("NFSE_ITENS", "ID_NFSE", "INTEGER", false));
    c.push_back(col("NFSE_ITENS", "ITEM", "INTEGER"));
    varias(c, "NFSE_ITENS", {"QUANTIDADE", "VALOR_UNITARIO"}, "DECIMAL(18,6)", "0");
    c.push_back(col("NFSE_ITENS", "VALOR_CUSTO", "NUMERIC(18,6)", true, "0"));
    varias(c, "NFSE_ITENS", {"VALOR_TOTAL", "TOTAL_ITEM", "VALOR_PIS", "VALOR_INSS"},
           "DECIMAL(18,6)", "0");
    // VALOR_IR has no default, and this single entry splits what would otherwise be one run of
    // DECIMAL(18,6) columns with default "0".
    c.push_back(col("NFSE_ITENS", "VALOR_IR", "DECIMAL(18,6)"));
    varias(c, "NFSE_ITENS",
           {"VALOR_CSLL", "TAXA_DESCONTO", "DESCONTO", "TAXA_ACRESCIMO", "ACRESCIMO", "TAXA_ISSQN"},
           "DECIMAL(18,6)", "0");
    c.push_back(none("NFSE_ITENS", "CANCELADO", "CHAR(1)"));
    varias(c, "NFSE_ITENS", {"ACRESCIMO_RATEIO", "DESCONTO_RATEIO"}, "DECIMAL(18,6)", "0");
    varias(c, "NFSE_ITENS", {"VALOR_ISS", "BASE_ISS"}, "NUMERIC(18,2)", "0");
    c.push_back(none("NFSE_ITENS", "COD_LCSERV", "VARCHAR(15)"));
    // ITEM_LISTA_SERVICO is CHAR(15) here, but INTEGER on NFSE and INTEGER on PRODUTOS in
    // colunasAdicionadas.
    c.push_back(none("NFSE_ITENS", "ITEM_LISTA_SERVICO", "CHAR(15)"));
    varias(c, "NFSE_ITENS", {"OUTRAS_RETENCOES", "VALOR_ISS_RETIDO"}, "NUMERIC(18,2)", "0");
    c.push_back(none("NFSE_ITENS", "DISCRIMINACAO_SERVICO", "VARCHAR(2000)"));

    // NFSE_CNAE is the last table, so its two columns close the vector.
    c.push_back(id("NFSE_CNAE"));
    c.push_back(none("NFSE_CNAE", "CNAE", "VARCHAR(20)"));
    c.push_back(none("NFSE_CNAE", "DESCRICAO_ATIVIDADE", "VARCHAR(400)"));
    // c is returned by value, so each caller gets its own vector.
    return c;
}

// Columns the steps add to (or re-type on) tables they do not create.
inline std::vector<ExpectedColumn> colunasAdicionadas() {
    // Builds everything from one brace list in the order written. PARAMETROS, ORDEM_SERVICO,
    // PRODUTOS, ORCAMENTO_ITENS, NFCE_CONFIGURACAO, RECIBO_RECEBER and CLIENTES each appear in
    // more than one place, so a lookup must go by table and column name, not position.
    // CHEQUE_SITUACAO's default keeps its quotes and is followed by "NONE", while HORA_EMISSAO's
    // CURRENT_TIME is written bare.
    std::vector<ExpectedColumn> c = {
        col("PARAMETROS", "MULTA_TAXA", "NUMERIC(18,2)"),
        col("PARAMETROS", "GTIN", "VARCHAR(1)"),
        col("PARAMETROS", "DIR_DESTINO_SEC_BACKUP", "VARCHAR(800)"),
        col("USUARIO_PERMISSOES", "SILENT", "CHAR(1)"),
        col("EMITENTE", "STATUS_ACESS", "VARCHAR(600)"),
        col("RECIBO_RECEBER_ITENS", "VALOR_MULTA", "NUMERIC(18,2)"),
        col("RECIBO_RECEBER_ITENS", "VALOR_TITULO", "NUMERIC(18,2)"),
        col("RECIBO_RECEBER_ITENS", "VALOR_TITULO_PARC", "NUMERIC(18,2)"),
        col("RECIBO_RECEBER", "TIPO_BAIXA", "VARCHAR(30)"),
        col("RECIBO_RECEBER", "VLR_DESCONTO", "NUMERIC(18,2)"),
        col("RECIBO_TOTAL_TIPO_PGTO", "TROCO", "NUMERIC(18,2)"),
        none("NFCE_CONFIGURACAO", "DEDUZIR_ICMS_DESONERADO", "CHAR(1)"),
        col("CONTAS_RECEBER", "HORA_EMISSAO", "TIME", true, "CURRENT_TIME"),
        col("CONTAS_RECEBER", "CHEQUE_SITUACAO", "VARCHAR(30)", true, "'CARTEIRA'", "NONE"),
        col("CONTAS_RECEBER", "CHEQUE_PORTADOR", "VARCHAR(300)"),
        col("DAV", "MODO", "VARCHAR(20)"),
        col("DAV", "INDICADOR", "VARCHAR(20)"),
        col("DAV", "IMPORTACAO_ID", "INTEGER"),
        col("DAV", "IMPORTACAO_ORIGEM", "VARCHAR(30)"),
        col("MDE", "DATA_HORA_AUTORIZACAO", "TIMESTAMP"),
        none("MDE", "CNPJ_CERTIFICADO", "VARCHAR(20)"),
        none("MDE", "UF_CERTIFICADO", "VARCHAR(2)"),
        none("MDE", "ULTIMA_MANIFESTACAO", "VARCHAR(30)"),
        none("MDE_LOG", "CSTAT", "VARCHAR(10)"),
        col("NFCE", "IMPORTACAO_ID", "INTEGER"),
        col("NFCE", "IMPORTACAO_ORIGEM", "VARCHAR(30)"),
        col("NFCE", "NFCE_FURO", "VARCHAR(1)"),
        col("ORDEM_SERVICO", "ID_VENDEDOR", "INTEGER"),
        col("VEICULO", "TIPO_TRANSPORTE", "INTEGER"),
        none("MDFE", "CONTRATANTE_NOME", "VARCHAR(60)"),
        none("MDFE", "CONTRATANTE_CPFCNPJ", "VARCHAR(14)"),
        none("MDFE", "CONTRATANTE_TIPO_DOC", "VARCHAR(20)"),
        none("MDFE", "RESP_PAGAMENTO_NOME", "VARCHAR(60)"),
        none("MDFE", "RESP_PAGAMENTO_CPFCNPJ", "VARCHAR(14)"),
        none("MDFE", "RESP_PAGAMENTO_TIPO_DOC", "VARCHAR(20)"),
        col("MDFE", "RESP_PAGAMENTO_VALOR_CONTRATO", "DECIMAL(18,6)", true, "0"),
        col("MDFE", "RESP_PAGAMENTO_FRM_PAGTO", "INTEGER"),
        none("MDFE", "RESP_PAGAMENTO_CNPJ_IPEF", "VARCHAR(14)"),
        none("MDFE", "RESP_PAGAMENTO_COD_BANCO", "VARCHAR(5)"),
        none("MDFE", "RESP_PAGAMENTO_COD_AGENCIA", "VARCHAR(10)"),
        none("MDFE", "TIPO_TRANSPORTE", "VARCHAR(15)"),
        col("ORCAMENTO_ITENS", "TAXA_DESCONTO", "NUMERIC(18,2)"),
        col("PRODUTOS", "SUBGRUPO", "INTEGER"),
        // Steps 9141 to 9150.
        col("NFE", "INDICADOR_INTERMEDIADOR", "INTEGER"),
        col("NFE", "FRETE_PSBRUTO", "NUMERIC(12,3)"),
        col("NFE", "FRETE_PSLIQUIDO", "NUMERIC(12,3)"),
        col("ORCAMENTO", "MUNICIPIO", "VARCHAR(60)"),
        col("ORCAMENTO", "UF", "VARCHAR(2)"),
        col("ORCAMENTO", "VALOR_FINAL_APRAZO", "NUMERIC(18,6)", true, "0"),
        col("ORCAMENTO", "OBS", "VARCHAR(2000)"),
        col("ORDEM_SERVICO", "OBS", "VARCHAR(2000)"),
        col("PARAMETROS", "MOBILE_ALTERAR_PRECO", "CHAR(1)"),
        col("PARAMETROS", "MOBILE_ALTERAR_ESTOQUE", "CHAR(1)"),
        col("PARAMETROS", "MOBILE_INSERCAO_VENDA", "VARCHAR(15)"),
        col("PARAMETROS", "UTILIZA_ORCAMENTO_APRAZO", "VARCHAR(3)"),
        col("PARAMETROS", "IBPT_VERSAO_VIGENCIA", "VARCHAR(200)"),
        col("PRODUTOS", "ITEM_LISTA_SERVICO", "INTEGER"),
        col("PRODUTOS", "VALOR_APRAZO", "NUMERIC(18,6)", true, "0"),
        col("VENDEDOR", "PIX", "NUMERIC(2,2)"),
        col("BOLETO_REMESSAS", "NRO_REMESSA", "INTEGER"),
        col("BOLETO_REMESSAS", "IDENTIF_REMESSA", "VARCHAR(100)"),
        col("ORCAMENTO_ITENS", "VALOR_UNITARIO_APRAZO", "NUMERIC(18,6)", true, "0"),
        col("ORCAMENTO_ITENS", "TOTAL_ITEM_APRAZO", "NUMERIC(18,6)", true, "0"),
        col("NFCE_CONFIGURACAO", "HABILITA_FURO_NUMERACAO", "CHAR(1)"),
        col("NFCE_CONFIGURACAO", "MENSAGEM_OS", "VARCHAR(1200)"),
        col("CLIENTES", "ID_GRUPO", "INTEGER"),
        col("PRODUTOS_GRUPO", "PATH_IMG", "VARCHAR(300)"),
        col("DAV_ITENS", "INDICADOR_COMPOSICAO_UNICO_ITEM", "VARCHAR(1)"),
        col("DAV_ITENS", "ID_PRODUTO_COMPOSICAO", "INTEGER"),
        col("RECIBO_RECEBER", "ID_CAIXA", "INTEGER"),
        col("CAIXA_USUARIO", "NOME_COMPUTADOR", "VARCHAR(100)"),
        col("ETIQUETAS", "PRD_REFERENCIA_COLUNA", "NUMERIC(18,2)"),
        col("ETIQUETAS", "PRD_REFERENCIA_LINHA", "NUMERIC(18,2)"),
        none("ETIQUETAS", "PRD_REFERENCIA_VISIVEL", "CHAR(3)"),
        // Step 9151.
        col("CLIENTES", "IM", "VARCHAR(50)"),
    };
    // Returned by value, so a fresh vector is built on each call, as in tabelasCriadas.
    return c;
}

// Tables with a key trigger <table>_ID fed by <table>_GEN.
inline const std::vector<std::string>& tabelasComChave() {
    // Built once, on the first call; C++11 makes that first initialization of a function-local
    // static thread-safe. It holds 26 names. NOTA_COMPRA is listed here although tabelasCriadas
    // does not build it, and NFSE_CONFIGURACAO is built there but not listed here.
    static const std::vector<std::string> t = {"MDE_CERTIFICADOS",
                                               "AUDITAGEM",
                                               "AUDITAGEM_ITENS",
                                               "PRVD",
                                               "PRVD_ITENS",
                                               "PRVD_TOTAL_TIPO_PGTO",
                                               "MDFE_PARCELAMENTO_FRETE",
                                               "MDFE_COMPONENTE_FRETE",
                                               "NOTA_COMPRA",
                                               "PRODUTOS_SUBGRUPO",
                                               "NFCE_AUX",
                                               "USUARIO_LOG",
                                               "PRODUTOS_BARRAS",
                                               "CONDICIONAL",
                                               "CONDICIONAL_ITENS",
                                               "CONTROLE_VALIDADE",
                                               "SINGLE_PROMO",
                                               "NFE_CPFCNPJ_AUT",
                                               "WHATSAPP",
                                               "WHATSAPP_RESTR",
                                               "CLIENTES_GRUPO",
                                               "CAIXA_FECH_USUARIO",
                                               "NFSE_TABELA_CODIGOS",
                                               "NFSE",
                                               "NFSE_ITENS",
                                               "NFSE_CNAE"};
    // The reference stays valid for the whole program. Because the function is inline, every
    // translation unit that includes this header shares the same static.
    return t;
}

// Primary keys: the table and its constraint's name (empty: declared without a name).
inline const std::vector<std::pair<std::string, std::string>>& chavesPrimarias() {
    // Holds 26 pairs, one for each table tabelasCriadas builds. The ten pairs that carry a name
    // all use PK_ followed by the table name, for example PK_SINGLE_PROMO. AUDITAGEM and
    // AUDITAGEM_ITENS differ in this.
    static const std::vector<std::pair<std::string, std::string>> k = {
        {"MDE_CERTIFICADOS", "PK_MDE_CERTIFICADOS"},
        {"AUDITAGEM", ""},
        {"AUDITAGEM_ITENS", "PK_AUDITAGEM_ITENS"},
        {"PRVD", ""},
        {"PRVD_ITENS", ""},
        {"PRVD_TOTAL_TIPO_PGTO", ""},
        {"MDFE_PARCELAMENTO_FRETE", ""},
        {"MDFE_COMPONENTE_FRETE", ""},
        {"PRODUTOS_SUBGRUPO", "PK_PRODUTOS_SUBGRUPO"},
        {"NFCE_AUX", ""},
        {"USUARIO_LOG", "PK_USUARIO_LOG"},
        {"PRODUTOS_BARRAS", "PK_PRODUTOS_BARRAS"},
        {"CONDICIONAL", ""},
        {"CONDICIONAL_ITENS", ""},
        {"WHATSAPP", ""},
        {"CONTROLE_VALIDADE", "PK_CONTROLE_VALIDADE"},
        {"SINGLE_PROMO", "PK_SINGLE_PROMO"},
        {"NFE_CPFCNPJ_AUT", "PK_NFE_CPFCNPJ_AUT"},
        {"WHATSAPP_RESTR", ""},
        {"CLIENTES_GRUPO", "PK_CLIENTES_GRUPO"},
        {"CAIXA_FECH_USUARIO", "PK_CAIXA_FECH_USUARIO"},
        {"NFSE_CONFIGURACAO", ""},
        {"NFSE_TABELA_CODIGOS", ""},
        {"NFSE", ""},
        {"NFSE_ITENS", ""},
        {"NFSE_CNAE", ""},
    };
    // Returns the shared static. Callers get read-only access, so no test can change what another
    // sees.
    return k;
}

// Indexes: name, then "TABLE(COLUMN) ASC|DESC" (UNIQUE appended for a unique index).
inline const std::vector<std::pair<std::string, std::string>>& indices() {
    // Holds 23 entries, keyed by index name, so one column can appear under several names:
    // NFCE(NFCE_NUMERO) is covered by I_NFCE_NUMERO and NFCE_IDX1 (ASC) and by NFCE_IDX2 (DESC).
    // Only PRVD_ITENS, PRVD_TOTAL_TIPO_PGTO and NFCE_AUX are tables built in tabelasCriadas.
    // Splitting "NFCE_AUX(DT_SERIE_AMB) ASC UNIQUE" at the parentheses and spaces gives table
    // NFCE_AUX, column DT_SERIE_AMB, direction ASC and the UNIQUE marker that only this entry has.
    static const std::vector<std::pair<std::string, std::string>> i = {
        {"I_DAV_ITENS_", "DAV_ITENS(ID_DAV) ASC"},
        {"I_DAV_TOTAL_TIPO_PGTO_", "DAV_TOTAL_TIPO_PGTO(ID_VENDA_CABECALHO) ASC"},
        {"I_NFCE_ITENS_", "NFCE_ITENS(ID_NFCE) ASC"},
        {"I_NFCE_TOTAL_TIPO_PGTO_", "NFCE_TOTAL_TIPO_PGTO(ID_VENDA_CABECALHO) ASC"},
        {"I_CONTAS_RECEBER_", "CONTAS_RECEBER(ID_GERADO_CAIXA) ASC"},
        {"I_CLIENTES_RAZAO_", "CLIENTES(RAZ_SOCIAL) ASC"},
        {"I_CLIENTES_FANTASIA_", "CLIENTES(CLIENTE) ASC"},
        {"I_MDE_LOG_", "MDE_LOG(ID_MDE) ASC"},
        {"I_PRVD_ITENS_", "PRVD_ITENS(ID_PRVD) ASC"},
        {"I_PRVD_TOTAL_TIPO_PGTO_", "PRVD_TOTAL_TIPO_PGTO(ID_VENDA_CABECALHO) ASC"},
        {"I_NFCE_NUMERO", "NFCE(NFCE_NUMERO) ASC"},
        {"PRODUTOS_IDX1", "PRODUTOS(PRODUTO) ASC"},
        {"PRODUTOS_IDX2", "PRODUTOS(REFERENCIA) ASC"},
        {"PRODUTOS_IDX3", "PRODUTOS(GTIN) ASC"},
        {"NFCE_IDX1", "NFCE(NFCE_NUMERO) ASC"},
        {"NFCE_IDX2", "NFCE(NFCE_NUMERO) DESC"},
        {"NFCE_IDX3", "NFCE(ID_USUARIO) ASC"},
        {"NFCE_IDX4", "NFCE(DATA_VENDA) ASC"},
        {"NFCE_IDX5", "NFCE(STATUS_VENDA) ASC"},
        {"NFCE_IDX6", "NFCE(NFCE_STATUS) ASC"},
        {"DAV_IDX1", "DAV(STATUS_VENDA) ASC"},
        {"NFCE_IDX7", "NFCE(NFCE_DATA_SAIDA) ASC"},
        {"UNICADT_SERIE_AMB", "NFCE_AUX(DT_SERIE_AMB) ASC UNIQUE"},
    };
    // Returns the shared static, built once like the other two lists.
    return i;
}

}  // namespace quor::test::esquema9135
