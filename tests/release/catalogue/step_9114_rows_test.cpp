// The rows step 9114 writes: defaults into empty tables only, modules, the cost-centre
// migration and the receipt generator.
#include <gmock/gmock.h>

#include "catalogue/catalogue.h"
#include "schema_expectations.h"

namespace quor::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Takes the fixture's default template, not the build-9113 copy the schema tests use. SetUp runs
// CriaEstruturaTabelaProdutoMovimentacao before every test, so each call to step 9114 below meets
// a database that step has already changed.
class Step9114Rows : public CatalogueFixture {
protected:
    void SetUp() override { release::CriaEstruturaTabelaProdutoMovimentacao(ctx); }

    // Reads the query's single value as an integer. It is used for COUNT, for MAX and, in the
    // key-trigger test, for one looked-up ID.
    int64_t count(const std::string& sql) { return db().scalar(sql)->asInt(); }
    // Gathers the first column of every row as text, in the order the query returns them. The SQL
    // concatenates columns, so each row becomes one string that ElementsAre can compare, such as
    // "1 1 BANCO DO BRASIL S.A.".
    std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> values;
        for (const auto& r : db().query(sql)) values.push_back(r[0].asString());
        return values;
    }
};

// A first run, with these tables empty, must insert every default row. The bank list skips ID 9,
// so IDs run 1 to 8 and then 10 to 12: eleven rows.
TEST_F(Step9114Rows, fills_empty_tables_with_the_default_rows) {
    release::CriaEstruturaTabelas9114(ctx);

    auto fornecedor = db().query(
        "SELECT FANTASIA, MUNICIPIO, CODIGO_MUNICIPIO, CEP, UF FROM FORNECEDOR "
        "WHERE ID_FORNECEDOR = 0");
    ASSERT_EQ(fornecedor.size(), 1u);
    EXPECT_EQ(fornecedor[0]["FANTASIA"].asString(), "FORNECEDOR PADRAO");
    EXPECT_EQ(fornecedor[0]["CODIGO_MUNICIPIO"].asInt(), 2930105);

    EXPECT_THAT(
        column("SELECT ID || ' ' || BANCO || ' ' || DESCRICAO_BANCO FROM BANCO ORDER BY ID"),
        ElementsAre("1 1 BANCO DO BRASIL S.A.", "2 104 CAIXA ECONÔMICA FEDERAL",
                    "3 4 BANCO DO NORDESTE DO BRASIL S.A.", "4 237 BANCO BRADESCO S.A.",
                    "5 341 BANCO ITAU S.A.", "6 409 UNIBANCO - UNIAO DE BANCOS BRASILEIROS S.A.",
                    "7 745 BANCO CITIBANK S.A.", "8 399 HSBC BANK BRASIL S.A.",
                    "10 347 BANCO SUDAMERIS", "11 356 BANCO REAL", "12 756 SICCOB-COOPERE"));
    EXPECT_THAT(column("SELECT ID || ' ' || DESCRICAO_CONTA || ' ' || VINCULADO || ' ' || SALDO "
                       "FROM CONTA_CAIXA"),
                ElementsAre("1 CONTA CAIXA 0.00 0.00"));
    EXPECT_THAT(column("SELECT ID || ' ' || DIA_BASE || ' ' || NOME_CARTAO || ' ' || STATUS || "
                       "' ' || LIMITE FROM BANCO_CARTAO"),
                ElementsAre("1 25 MASTER CARD ATIVO 10000.00"));
    // COALESCE is needed because concatenating a NULL makes the whole string NULL, and VINCULADO
    // of this row is expected to be NULL.
    EXPECT_THAT(column("SELECT ID || ' ' || ID_BANCO || ' ' || TITULAR || ' ' || "
                       "COALESCE(VINCULADO, 'NULL') || ' ' || DESCRICAO_CONTA "
                       "FROM BANCO_CONTA_BANCARIA"),
                ElementsAre("1 14 NOME DO TITULAR DA CONTA NULL SICCOB"));

    // The chart: 43 accounts in ID order; a sample of rows with accents and NULLs.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PLANO_CONTAS"), 43);
    // Together with the count, this pins that the defaults end at ID 43, which the cost-centre
    // test relies on when it reads new accounts with ID > 43.
    EXPECT_EQ(count("SELECT MAX(ID) FROM PLANO_CONTAS"), 43);
    // '|' separates the fields because descriptions hold spaces.
    const auto plano = column(
        "SELECT CONTA || '|' || INDICE || '|' || ARVORE || '|' || DESCRICAO || '|' || "
        "COALESCE(TIPO, 'NULL') || '|' || DC || '|' || COALESCE(TRIM(OPERACIONAL), 'NULL') "
        "FROM PLANO_CONTAS WHERE ID IN (1, 6, 15, 26, 28, 33, 42) ORDER BY ID");
    EXPECT_THAT(plano, ElementsAre("1|1|N1|ATIVO|NULL|C|NULL",
                                   "1.1.1.03|11103|CONTA|APLICAÇÕES FINANCEIRAS|NULL|C|NULL",
                                   "2.1.01|2101|CONTA|ALUGUEL|FIXA|D|S",
                                   "2.1.12|2112|CONTA|FORNECEDORES|FORNECEDOR|D|NULL",
                                   "2.1.14|2114|CONTA|MANUTENÇÃO VEICULO|VARIAVEL|D|S",
                                   "2.1.19|2119|CONTA|FUNIONARIOS|FIXA|D|S",
                                   "3.2|32|N1|CUSTOS DE MERCADORIAS/SERVIÇOS|NULL|R|NULL"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM PLANO_CONTAS WHERE DC = 'D' AND ARVORE = 'CONTA'"), 23);

    EXPECT_THAT(
        column("SELECT GRUPO || '/' || DESCRICAO || '/' || STATUS FROM USUARIO_MODULOS "
               "ORDER BY ID"),
        ElementsAre("Contas/Editar Contas a Pagar/Livre", "Contas/Baixar Cheque Empresa/Livre"));
}

// Reruns the step after its default rows are replaced by others. A table that already holds rows
// must keep them unchanged.
TEST_F(Step9114Rows, tables_already_holding_rows_get_no_defaults) {
    // The step's own tables exist already (an earlier, interrupted run) with other rows.
    release::CriaEstruturaTabelas9114(ctx);
    for (const char* sql :
         {"DELETE FROM BANCO", "DELETE FROM PLANO_CONTAS", "DELETE FROM CONTA_CAIXA",
          "DELETE FROM BANCO_CARTAO", "DELETE FROM BANCO_CONTA_BANCARIA",
          "INSERT INTO BANCO (ID, BANCO, DESCRICAO_BANCO) VALUES (50, 77, 'MEU BANCO')",
          "INSERT INTO PLANO_CONTAS (ID, CONTA, INDICE, ARVORE, DESCRICAO, DC) VALUES "
          "(1, '9', 9, 'N1', 'UNICA', 'R')",
          "INSERT INTO CONTA_CAIXA (ID, DESCRICAO_CONTA) VALUES (3, 'GAVETA')",
          "INSERT INTO BANCO_CARTAO (ID, NOME_CARTAO) VALUES (9, 'VISA')"})
        db().execute(sql);
    // Drains the first run's lines, so the check at the end sees only the second run's.
    takeLines();

    release::CriaEstruturaTabelas9114(ctx);

    EXPECT_EQ(count("SELECT COUNT(*) FROM BANCO"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PLANO_CONTAS"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CONTA_CAIXA"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BANCO_CARTAO"), 1);
    // This table stays at zero although the DELETE left it empty, so the second run does not
    // refill it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BANCO_CONTA_BANCARIA"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FORNECEDOR"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM USUARIO_MODULOS"), 2);
    // On a rerun the alter block is the only work logged.
    EXPECT_THAT(takeLines(), ElementsAre("Release 9114 39 Bloco Alter nas tabs ..."));
}

// Payable 1 points at 5.01 ALUGUEL, and ALUGUEL is already default account 2.1.01, so the payable
// is expected to move there. Payable 2 keeps 5.02 even though LUZ becomes a new account. LUZ and
// PADARIA become 2.1.24 and 2.1.25, each with INDICE equal to the code without dots.
TEST_F(Step9114Rows, cost_centres_repoint_payables_to_named_accounts_and_become_new_accounts) {
    // The new accounts take their IDs from the key trigger right after the 43 defaults were
    // inserted with explicit IDs: this also pins that the generator has passed them.
    for (const char* sql : {
             "INSERT INTO CENTRO_CUSTO (ID, CONTA, DESCRICAO, DC, TIPO, OPERACIONAL) VALUES "
             "(1, '5.01', 'ALUGUEL', 'D', 'FIXA', 'S')",
             "INSERT INTO CENTRO_CUSTO (ID, CONTA, DESCRICAO, DC, TIPO, OPERACIONAL) VALUES "
             "(2, '5.02', 'LUZ', 'D', 'FIXA', 'S')",
             "INSERT INTO CENTRO_CUSTO (ID, CONTA, DESCRICAO, DC, TIPO, OPERACIONAL) VALUES "
             "(3, '5.03', 'PADARIA', 'D', 'VARIAVEL', NULL)",
             "INSERT INTO CENTRO_CUSTO (ID, CONTA, DESCRICAO, DC, TIPO, OPERACIONAL) VALUES "
             "(4, '6.01', 'VENDAS', 'C', NULL, NULL)",
             "INSERT INTO CONTAS_PAGAR (ID, DESCRICAO, VALOR, CENTRO_CUSTO) VALUES "
             "(1, 'ALUGUEL MARCO', 900, '5.01')",
             "INSERT INTO CONTAS_PAGAR (ID, DESCRICAO, VALOR, CENTRO_CUSTO) VALUES "
             "(2, 'CONTA DE LUZ', 120, '5.02')",
         })
        db().execute(sql);

    release::CriaEstruturaTabelas9114(ctx);

    EXPECT_THAT(column("SELECT CENTRO_CUSTO FROM CONTAS_PAGAR ORDER BY ID"),
                ElementsAre("2.1.01", "5.02"));
    EXPECT_THAT(
        column("SELECT CONTA || '|' || INDICE || '|' || DESCRICAO || '|' || "
               "COALESCE(TIPO, 'NULL') || '|' || DC || '|' || "
               "COALESCE(TRIM(OPERACIONAL), 'NULL') FROM PLANO_CONTAS WHERE ID > 43 ORDER BY ID"),
        ElementsAre("2.1.24|2124|LUZ|FIXA|D|S", "2.1.25|2125|PADARIA|VARIAVEL|D|NULL"));
    // VENDAS is the only credit-side (DC 'C') cost centre and must not become an account.
    EXPECT_THAT(column("SELECT DESCRICAO FROM PLANO_CONTAS"), Not(Contains("VENDAS")));
}

TEST_F(Step9114Rows, receipt_generator_follows_the_largest_receipt) {
    release::CriaEstruturaTabelas9114(ctx);
    EXPECT_EQ(generatorValue(db(), "RECIBO_PAGAR_GEN"), 0) << "no receipt: generator untouched";

    // The IDs are inserted as 3, 57, 12, so the largest is not the last one: a generator set from
    // the last row would read 12, not 57.
    for (int id : {3, 57, 12})
        db().execute("INSERT INTO RECIBO_PAGAR (ID, VALOR) VALUES (:ID, 1)", {{"ID", id}});
    release::CriaEstruturaTabelas9114(ctx);

    EXPECT_EQ(generatorValue(db(), "RECIBO_PAGAR_GEN"), 57);
    // A NULL ID lets RECIBO_PAGAR_ID draw 57 + 1 = 58, which shows that the key trigger uses this
    // same generator.
    db().execute("INSERT INTO RECIBO_PAGAR (ID, VALOR) VALUES (NULL, 2)");
    EXPECT_EQ(count("SELECT MAX(ID) FROM RECIBO_PAGAR"), 58);
}

// Deleting receipt 1 must remove its rows from all six settlement tables and leave receipt 2's
// rows in place.
TEST_F(Step9114Rows, deleting_a_receipt_deletes_its_settlement_rows) {
    release::CriaEstruturaTabelas9114(ctx);
    const char* settlements[] = {"RECIBO_PAGAR_ITENS",   "RECIBO_PAGAR_CH_EMPR",
                                 "RECIBO_PAGAR_CH_TERC", "RECIBO_PAGAR_DEBITO",
                                 "RECIBO_PAGAR_PGTOS",   "RECIBO_PAGAR_CARTAO"};
    db().execute("INSERT INTO RECIBO_PAGAR (ID) VALUES (1)");
    db().execute("INSERT INTO RECIBO_PAGAR (ID) VALUES (2)");
    for (const std::string table : settlements)
        for (int recibo : {1, 2})
            db().execute("INSERT INTO " + table + " (ID, ID_RECIBO_BAIXA) VALUES (0, :R)",
                         {{"R", recibo}});

    db().execute("DELETE FROM RECIBO_PAGAR WHERE ID = 1");

    for (const std::string table : settlements) {
        SCOPED_TRACE(table);
        EXPECT_EQ(count("SELECT COUNT(*) FROM " + table + " WHERE ID_RECIBO_BAIXA = 1"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM " + table + " WHERE ID_RECIBO_BAIXA = 2"), 1);
    }
}

// In each table, NULL and 0 get the next generator values and an explicit 900 is kept.
// BANCO_CARTAO's default row (ID 1) is deleted first, and the expected 1 and 2 show that its
// default insert did not move the generator.
TEST_F(Step9114Rows, key_triggers_fill_missing_ids) {
    release::CriaEstruturaTabelas9114(ctx);
    for (const std::string table :
         {"BANCO_CARTAO", "RECIBO_PAGAR_CARTAO", "RECIBO_PAGAR_CH_EMPR", "RECIBO_PAGAR_CH_TERC",
          "RECIBO_PAGAR_DEBITO", "RECIBO_PAGAR_PGTOS", "RECIBO_PAGAR_ITENS", "FINANCEIRO_MOV",
          "ETIQUETAS_BOBINA"}) {
        SCOPED_TRACE(table);
        db().execute("DELETE FROM " + table);
        db().execute("INSERT INTO " + table + " (ID) VALUES (NULL)");
        db().execute("INSERT INTO " + table + " (ID) VALUES (0)");
        db().execute("INSERT INTO " + table + " (ID) VALUES (900)");
        EXPECT_THAT(column("SELECT ID FROM " + table + " ORDER BY ID"),
                    ElementsAre("1", "2", "900"));
    }
    // CONTAS_PAGAR_INSERT must fill a NULL ID from GEN_CONTAS_PAGAR, so right after the insert the
    // generator's current value equals the new row's ID.
    db().execute("INSERT INTO CONTAS_PAGAR (ID, DESCRICAO) VALUES (NULL, 'X')");
    EXPECT_EQ(count("SELECT ID FROM CONTAS_PAGAR WHERE DESCRICAO = 'X'"),
              generatorValue(db(), "GEN_CONTAS_PAGAR"));
}

}  // namespace
}  // namespace quor::test
