// Steps 9135 to 9151 on the real server, from a base database that the alignment's gates brought
// to build 9134: the objects of their data model, their run-log lines in order, a second run,
// and the cases where they read the issuer, adjust received invoices, give permissions or fill
// the service codes.
#include <gtest/gtest.h>

#include "catalogue/lista_servicos_2003.h"
#include "expected_parts.h"
#include "steps_9115_9134_fixture.h"
#include "steps_9135_9151_lines.h"
#include "steps_9135_9151_schema.h"

namespace quor::test {
namespace {

using release::CriaEstruturaTabelas9135;
using release::CriaEstruturaTabelas9137;
using release::CriaEstruturaTabelas9138;
using release::CriaEstruturaTabelas9142;
using release::CriaEstruturaTabelas9151;

// The codes of the service list that have a row, in order: group, first and last item number,
// and the numbers left out (each vetoed item's own row carries the item that follows it).
std::vector<std::string> codigosEsperados() {
    struct Grupo {
        int grupo, primeiro, ultimo;
        std::vector<int> fora;
    };
    // Group 3 below yields 3.01, 3.03, 3.04 and 3.05, since 2 is left out. The groups add up to
    // 178 codes, and the 15 single-item groups 26 to 40 bring the total to the 193 rows the
    // service-code test expects.
    const Grupo grupos[] = {
        {1, 1, 8, {}},  {2, 1, 1, {}},        {3, 1, 5, {2}},  {4, 1, 23, {}},  {5, 1, 9, {}},
        {6, 1, 5, {}},  {7, 1, 22, {15, 16}}, {8, 1, 2, {}},   {9, 1, 3, {}},   {10, 1, 10, {}},
        {11, 1, 4, {}}, {12, 1, 17, {}},      {13, 1, 5, {2}}, {14, 1, 13, {}}, {15, 1, 18, {}},
        {16, 1, 1, {}}, {17, 1, 24, {8}},     {18, 1, 1, {}},  {19, 1, 1, {}},  {20, 1, 3, {}},
        {21, 1, 1, {}}, {22, 1, 1, {}},       {23, 1, 1, {}},  {24, 1, 1, {}},  {25, 1, 4, {}}};
    std::vector<std::string> codigos;
    // Items below 10 get a leading zero, so (7, 5) gives "7.05" and (7, 14) gives "7.14", matching
    // the CODIGO_SERVICO text stored by the step.
    auto codigo = [](int g, int i) {
        return std::to_string(g) + (i < 10 ? ".0" : ".") + std::to_string(i);
    };
    for (const auto& g : grupos)
        for (int i = g.primeiro; i <= g.ultimo; ++i)
            if (std::find(g.fora.begin(), g.fora.end(), i) == g.fora.end())
                codigos.push_back(codigo(g.grupo, i));
    // Groups 26 to 40 hold one item each, from "26.01" to "40.01".
    for (int g = 26; g <= 40; ++g) codigos.push_back(codigo(g, 1));
    // The codes come out in row ID order, because the service-code test compares them with
    // CODIGO_SERVICO ordered by ID.
    return codigos;
}

// This test checks the merging rule on a six-item list, apart from the database.
TEST(CodigosServico, a_vetoed_item_carries_the_items_up_to_the_next_one_in_force) {
    using release::ItemServico;
    // Two vetoed items in a row (1.02, 1.03), followed by one in force, and a vetoed item at the
    // end with nothing after it.
    const std::vector<ItemServico> lista = {{"1.01", "Um."},      {"1.02", "(VETADO)"},
                                            {"1.03", "(VETADO)"}, {"1.04", "Quatro."},
                                            {"1.05", "Cinco."},   {"1.06", "(VETADO)"}};
    std::vector<std::string> linhas;
    for (const auto& l : release::codigosServico(lista))
        linhas.push_back(l.codigo + " " + l.descricao);
    // 1.02 absorbs 1.03 and 1.04 into one row joined by " – ", so six items become four rows. The
    // trailing 1.06 stays alone because no item follows it.
    EXPECT_EQ(linhas, (std::vector<std::string>{
                          "1.01 Um.",
                          "1.02 (VETADO) 1.03 – (VETADO) 1.04 – Quatro.",
                          "1.05 Cinco.",
                          "1.06 (VETADO)",
                      }));
    // The full list has 198 items. The five codes absorbed by a vetoed row (3.02, 7.15, 7.16,
    // 13.02, 17.08) leave the 193 rows that step 9151 writes.
    EXPECT_EQ(release::listaServicos2003().size(), 198u);
}

// Each test starts from the stored 9134 template and reconnects before any step runs.
class Steps9135a9151 : public StepsFixture {
protected:
    // The constructor is where the fixture picks the 9134 template, so every test here begins from
    // that base.
    Steps9135a9151() : StepsFixture(templates::kConnected9134) { reconnectThroughConexaoIni(); }

    // The gates of builds 9135 to 9151 for a database stored at 9134.
    std::vector<std::string> runMyGates() { return runGates(9134, 9151); }
    // Takes one step's log lines. The first takeLines discards whatever was logged earlier, so the
    // result holds only the lines this step logs while running under run.guard with the fixture's
    // ctx.
    std::vector<std::string> linhasDe(void (*step)(release::StepContext&)) {
        takeLines();
        run.guard([&] { step(ctx); });
        return takeLines();
    }
    // Reads the first column of every row as text. A null shows as "<null>", so it cannot be
    // confused with an empty string.
    std::vector<std::string> coluna(const std::string& sql) {
        std::vector<std::string> valores;
        for (const auto& r : db().query(sql))
            valores.push_back(r[0].isNull() ? "<null>" : r[0].asString());
        return valores;
    }
    // "TABLE(COLUMN) ASC|DESC[ UNIQUE]" of an index; empty when there is none.
    std::string indice(const std::string& nome) {
        const auto rows = db().query(
            "SELECT TRIM(I.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME), "
            "COALESCE(I.RDB$INDEX_TYPE, 0), COALESCE(I.RDB$UNIQUE_FLAG, 0) FROM RDB$INDICES I "
            "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
            "WHERE I.RDB$INDEX_NAME = :N",
            {{"N", nome}});
        // Zero rows means no such index. More than one row means a multi-column index, which also
        // gives an empty result.
        if (rows.size() != 1) return {};
        const auto& r = rows[0];
        // An index type of 1 means descending and a unique flag of 1 adds " UNIQUE", so a plain
        // index gives, for example, "NFCE(ID_USUARIO) ASC".
        return r[0].asString() + "(" + r[1].asString() + ") " +
               (r[2].asInt() == 1 ? "DESC" : "ASC") + (r[3].asInt() == 1 ? " UNIQUE" : "");
    }
};

// The whole run from 9134 must log exactly the expected lines, compared one per line so a mismatch
// points at the line.
TEST_F(Steps9135a9151, bring_a_9134_database_to_their_data_model_logging_exactly_their_lines) {
    EXPECT_EQ(umaPorLinha(runMyGates()), umaPorLinha(linhasDe9134(false)));

    using namespace esquema9135;
    EXPECT_EQ(columnDifferences(db(), tabelasCriadas()), std::vector<std::string>{});
    EXPECT_EQ(columnDifferences(db(), colunasAdicionadas(), false), std::vector<std::string>{});
    std::vector<ExpectedTrigger> gatilhos;
    // Every keyed table needs both its _ID trigger and its _GEN generator.
    for (const auto& t : tabelasComChave()) {
        gatilhos.push_back({t, t + "_ID"});
        EXPECT_TRUE(generatorExists(db(), t + "_GEN")) << t;
    }
    // WHATSAPP is the one trigger here that fires after insert, not before.
    gatilhos.push_back({"WHATSAPP", "WHATSAPP_ENVIO_WHATS", "AFTER INSERT"});
    EXPECT_EQ(triggerDifferences(db(), gatilhos), std::vector<std::string>{});
    // The steps must leave no trigger named NOTA_COMPRA_I.
    EXPECT_EQ(scalarText("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = "
                         "'NOTA_COMPRA_I'"),
              "0");
    // Every listed key is on ID alone. An empty expected name means the key must carry no name of
    // its own.
    for (const auto& [tabela, nome] : chavesPrimarias()) {
        const auto key = primaryKey(db(), tabela);
        ASSERT_TRUE(key) << tabela;
        EXPECT_EQ(key->columns, std::vector<std::string>{"ID"}) << tabela;
        if (nome.empty())
            EXPECT_TRUE(key->unnamed()) << tabela << " " << key->constraintName;
        else
            EXPECT_EQ(key->constraintName, nome);
    }
    for (const auto& [nome, definicao] : indices()) EXPECT_EQ(indice(nome), definicao) << nome;
    // NFSE_CONFIGURACAO gets no generator, SP_RATEIO_PRVD must exist, and NFCE must have no ID_DAV
    // column.
    EXPECT_FALSE(generatorExists(db(), "NFSE_CONFIGURACAO_GEN"));
    EXPECT_TRUE(procedureExists(db(), "SP_RATEIO_PRVD"));
    const auto nfce = actualColumns(db(), "NFCE");
    EXPECT_TRUE(std::none_of(nfce.begin(), nfce.end(),
                             [](const ExpectedColumn& c) { return c.column == "ID_DAV"; }));

    // The rows the steps write on an empty base.
    EXPECT_EQ(scalarText("SELECT LIST(ID || ':' || GRUPO || ':' || DESCRICAO, ' | ') FROM "
                         "(SELECT * FROM USUARIO_MODULOS WHERE ID >= 116 ORDER BY ID)"),
              "116:Frente:Vender totalizado produto fracionado | 117:Frente:Vender totalizado "
              "produto inteiro | 118:Frente:Importação de Venda Condicional");
    // The five payment forms 15 to 19 take CODIGO equal to ID, and only PIX is visible.
    EXPECT_EQ(coluna("SELECT ID || ' ' || CODIGO || ' ' || DESCRICAO || ' ' || TIPO_PAGAMENTO || "
                     "' ' || VISIVEL FROM NFE_FORMAS_PAGAMENTO ORDER BY ID"),
              (std::vector<std::string>{"15 15 DEPOSITO BANCARIO DB N", "16 16 PIX PX S",
                                        "17 17 TRANSF BANCARIA TB N",
                                        "18 18 PROGRAMA FIDELIDADE PF N", "19 19 OUTRO OU N"}));
    EXPECT_EQ(coluna("SELECT ID || ' ' || ISS_NFSE_INICIAL || ' ' || ISS_RPS_INICIAL || ' ' || "
                     "ISS_NUMERO_SERIE || ' ' || COALESCE(MENSAGEM_PADRAO, '-') || ' ' || "
                     "ISS_TAXA_ISS || ' ' || ISS_TAXA_PIS || ' ' || REGIME_ESPECIAL_TRIBUTACAO "
                     "|| ' ' || INCENTIVADOR_CULTURAL FROM NFSE_CONFIGURACAO"),
              std::vector<std::string>{"1 0 0 E - 2.00 0.00 6 Nao"});

    // Again: the structure stays as it is.
    const auto antes = unorderedSnapshot(db());
    // A second run of the same gates must leave the structure unchanged.
    runMyGates();
    EXPECT_EQ(unorderedSnapshot(db()), antes);
}

// Module 110 already exists from step 9129. Step 9135 must still end with every module from 106 to
// 115 in place, each with status Livre.
TEST_F(Steps9135a9151, modules_106_to_115_all_exist_after_the_module_110_of_9129) {
    ASSERT_EQ(scalarText("SELECT DESCRICAO FROM USUARIO_MODULOS WHERE ID = 110"),
              "Desconto Max Permitido");
    // Runs step 9135 on its own and keeps only its lines, so the first line checked belongs to
    // this step.
    const auto lines = linhasDe(CriaEstruturaTabelas9135);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "1/ Release 9135  INSERT INTO BANCO ...");
    EXPECT_EQ(coluna("SELECT ID || ':' || GRUPO || ':' || DESCRICAO || ':' || STATUS FROM "
                     "USUARIO_MODULOS WHERE ID BETWEEN 106 AND 115 ORDER BY ID"),
              (std::vector<std::string>{
                  "106:Contas Receber:Baixar Contas a Receber Retroativo:Livre",
                  "107:Contas Receber:Dispensar Multa:Livre",
                  "108:Contas Receber:Permitir Desconto:Livre",
                  "109:Clientes:Central do Cliente:Livre",
                  "110:Frente:Desconto Max Permitido:Livre",
                  "111:Clientes:Produtos Vendidos:Livre",
                  "112:Resultados:Curva ABC:Livre",
                  "113:Resultados:Relatorios:Livre",
                  "114:Fornecedores:Central do Forcededor:Livre",
                  "115:Fornecedores:Manifestacao de NFe:Livre",
              }));
}

// A purchase with key K1 marks MDE row 1 as imported. Manifestation 'S' becomes "1-Confirmação da
// Operação" and 'N' gives none. EMISSAO is copied into DATA_HORA_AUTORIZACAO, and row 3's nulls
// stay null. The issuer's CNPJ and UF go into every row.
TEST_F(Steps9135a9151, step_9135_adjusts_received_invoices_from_purchases_and_the_issuer) {
    db().execute("INSERT INTO EMITENTE (ID, CNPJ, UF) VALUES (1, '12345678000195', 'GO')");
    db().execute("INSERT INTO NOTA_COMPRA (ID, NFE_CHAVE) VALUES (7, 'K1')");
    db().execute(
        "INSERT INTO MDE (ID, CHAVE, EMISSAO, MANIFESTACAO, IMPORTACAO) VALUES "
        "(1, 'K1', '2024-03-05', 'S', 'N')");
    db().execute(
        "INSERT INTO MDE (ID, CHAVE, EMISSAO, MANIFESTACAO, IMPORTACAO) VALUES "
        "(2, 'K2', '2024-03-06', 'N', 'N')");
    db().execute("INSERT INTO MDE (ID, CHAVE, EMISSAO, IMPORTACAO) VALUES (3, 'K3', NULL, NULL)");

    const auto lines = linhasDe(CriaEstruturaTabelas9135);
    EXPECT_EQ(lines, linhasDoPasso("9135"));
    EXPECT_EQ(coluna("SELECT ID || '|' || COALESCE(IMPORTACAO, '-') || '|' || "
                     "COALESCE(ULTIMA_MANIFESTACAO, '-') || '|' || "
                     "COALESCE(CAST(DATA_HORA_AUTORIZACAO AS VARCHAR(30)), '-') || '|' || "
                     "CNPJ_CERTIFICADO || '|' || UF_CERTIFICADO FROM MDE ORDER BY ID"),
              (std::vector<std::string>{
                  "1|S|1-Confirmação da Operação|2024-03-05 00:00:00.0000|12345678000195|GO",
                  "2|N|-|2024-03-06 00:00:00.0000|12345678000195|GO",
                  "3|-|-|-|12345678000195|GO",
              }));
}

// With no EMITENTE row, the certificate columns must be empty strings. A null would make the
// concatenation null instead of "[][]".
TEST_F(Steps9135a9151, step_9135_without_an_issuer_sets_empty_certificate_texts) {
    db().execute("INSERT INTO MDE (ID, CHAVE) VALUES (1, 'K1')");
    const auto lines = linhasDe(CriaEstruturaTabelas9135);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(),
              "64/64 Release 9135 UPDATE MDE SET DATA_HORA_AUTORIZACAO = EMISSAO ...");
    EXPECT_EQ(
        scalarText("SELECT '[' || CNPJ_CERTIFICADO || '][' || UF_CERTIFICADO || ']' FROM MDE"),
        "[][]");
}

// Dropping these two columns makes the import-column line and the adjustment line report the
// missing column. The step must still reach its last line.
TEST_F(Steps9135a9151, step_9135_reports_a_missing_import_column_and_a_failed_adjustment) {
    db().execute("ALTER TABLE NFCE DROP ID_IMPORT");
    db().execute("ALTER TABLE NOTA_COMPRA DROP NFE_CHAVE");
    db().execute("INSERT INTO MDE (ID, CHAVE) VALUES (1, 'K1')");
    const auto lines = linhasDe(CriaEstruturaTabelas9135);

    auto linhaQueComeca = [&](const std::string& inicio) -> std::string {
        for (const auto& l : lines)
            if (l.rfind(inicio, 0) == 0) return l;
        return "<none>";
    };
    const auto l60 = linhaQueComeca("60/ Release 9135 ");
    EXPECT_NE(l60.find("ID_IMPORT"), std::string::npos) << l60;
    // A reported failure ends without the " ..." that normal lines carry.
    EXPECT_EQ(l60.find(" ..."), std::string::npos) << l60;
    const auto l61 = linhaQueComeca("61 Release 9135 ");
    EXPECT_NE(l61.find("NFE_CHAVE"), std::string::npos) << l61;
    // The step goes on after both.
    EXPECT_EQ(lines.back(),
              "64/64 Release 9135 UPDATE MDE SET DATA_HORA_AUTORIZACAO = EMISSAO ...");
}

// The generator must reach the largest ID, 41 here, so the next insert without an ID receives 42.
TEST_F(Steps9135a9151, step_9137_sets_the_purchase_generator_to_the_largest_invoice) {
    db().execute("INSERT INTO NOTA_COMPRA (ID, NUMERO) VALUES (41, 1)");
    const auto lines = linhasDe(CriaEstruturaTabelas9137);
    EXPECT_EQ(lines, linhasDoPasso("9137"));
    EXPECT_EQ(generatorValue(db(), "NOTA_COMPRA_GEN"), 41);
    db().execute("INSERT INTO NOTA_COMPRA (NUMERO) VALUES (2)");
    EXPECT_EQ(scalarText("SELECT MAX(ID) FROM NOTA_COMPRA"), "42");
}

TEST_F(Steps9135a9151, step_9137_stops_its_nfce_index_block_at_an_existing_index) {
    db().execute("CREATE INDEX NFCE_IDX3 ON NFCE (ID_USUARIO)");
    const auto lines = linhasDe(CriaEstruturaTabelas9137);
    auto tem = [&](const std::string& inicio) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(inicio, 0) == 0; });
    };
    EXPECT_TRUE(tem("25/ Release 9137 "));
    EXPECT_TRUE(tem("26/ Release 9137 "));
    for (const char* ausente : {"27/", "28/", "29/", "30/", "31/"})
        EXPECT_FALSE(tem(std::string(ausente) + " Release 9137 ")) << ausente;
    EXPECT_TRUE(tem("32/32 Release 9137 "));
    EXPECT_EQ(indice("NFCE_IDX4"), "");
    EXPECT_EQ(indice("DAV_IDX1"), "");
}

TEST_F(Steps9135a9151, step_9142_numbers_the_forms_after_nfce_and_stops_dav_at_a_taken_id) {
    // Forms 1 to 14 in place of those the earlier steps wrote.
    db().execute("DELETE FROM NFCE_FORMAS_PAGAMENTO");
    // DAV starts empty except for a CHEQUE at ID 17, to show where numbering stops.
    db().execute("DELETE FROM DAV_FORMAS_PAGAMENTO");
    for (int id = 1; id <= 14; ++id)
        db().execute(
            "INSERT INTO NFCE_FORMAS_PAGAMENTO (ID, DESCRICAO, TIPO_PAGAMENTO) VALUES "
            "(:ID, 'F', 'DI')",
            {{"ID", id}});
    db().execute(
        "INSERT INTO NFCE_FORMAS_PAGAMENTO (ID, DESCRICAO, TIPO_PAGAMENTO) VALUES "
        "(30, 'OUTROS', 'OU')");
    db().execute(
        "INSERT INTO DAV_FORMAS_PAGAMENTO (ID, DESCRICAO, TIPO_PAGAMENTO) VALUES "
        "(17, 'CHEQUE', 'CH')");
    // Only IDs above 14 are compared, and a null CODIGO shows as "-".
    const auto formas = [&](const std::string& tabela) {
        return coluna("SELECT ID || ' ' || COALESCE(CODIGO, '-') || ' ' || TIPO_PAGAMENTO FROM " +
                      tabela + " WHERE ID > 14 ORDER BY ID");
    };

    // On NFCE the OUTROS row at 30 is gone and the five new forms take 15 to 19 after the maximum
    // of 14. DAV gets 15 and 16, then stops at the taken ID 17, whose CODIGO stays null.
    EXPECT_EQ(linhasDe(CriaEstruturaTabelas9142), linhasDoPasso("9142"));
    const std::vector<std::string> novas = {"15 15 DB", "16 16 PX", "17 17 TB", "18 18 PF",
                                            "19 19 OU"};
    EXPECT_EQ(formas("NFCE_FORMAS_PAGAMENTO"), novas);
    EXPECT_EQ(formas("NFE_FORMAS_PAGAMENTO"), novas);  // empty: numbered after 14
    EXPECT_EQ(formas("DAV_FORMAS_PAGAMENTO"),
              (std::vector<std::string>{"15 15 DB", "16 16 PX", "17 - CH"}));

    // Again: the OUTRO form just written goes, and the five come after the current maximum.
    runStep(CriaEstruturaTabelas9142);
    EXPECT_EQ(formas("NFCE_FORMAS_PAGAMENTO"),
              (std::vector<std::string>{"15 15 DB", "16 16 PX", "17 17 TB", "18 18 PF", "19 19 DB",
                                        "20 20 PX", "21 21 TB", "22 22 PF", "23 23 OU"}));
}

// Level 9 receives every module and level 0 none. Running twice shows nothing is duplicated and
// that a module inserted after the first run is granted on the second.
TEST_F(Steps9135a9151, step_9138_gives_every_module_to_users_above_level_0_only) {
    db().execute("INSERT INTO USUARIO (ID, USUARIO, NIVEL) VALUES (1, 'ADMIN', 9)");
    db().execute("INSERT INTO USUARIO (ID, USUARIO, NIVEL) VALUES (2, 'CAIXA', 0)");
    const std::vector<std::string> linhas = linhasDoPasso("9138");
    for (int vez = 1; vez <= 2; ++vez) {
        // Marks any failure with the run number.
        SCOPED_TRACE(vez);
        EXPECT_EQ(linhasDe(CriaEstruturaTabelas9138), linhas);
        // The two "Vender totalizado" modules must stay at two on the second run.
        EXPECT_EQ(scalarText("SELECT COUNT(*) FROM USUARIO_MODULOS WHERE GRUPO = 'Frente' AND "
                             "DESCRICAO STARTING WITH 'Vender totalizado'"),
                  "2");
        EXPECT_EQ(scalarText("SELECT COUNT(*) FROM USUARIO_PERMISSOES WHERE ID_USUARIO = 1"),
                  scalarText("SELECT COUNT(*) FROM USUARIO_MODULOS"));
        EXPECT_EQ(scalarText("SELECT COUNT(*) FROM USUARIO_PERMISSOES WHERE ID_USUARIO = 2"), "0");
        // A module added since is given on the next run.
        db().execute("INSERT INTO USUARIO_MODULOS (ID, GRUPO, DESCRICAO, STATUS) VALUES (" +
                     std::to_string(500 + vez) + ", 'X', 'Y" + std::to_string(vez) + "', 'Livre')");
    }
}

// After the full gates the table holds 193 distinct codes at IDs 2 to 194.
TEST_F(Steps9135a9151, step_9151_fills_the_193_service_codes_once) {
    runMyGates();
    EXPECT_EQ(scalarText("SELECT COUNT(*) || ' ' || MIN(ID) || ' ' || MAX(ID) || ' ' || "
                         "COUNT(DISTINCT CODIGO_SERVICO) FROM NFSE_TABELA_CODIGOS"),
              "193 2 194 193");
    EXPECT_EQ(
        coluna("SELECT ID || ' ' || CODIGO_SERVICO || ' ' || DESCRICAO_SERVICO FROM "
               "NFSE_TABELA_CODIGOS WHERE ID IN (2, 3, 11, 65, 108, 150, 193, 194) ORDER BY ID"),
        (std::vector<std::string>{
            "2 1.01 Análise e desenvolvimento de sistemas.",
            "3 1.02 Programação.",
            "11 3.01 (VETADO) 3.02 – Cessão de direito de uso de marcas e de sinais de "
            "propaganda.",
            "65 7.14 (VETADO) 7.15 – (VETADO) 7.16 – Florestamento, reflorestamento, "
            "semeadura, adubação e congêneres.",
            "108 13.01 (VETADO) 13.02 – Fonografia ou gravação de sons, inclusive "
            "trucagem, dublagem, mixagem e congêneres.",
            "150 17.07 (VETADO) 17.08 – Franquia (franchising).",
            "193 39.01 Serviços de ourivesaria e lapidação (quando o material for fornecido "
            "pelo tomador do serviço).",
            "194 40.01 Obras de arte sob encomenda.",
        }));
    // The longest description is 487 characters, so the column must hold that much.
    EXPECT_EQ(scalarText("SELECT MAX(CHAR_LENGTH(DESCRICAO_SERVICO)) FROM NFSE_TABELA_CODIGOS"),
              "487");
    EXPECT_EQ(scalarText("SELECT COUNT(*) FROM NFSE_TABELA_CODIGOS WHERE CODIGO_SERVICO IN "
                         "('3.02', '7.15', '7.16', '13.02', '17.08')"),
              "0");
    // The generator stays at 0 even though IDs reach 194.
    EXPECT_EQ(generatorValue(db(), "NFSE_TABELA_CODIGOS_GEN"), 0);
    EXPECT_EQ(coluna("SELECT CODIGO_SERVICO FROM NFSE_TABELA_CODIGOS ORDER BY ID"),
              codigosEsperados());

    // Again: every creation and the first rows are refused; nothing is written or logged.
    EXPECT_EQ(linhasDe(CriaEstruturaTabelas9151), std::vector<std::string>{});
    EXPECT_EQ(scalarText("SELECT COUNT(*) FROM NFSE_TABELA_CODIGOS"), "193");
    EXPECT_EQ(scalarText("SELECT COUNT(*) FROM NFSE_CONFIGURACAO"), "1");
}

}  // namespace
}  // namespace quor::test

namespace quor::test {

// Builds the expected schema part from the same esquema9135 lists the test above checks: tables,
// added columns, a generator and _ID trigger per keyed table, the WHATSAPP trigger, keys and
// indexes.
ExpectedPart expectedSteps9135a9151() {
    using namespace esquema9135;
    ExpectedPart p;
    p.tables = tabelasCriadas();
    p.columns = colunasAdicionadas();
    for (const auto& tabela : tabelasComChave()) {
        p.generators.push_back(tabela + "_GEN");
        p.triggers.push_back({tabela, tabela + "_ID"});
    }
    p.triggers.push_back({"WHATSAPP", "WHATSAPP_ENVIO_WHATS", "AFTER INSERT"});
    for (const auto& [tabela, nome] : chavesPrimarias()) p.keys.push_back({tabela, nome});
    // "TABLE(COLUMN) ASC": the index's table and its one column.
    for (const auto& [nome, definicao] : indices()) {
        // For "NFCE(ID_USUARIO) ASC" this gives table "NFCE" and column "ID_USUARIO". The
        // direction and any UNIQUE after ')' are dropped, and each definition must contain both
        // brackets.
        const auto abre = definicao.find('(');
        const auto fecha = definicao.find(')');
        p.indexes.push_back(
            {definicao.substr(0, abre), nome, {definicao.substr(abre + 1, fecha - abre - 1)}});
    }
    return p;
}

}  // namespace quor::test
