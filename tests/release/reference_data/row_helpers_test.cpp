// The row helpers and the issuer lookup on the base schema (local server).
#include "reference_data/row_helpers.h"

#include <gtest/gtest.h>

#include "base_schema.h"
#include "release/update_run/update_run_fixture.h"
#include "support/test_database.h"

namespace quor::release::test {
namespace {

// The chart of accounts as step 9114 creates it, reduced to the columns the helpers use.
const char* const kPlanoContas = R"SQL(
CREATE TABLE PLANO_CONTAS (
    ID INTEGER,
    CONTA VARCHAR(20),
    INDICE INTEGER,
    ARVORE VARCHAR(10),
    DESCRICAO VARCHAR(60),
    TIPO VARCHAR(20),
    DC CHAR(1),
    OPERACIONAL CHAR(1)
);
)SQL";

// Builds the base schema plus PLANO_CONTAS, with RowHelpers sending its statements through a
// runner that records its log in op.
class RowHelpersTest : public ::testing::Test {
protected:
    RowHelpersTest() {
        database.run(sample::baseSchemaScript());
        database.run(kPlanoContas);
    }
    db::Connection& c() { return database.connection(); }
    int count(const std::string& sql) { return static_cast<int>(c().scalar(sql)->asInt()); }
    std::string text(const std::string& sql) { return c().scalar(sql)->asString(); }

    quor::test::TestDatabase database;
    RecordingOperator op;
    StatementRunner run{[this]() -> db::Connection& { return database.connection(); }, op};
    RowHelpers rows{run};
};

// CodigoConta joins the first digit, the second digit and the next two digits with dots. So 21
// gives "2.1.", 5 gives "5..", 21245 drops its fifth digit to "2.1.24", and 2101 keeps the zero of
// "01".
TEST(CodigoConta, takes_one_one_and_two_digits) {
    const std::pair<int, const char*> cases[] = {
        {5, "5.."}, {21, "2.1."}, {2124, "2.1.24"}, {21245, "2.1.24"}, {2101, "2.1.01"}};
    for (const auto& [n, code] : cases) EXPECT_EQ(RowHelpers::CodigoConta(n), code) << n;
}

// The default comes back unless the whole text is an integer that fits in int: "A" and "1.5" fail,
// "-7" passes, and "99999999999" is too large.
TEST(ConverteInteiroTest, gives_the_default_for_anything_but_a_whole_number) {
    const std::tuple<const char*, int, int> cases[] = {
        {"", 3, 3}, {"1", 3, 1}, {"A", 3, 3}, {"-7", 3, -7}, {"1.5", 3, 3}, {"99999999999", 3, 3}};
    for (const auto& [text, def, expected] : cases)
        EXPECT_EQ(ConverteInteiro(text, def), expected) << '"' << text << '"';
}

// With no modules the largest ID is 0, so the first insert gets ID 1 with status Livre. The
// existence check stops the second pass from inserting again and matches on group and description
// together.
TEST_F(RowHelpersTest, modules_start_at_1_and_are_not_inserted_twice) {
    EXPECT_EQ(rows.FnPegaMaiorModulo(), 0);
    for (int i = 0; i < 2; ++i)
        if (!rows.ChkExistModulosComplementos("Contas", "Editar Contas a Pagar"))
            rows.FnInsertModulosComplementos("Contas", "Editar Contas a Pagar");
    EXPECT_EQ(text("select ID || ' ' || GRUPO || ' ' || DESCRICAO || ' ' || STATUS from "
                   "USUARIO_MODULOS"),
              "1 Contas Editar Contas a Pagar Livre");
    // Another group is another module.
    EXPECT_FALSE(rows.ChkExistModulosComplementos("Frente", "Editar Contas a Pagar"));
    EXPECT_TRUE(op.lines.empty());
}

// With one nature at ID 41, the new one gets 42. The concatenation reads as 42, SAIDA, 5202, NAO
// TRIBUTADA, VISIVEL S, COMPLEMENTO, MOVIMENTA_ESTOQUE N.
TEST_F(RowHelpersTest, natures_get_the_next_id_visible_and_are_not_inserted_twice) {
    c().execute("INSERT INTO NATUREZA_OPERACAO (ID, NATUREZA_OPERACAO) VALUES (41, 'VENDA')");
    for (int i = 0; i < 2; ++i)
        if (!rows.ChkExistNaturezaOperacao("Complemento de IPI"))
            rows.FnInsertNaturezaOperacao("Complemento de IPI", "SAIDA", "5202", "NAO TRIBUTADA",
                                          "COMPLEMENTO", "N");
    EXPECT_EQ(count("select COUNT(*) from NATUREZA_OPERACAO"), 2);
    EXPECT_EQ(text("select ID || TIPO || CFOP || TRIBUTACAO || VISIVEL || OPERACAO || "
                   "MOVIMENTA_ESTOQUE from NATUREZA_OPERACAO where NATUREZA_OPERACAO = "
                   "'Complemento de IPI'"),
              "42SAIDA5202NAO TRIBUTADASCOMPLEMENTON");
}

// A missing table raises DbError instead of giving a default value.
TEST_F(RowHelpersTest, helpers_raise_on_a_missing_table) {
    c().execute("DROP TABLE NFCE_CONFIGURACAO");
    EXPECT_THROW(rows.FnPegaPesquisaParte(), db::DbError);
}

// With no NFCE_CONFIGURACAO row the result is "", and with a row it is that row's PESQUISA_PARTE.
TEST_F(RowHelpersTest, pesquisa_parte_is_empty_without_a_row) {
    EXPECT_EQ(rows.FnPegaPesquisaParte(), "");
    c().execute("INSERT INTO NFCE_CONFIGURACAO (ID, PESQUISA_PARTE) VALUES (1, 'S')");
    EXPECT_EQ(rows.FnPegaPesquisaParte(), "S");
}

TEST_F(RowHelpersTest, cost_centre_migration_repoints_then_creates_and_a_second_run_finishes) {
    database.run(R"SQL(
INSERT INTO PLANO_CONTAS (ID, CONTA, INDICE, ARVORE, DESCRICAO, TIPO, DC, OPERACIONAL)
    VALUES (1, '2.1.01', 2101, 'CONTA', 'ALUGUEL', 'DESPESA', 'D', 'S');
INSERT INTO PLANO_CONTAS (ID, CONTA, INDICE, ARVORE, DESCRICAO, TIPO, DC, OPERACIONAL)
    VALUES (2, '2.1.23', 2123, 'CONTA', 'OUTRAS', 'DESPESA', 'D', 'S');
INSERT INTO PLANO_CONTAS (ID, CONTA, INDICE, ARVORE, DESCRICAO, TIPO, DC, OPERACIONAL)
    VALUES (3, '2.9', 2900, 'GRUPO', 'GRUPO ALTO', 'DESPESA', 'D', 'N');
INSERT INTO CENTRO_CUSTO (ID, CONTA, DESCRICAO, DC, TIPO, OPERACIONAL) VALUES (1, '1.1', 'ALUGUEL', 'D', 'DESPESA', 'S');
INSERT INTO CENTRO_CUSTO (ID, CONTA, DESCRICAO, DC, TIPO, OPERACIONAL) VALUES (2, '1.2', 'LUZ', 'D', 'DESPESA', 'S');
INSERT INTO CENTRO_CUSTO (ID, CONTA, DESCRICAO, DC, TIPO, OPERACIONAL) VALUES (3, '1.3', 'ÁGUA', 'D', 'FIXA', 'N');
INSERT INTO CENTRO_CUSTO (ID, CONTA, DESCRICAO, DC, TIPO, OPERACIONAL) VALUES (4, '1.4', 'VENDAS', 'C', 'RECEITA', 'S');
INSERT INTO CONTAS_PAGAR (ID, CENTRO_CUSTO) VALUES (1, '1.1');
INSERT INTO CONTAS_PAGAR (ID, CENTRO_CUSTO) VALUES (2, '1.2');
INSERT INTO CONTAS_PAGAR (ID, CENTRO_CUSTO) VALUES (3, '1.4');
)SQL");
    auto payables = [&] {
        return text(
            "select LIST(CENTRO_CUSTO, ',') from (select CENTRO_CUSTO from CONTAS_PAGAR "
            "order by ID)");
    };
    // Only rows with a NULL ID are listed, which are the accounts the migration inserted, ordered
    // by INDICE.
    auto accounts = [&] {
        return text(
            "select LIST(CONTA || ' ' || INDICE || ' ' || DESCRICAO || ' ' || TIPO || ' "
            "' || OPERACIONAL, ',') from (select * from PLANO_CONTAS where ID is null "
            "order by INDICE)");
    };

    // ALUGUEL matches an existing account by description, so payable 1 moves to 2.1.01. LUZ and
    // ÁGUA get new accounts after the highest 2.1 index, 2123: 2124 and 2125, not after group
    // 2.9's 2900. VENDAS gets none, and its payable keeps 1.4.
    rows.MigraCentroCustoPlanoContas();
    // Pass 1 ran before pass 2: only ALUGUEL's payables moved; LUZ's account is new.
    EXPECT_EQ(payables(), "2.1.01,1.2,1.4");
    EXPECT_EQ(accounts(), "2.1.24 2124 LUZ DESPESA S,2.1.25 2125 ÁGUA FIXA N");

    // Pass 1 now finds LUZ's new account and moves payable 2 to 2.1.24. No account is added again:
    // 3 original plus 2 new gives 5.
    rows.MigraCentroCustoPlanoContas();
    EXPECT_EQ(payables(), "2.1.01,2.1.24,1.4");
    EXPECT_EQ(count("select COUNT(*) from PLANO_CONTAS"), 5);
}

// Users above level 0 (ADMIN and GERENTE) get a Livre row for each module, while CAIXA at level 0
// gets none. GERENTE's existing Bloqueado row is kept, and the second call adds no duplicates.
TEST_F(RowHelpersTest, permissions_go_to_users_above_level_0_and_keep_existing_rows) {
    database.run(R"SQL(
INSERT INTO USUARIO (ID, USUARIO, SENHA, NIVEL) VALUES (1, 'ADMIN', 'x', 9);
INSERT INTO USUARIO (ID, USUARIO, SENHA, NIVEL) VALUES (2, 'CAIXA', 'x', 0);
INSERT INTO USUARIO (ID, USUARIO, SENHA, NIVEL) VALUES (3, 'GERENTE', 'x', 1);
INSERT INTO USUARIO_MODULOS (ID, GRUPO, DESCRICAO, STATUS) VALUES (1, 'Frente', 'Vender', 'Livre');
INSERT INTO USUARIO_MODULOS (ID, GRUPO, DESCRICAO, STATUS) VALUES (2, 'Contas', 'Baixar', 'Livre');
INSERT INTO USUARIO_PERMISSOES (ID_USUARIO, ID_MODULO, STATUS) VALUES (3, 2, 'Bloqueado');
)SQL");
    rows.AlinhaPermissoesUsuario();
    rows.AlinhaPermissoesUsuario();
    EXPECT_EQ(text("select LIST(ID_USUARIO || '/' || ID_MODULO || ' ' || STATUS, ',') from "
                   "(select * from USUARIO_PERMISSOES order by ID_USUARIO, ID_MODULO)"),
              "1/1 Livre,1/2 Livre,3/1 Livre,3/2 Bloqueado");
    // The user list holds only the two users above level 0, with GERENTE at index 1.
    ASSERT_EQ(rows.CDSUsuarios().size(), 2u);
    EXPECT_EQ(rows.CDSUsuarios()[1].USUARIO, "GERENTE");
}

// With no issuer row, CRT defaults to 3. CidadeUF is "-" from an empty city and state, and
// EnderecoCompleto is two spaces from three empty parts.
TEST_F(RowHelpersTest, issuer_of_an_empty_emitente_has_the_record_defaults) {
    const TEmitenteVO e = CarregaEmitenteGeral(run);
    EXPECT_EQ(e.UF, "");
    EXPECT_EQ(e.CRT, 3);
    EXPECT_EQ(e.CodigoMunicipio, 0);
    EXPECT_EQ(e.CidadeUF, "-");
    EXPECT_EQ(e.EnderecoCompleto, "  ");
    EXPECT_EQ(e.HomePage, "");
}

// The address parts are joined by single spaces, and city and state by a dash. CODIGO_MUNICIPIO's
// text becomes the number 5208707, and Complemento, never inserted, is empty.
TEST_F(RowHelpersTest, issuer_is_read_from_the_first_emitente_row) {
    c().execute(
        "INSERT INTO EMITENTE (ID, FANTASIA, RAZ_SOCIAL, ENDER, ENDER_NUMERO, BAIRRO, CNPJ, UF, "
        "CODIGO_MUNICIPIO, MUNICIPIO, CRT, EMAIL, INSC_EST, TELEFONE) VALUES (1, 'MERCADO', "
        "'MERCADO LTDA', 'RUA A', '12', 'CENTRO', '12345678000195', 'GO', '5208707', 'GOIÂNIA', "
        "'X', 'a@b.c', '101', '6233')");
    const TEmitenteVO e = CarregaEmitenteGeral(run);
    EXPECT_EQ(e.UF, "GO");
    EXPECT_EQ(e.CNPJ, "12345678000195");
    EXPECT_EQ(e.CidadeUF, "GOIÂNIA-GO");
    EXPECT_EQ(e.EnderecoCompleto, "RUA A 12 CENTRO");
    EXPECT_EQ(e.CodigoMunicipio, 5208707);
    EXPECT_EQ(e.CRT, 3) << "a CRT that is not a number falls back to 3";
    EXPECT_EQ(e.IE, "101");
    EXPECT_EQ(e.Fone, "6233");
    EXPECT_EQ(e.Complemento, "");
}

}  // namespace
}  // namespace quor::release::test
