// Steps 9170 to 9175 on the real server, on a database the earlier gates brought to build 9169:
// the objects of their data models, their lines in order, a second run, the front-end tables
// replaced with and without old ones, the data they write, and the 2025 rates by issuer state.
#include <gtest/gtest.h>

#include "expected_parts.h"
#include "steps_9115_9134_fixture.h"
#include "steps_9170_9175_fixture.h"
#include "steps_9170_9175_lines.h"

namespace quor::test {
namespace {

using release::CriaEstruturaTabelas9170;
using release::CriaEstruturaTabelas9172;
using release::CriaEstruturaTabelas9173;
using release::CriaEstruturaTabelas9174;
using release::CriaEstruturaTabelas9175;

// An empty expectation: as the result of partDifferences it means no object is missing or
// different, and as a step's logged lines it means the step wrote nothing.
const std::vector<std::string> kSemLinhas;

// Each test starts from the database the earlier gates brought to build 9169 and drives steps
// through the fixture's helpers, which return the lines a step logged.
class Steps9170a9175 : public Steps9170a9175Fixture {
protected:
    // Runs steps 9170 to 9175 and then clears the captured operator lines, so lines captured
    // afterwards start from empty and do not carry this run's output.
    void runAll() {
        runSteps9170a9175();
        op.lines.clear();
    }
    // The inner query must name its single column L; LIST joins its rows with ' | ', so rows "A"
    // and "B" come back as "A | B". A whole ordered result can then be compared to one string.
    std::string lista(const std::string& sql) {
        return scalarText("SELECT LIST(L, ' | ') FROM (" + sql + ")");
    }
};

// Each step runs once, in this order, on the database the previous call left, and must log exactly
// its expected lines.
TEST_F(Steps9170a9175, bring_a_9169_database_to_the_data_model_logging_exactly_their_lines) {
    EXPECT_EQ(linhasDe(CriaEstruturaTabelas9170), linhas9170());
    EXPECT_EQ(linhasDe(CriaEstruturaTabelas9172), linhas9172());
    EXPECT_EQ(linhasDe(CriaEstruturaTabelas9173), kLinhas9173);
    EXPECT_EQ(linhasDe(CriaEstruturaTabelas9174), kLinhas9174);
    EXPECT_EQ(linhasDe(CriaEstruturaTabelas9175), kLinhas9175);

    // The expected parts of every registered data model are merged into one, so the database is
    // compared against everything they promise together in a single call.
    std::vector<ExpectedPart> parts;
    for (const auto& p : registeredParts()) parts.push_back(p.expected());
    EXPECT_EQ(partDifferences(db(), mergeParts(parts)), kSemLinhas);

    // Again: no structure changes (9172 replaces the front-end tables with the same ones).
    const auto antes = unorderedSnapshot(db());
    runAll();
    EXPECT_EQ(unorderedSnapshot(db()), antes);
}

TEST_F(Steps9170a9175, step_9170_replaces_the_quote_payment_forms_and_fills_null_delivery_flags) {
    // ID 30 is not among the forms the step writes, so the count of 19 afterwards shows that the
    // table is replaced rather than added to.
    db().execute(
        "INSERT INTO ORCAMENTO_FORMAS_PAGAMENTO (ID, CODIGO, DESCRICAO) VALUES (30, '30', "
        "'VELHA')");
    // Product 1 is inserted with no delivery flags, so the step's defaults for null flags can be
    // read from it afterwards.
    db().execute("INSERT INTO PRODUTOS (ID, DESCRICAO) VALUES (1, 'ARROZ')");
    linhasDe(CriaEstruturaTabelas9170);
    EXPECT_EQ(scalarText("SELECT COUNT(*) FROM ORCAMENTO_FORMAS_PAGAMENTO"), "19");
    // Spot-checks three of the 19 forms by ID, code, description, payment type and visibility. ID
    // 19 carries code '20', so ID and code do not always match.
    EXPECT_EQ(lista("SELECT ID || ' ' || CODIGO || ' ' || DESCRICAO || ' ' || TIPO_PAGAMENTO || ' "
                    "' || VISIVEL AS L FROM ORCAMENTO_FORMAS_PAGAMENTO WHERE ID IN (1, 2, 19) "
                    "ORDER BY ID"),
              "1 01 DINHEIRO DN S | 2 02 TEF TEF N | 19 20 PIX ESTATICO PE S");
    // None of the five values is null (a null would make the whole concatenation null), and the
    // result is 5 characters long, so each flag is one character: S, S, N, 1 and N.
    EXPECT_EQ(scalarText("SELECT TEF || IMPRIME_VINCULADO || PERMITE_TROCO || TEF_TIPO_GP || "
                         "GERA_PARCELAS FROM ORCAMENTO_FORMAS_PAGAMENTO WHERE ID = 2"),
              "SSN1N");
    // Module 121 keeps its two no-break spaces.
    EXPECT_EQ(scalarText("SELECT DESCRICAO FROM USUARIO_MODULOS WHERE ID = 121"),
              "Editar NFe\u00A0Compra Status\u00A0Concluido");
    // Step 9170 also writes a single delivery integration row with ID 1.
    EXPECT_EQ(scalarText("SELECT ID || ' ' || INTEGRACAO FROM INT_DELIVERY"), "1 QUERO_DELIVERY");

    // Rows with null flags get the defaults; flags already set stay.
    db().execute(
        "INSERT INTO PRODUTOS (ID, DELIVERY, DELIVERY_STATUS, DELIVERY_DESCONTO, "
        "DELIVERY_PROMOCAO, DELIVERY_SINCRONIZADO, DELIVERY_CONTROLA_ESTOQUE) VALUES "
        "(2, NULL, NULL, NULL, NULL, NULL, NULL)");
    db().execute(
        "INSERT INTO PRODUTOS (ID, DELIVERY, DELIVERY_STATUS, DELIVERY_DESCONTO, "
        "DELIVERY_PROMOCAO, DELIVERY_SINCRONIZADO, DELIVERY_CONTROLA_ESTOQUE) VALUES "
        "(3, 'S', 'PAUSADO', 'S', 'S', 'S', 'N')");
    // A second run on the changed data. Its log is the short form of the statements 9170 repeats,
    // given by their numbers; statement 38 appears twice.
    const auto again = linhasDe(CriaEstruturaTabelas9170);
    // Again: the three type changes to the type a column already has are accepted too.
    EXPECT_EQ(
        again,
        linhasCurtas({"11", "12", "22", "23", "33", "38", "38", "39", "40", "41", "42"}, "9170"));
    // Product 2's nulls now read the same as product 1's defaults. Product 3, whose flags were all
    // set, keeps them unchanged.
    EXPECT_EQ(lista("SELECT ID || ':' || DELIVERY || DELIVERY_STATUS || DELIVERY_DESCONTO || "
                    "DELIVERY_PROMOCAO || DELIVERY_SINCRONIZADO || DELIVERY_CONTROLA_ESTOQUE AS L "
                    "FROM PRODUTOS ORDER BY ID"),
              "1:NATIVONNNS | 2:NATIVONNNS | 3:SPAUSADOSSSN");
}

TEST_F(Steps9170a9175,
       step_9172_empties_front_end_tables_that_held_rows_and_restarts_their_counters) {
    // A sale, an item, one payment form and FRENTE_GEN at 40 give the step rows to remove and a
    // counter to restart.
    db().execute("INSERT INTO FRENTE (ID, DATA_VENDA) VALUES (1, '2025-03-20')");
    db().execute("INSERT INTO FRENTE_ITENS (ID, ID_FRENTE) VALUES (1, 1)");
    db().execute("INSERT INTO FRENTE_FORMAS_PAGAMENTO (ID, CODIGO) VALUES (9, '09')");
    db().execute("SET GENERATOR FRENTE_GEN TO 40");
    // 9170 runs first, so that 9172 meets the database in the state it follows in the release.
    linhasDe(CriaEstruturaTabelas9170);

    const auto lines = linhasDe(CriaEstruturaTabelas9172);
    const auto frente = linhasFrente9172();
    // std::equal compares only as many lines as the front-end block holds, so the step's log must
    // open with that block and may continue after it.
    EXPECT_TRUE(std::equal(frente.begin(), frente.end(), lines.begin()));
    EXPECT_EQ(scalarText("SELECT COUNT(*) FROM FRENTE"), "0");
    EXPECT_EQ(scalarText("SELECT COUNT(*) FROM FRENTE_ITENS"), "0");
    // The counter set to 40 above is back at 0.
    EXPECT_EQ(generatorValue(db(), "FRENTE_GEN"), 0);
    EXPECT_EQ(actualColumns(db(), "FRENTE").size(), 72u + 5u);  // its 72 and the 5 of 68/
    // 22 payment forms replace the single row inserted with ID 9.
    EXPECT_EQ(scalarText("SELECT COUNT(*) FROM FRENTE_FORMAS_PAGAMENTO"), "22");
    // Codes can repeat across IDs: 3 and 4 both carry '03', and 18 and 19 both carry '21'.
    EXPECT_EQ(lista("SELECT ID || ' ' || CODIGO || ' ' || DESCRICAO || ' ' || SIGLA AS L FROM "
                    "FRENTE_FORMAS_PAGAMENTO WHERE ID IN (3, 4, 16, 18, 19, 22) ORDER BY ID"),
              "3 03  TEF TEF | 4 03  CARTAO DE CREDITO CC | 16 19  Cashback PF | 18 21  CREDITO "
              "CLIENTE CR | 19 21  TROCA TR | 22 99  OUTRO OU");
    // An insert that gives no ID receives 1, the first value after the restarted counter.
    db().execute("INSERT INTO FRENTE (ID_MOVIMENTO) VALUES (7)");
    EXPECT_EQ(scalarText("SELECT ID FROM FRENTE"), "1");
}

TEST_F(Steps9170a9175, step_9172_without_front_end_tables_keeps_a_surviving_generator) {
    // Each table is dropped together with its own generator, except FRENTE_GEN, so the step finds
    // that one generator without its table.
    for (const std::string t : {"FRENTE", "FRENTE_FORMAS_PAGAMENTO", "FRENTE_ITENS",
                                "FRENTE_SANGRIA", "FRENTE_SUPRIMENTO", "FRENTE_TOTAL_TIPO_PGTO"}) {
        db().execute("DROP TABLE " + t);
        if (t != "FRENTE") db().execute("DROP GENERATOR " + t + "_GEN");
    }
    // This value must survive the step: the next FRENTE row receives 6.
    db().execute("SET GENERATOR FRENTE_GEN TO 5");

    const auto lines = linhasDe(CriaEstruturaTabelas9172);
    auto esperadas = linhasFrente9172();
    esperadas.erase(esperadas.begin() + 1);  // CREATE GENERATOR FRENTE_GEN: it survived
    // 9170 did not run here: 47/ to 54/ create its objects, naming 9172.
    for (const auto& l : linhas9171("9172"))
        EXPECT_NE(std::find(lines.begin(), lines.end(), l), lines.end()) << l;
    // Once the skipped CREATE GENERATOR is removed, the rest of the front-end block must still
    // open the log in order.
    EXPECT_TRUE(std::equal(esperadas.begin(), esperadas.end(), lines.begin()));
    // The first line after the front-end block is statement 20 of the step.
    EXPECT_EQ(
        lines[esperadas.size()],
        "20/ Release 9172 ALTER TABLE CONTAS_RECEBER ADD UUID_FORM_PGATO  VARCHAR(   300) ...");
    // ID 6: the surviving generator continued from 5 instead of being reset.
    db().execute("INSERT INTO FRENTE (ID_MOVIMENTO) VALUES (7)");
    EXPECT_EQ(scalarText("SELECT ID FROM FRENTE"), "6");
    EXPECT_EQ(scalarText("SELECT COUNT(*) FROM FRENTE_FORMAS_PAGAMENTO"), "22");
    // Objects from the 9171 statements that 9172 ran exist. A new COVALESCENTES row receives ID 1
    // and SITUACAO 'ABERTO' without the insert giving them.
    EXPECT_TRUE(tableExists(db(), "VENDA_SORTEIOS"));
    EXPECT_TRUE(tableExists(db(), "COVALESCENTES"));
    db().execute("INSERT INTO COVALESCENTES (NOME_ITEM) VALUES ('CADEIRA DE RODAS')");
    EXPECT_EQ(scalarText("SELECT ID || ' ' || SITUACAO FROM COVALESCENTES"), "1 ABERTO");
}

// After 9172, series 1 takes one row per environment; a second row for series 1 in environment 1
// is rejected with db::DbError.
TEST_F(Steps9170a9175, nfce_numbering_takes_one_row_per_series_and_environment) {
    linhasDe(CriaEstruturaTabelas9172);
    db().execute("INSERT INTO NFCE_NUMERACAO (SERIE, AMBIENTE, ULTIMO_NUMERO) VALUES (1, 1, 10)");
    db().execute("INSERT INTO NFCE_NUMERACAO (SERIE, AMBIENTE, ULTIMO_NUMERO) VALUES (1, 2, 3)");
    EXPECT_THROW(
        db().execute(
            "INSERT INTO NFCE_NUMERACAO (SERIE, AMBIENTE, ULTIMO_NUMERO) VALUES (1, 1, 11)"),
        db::DbError);
}

TEST_F(Steps9170a9175, step_9173_writes_the_credit_codes_and_natures_and_repeats_the_codes) {
    // A full run writes 13 credit codes. A second full run doubles them to 26, while the FCP table
    // stays at its 5 rows.
    runAll();
    EXPECT_EQ(scalarText("SELECT COUNT(*) FROM CRED_PRES_IBSCBS"), "13");
    // In SQL, || with a null yields null, so every nullable column is turned into the text 'null'
    // to keep the row's line from vanishing.
    EXPECT_EQ(lista("SELECT ID || ':' || CCREDPRES || ':' || DESCRICAO || ':' || "
                    "COALESCE(CAST(P_CRED_CBS AS VARCHAR(20)), 'null') || ':' || "
                    "COALESCE(CAST(P_CRED_IBS AS VARCHAR(20)), 'null') || ':' || "
                    "COALESCE(CCLASS_NOTA_REF, 'null') || ':' || D_INI_VIG AS L FROM "
                    "CRED_PRES_IBSCBS WHERE ID IN (1, 3, 8, 13) ORDER BY ID"),
              "1:1:Aquisição de produtor rural PF não contribuinte:null:null:410014:2025-06-23 | "
              "3:3:Crédito presumido resíduos recicláveis:7.0000:7.0000:410016:2025-06-23 | "
              "8:8:Crédito presumido ZFM - alíquota zero Art.447:null:null:cClass de aliquota "
              "zero:2025-06-23 | 13:13:Crédito presumido ALC Indústria Art.467:7.0000:null:null:"
              "2025-06-23");
    // CREDIT_PRES_IBSCBS reads back as 'S' followed by two spaces, so the expected text keeps that
    // padding.
    EXPECT_EQ(lista("SELECT ID || ':' || CFOP || ':' || CCREDPRES_IBSCBS || ':' || "
                    "CREDIT_PRES_IBSCBS || ':' || VISIVEL || ':' || COALESCE(MENSAGEM_FIXA, "
                    "'null') AS L FROM NATUREZA_OPERACAO WHERE ID >= 50 ORDER BY ID"),
              "50:1102:01:S  :S:null | 51:1101:01:S  :S:null | 52:1102:01:S  :S:null | "
              "53:1101:01:S  :S:null | 54:1102:03:S  :S:null | 55:1102:03:S  :S:null | "
              "60:1949:03:S  :S:null");
    // The FCP rows refuse a second insert; the credit codes take 13 more rows.
    EXPECT_EQ(lista("SELECT UF_DESTINO || ' ' || ALIQUOTA AS L FROM TRIBUTACAO_INTER_FCP ORDER BY "
                    "ID"),
              "RJ 2.00 | AL 2.00 | MA 2.00 | PI 1.00 | SE 1.00");
    // This second full run is what makes the counts 26 and 5.
    runAll();
    EXPECT_EQ(scalarText("SELECT COUNT(*) FROM CRED_PRES_IBSCBS"), "26");
    EXPECT_EQ(scalarText("SELECT COUNT(*) FROM TRIBUTACAO_INTER_FCP"), "5");
}

// EMITENTE loses its EMAIL column and the FCP table and its generator are dropped. Step 9175 then
// logs nothing and does not recreate the table.
TEST_F(Steps9170a9175, step_9175_stops_before_its_first_statement_when_the_issuer_cannot_be_read) {
    runAll();
    db().execute("DROP TABLE TRIBUTACAO_INTER_FCP");
    db().execute("DROP GENERATOR TRIBUTACAO_INTER_FCP_GEN");
    db().execute("ALTER TABLE EMITENTE DROP EMAIL");
    EXPECT_EQ(linhasDe(CriaEstruturaTabelas9175), kSemLinhas);
    EXPECT_FALSE(tableExists(db(), "TRIBUTACAO_INTER_FCP"));
}

// The 2025 rates: the products of an issuer in RN, PI or MA, and every issuer's interstate rows.
struct Caso9175 {
    // State written to EMITENTE.UF before the step runs.
    const char* uf;
    // Line the step must log before its fixed lines, when the issuer's state has products to move.
    const char* linhaProdutos;  // nullptr: none
    const char* produtos;       // ID:ICMS:ECF_ICMS_ST after the step
};

// Runs the same fixture once for each state case listed below.
class Step9175PorEstado : public Steps9170a9175, public ::testing::WithParamInterface<Caso9175> {};

TEST_P(Step9175PorEstado, moves_the_issuer_states_products_and_every_interstate_rate) {
    // Steps 9170 to 9174 run first, so that 9175 meets the structure it follows.
    for (auto step : {CriaEstruturaTabelas9170, CriaEstruturaTabelas9172, CriaEstruturaTabelas9173,
                      CriaEstruturaTabelas9174})
        linhasDe(step);
    db().execute("UPDATE EMITENTE SET UF = :UF", {{"UF", std::string(GetParam().uf)}});
    // Seven products, with ICMS as a number and ECF_ICMS_ST as text. Product 3 uses a comma
    // decimal ('17,5'), and product 6 pairs ICMS 12 with '22'.
    int id = 1;
    for (const auto& [icms, ecf] :
         std::vector<std::pair<std::string, std::string>>{{"17", "17"},
                                                          {"18", "18"},
                                                          {"17.5", "17,5"},
                                                          {"21", "21"},
                                                          {"22", "22"},
                                                          {"12", "22"},
                                                          {"7", "7"}})
        db().execute("INSERT INTO PRODUTOS (ID, ICMS, ECF_ICMS_ST) VALUES (" +
                     std::to_string(id++) + ", " + icms + ", '" + ecf + "')");
    // One interstate row per origin, each at 18 whatever the issuer's state. After the step RN
    // reads 20, PI 22.5 and MA 23, while SP keeps 18.
    id = 1;
    for (const char* uf : {"RN", "PI", "MA", "SP"})
        db().execute(std::string("INSERT INTO TRIBUTACAO_INTERESTADUAL (ID, UF_ORIGEM, UF_DESTINO, "
                                 "ALIQUOTA) VALUES (") +
                     std::to_string(id++) + ", '" + uf + "', '" + uf + "', 18)");

    // For RN the expected log is the RN product line followed by kLinhas9175; for SP it is
    // kLinhas9175 alone.
    auto esperadas = kLinhas9175;
    if (GetParam().linhaProdutos) esperadas.insert(esperadas.begin(), GetParam().linhaProdutos);
    EXPECT_EQ(linhasDe(CriaEstruturaTabelas9175), esperadas);
    EXPECT_EQ(
        lista("SELECT ID || ':' || ICMS || ':' || ECF_ICMS_ST AS L FROM PRODUTOS ORDER BY ID"),
        GetParam().produtos);
    EXPECT_EQ(lista("SELECT UF_ORIGEM || ' ' || ALIQUOTA AS L FROM TRIBUTACAO_INTERESTADUAL ORDER "
                    "BY ID"),
              "RN 20.00 | PI 22.50 | MA 23.00 | SP 18.00");
    EXPECT_EQ(scalarText("SELECT COUNT(*) FROM TRIBUTACAO_INTER_FCP"), "5");
}

// Each case is named by its state. Under RN only products 1 and 2 (17 and 18) move to 20. Under PI
// only products 3 and 4 (17.5 and 21) move to 22.5.
INSTANTIATE_TEST_SUITE_P(
    Estados, Step9175PorEstado,
    ::testing::Values(
        Caso9175{"RN", "Release 9175 1/ update PRODUTOS set ICMS RN => 20  ...",
                 "1:20.00:20 | 2:20.00:20 | 3:17.50:17,5 | 4:21.00:21 | 5:22.00:22 | 6:12.00:22 | "
                 "7:7.00:7"},
        Caso9175{"PI", "Release 9175 2/ update PRODUTOS set ICMS PI => 22.5  ...",
                 "1:17.00:17 | 2:18.00:18 | 3:22.50:22,5 | 4:22.50:22,5 | 5:22.00:22 | "
                 "6:12.00:22 | 7:7.00:7"},
        // MA selects by ICMS 22 or 18 but by ECF_ICMS_ST '17' or '18': product 6 ('22' at 12 %)
        // stays, product 1 (17 %, '17') moves.
        Caso9175{"MA", "Release 9175 3/ update PRODUTOS set ICMS MA => 23  ...",
                 "1:23.00:23 | 2:23.00:23 | 3:17.50:17,5 | 4:21.00:21 | 5:23.00:23 | 6:12.00:22 | "
                 "7:7.00:7"},
        Caso9175{"SP", nullptr,
                 "1:17.00:17 | 2:18.00:18 | 3:17.50:17,5 | 4:21.00:21 | 5:22.00:22 | 6:12.00:22 | "
                 "7:7.00:7"}),
    [](const auto& info) { return std::string(info.param.uf); });

}  // namespace
}  // namespace quor::test
