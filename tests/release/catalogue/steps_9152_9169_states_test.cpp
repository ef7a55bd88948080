// The state-specific data of steps 9161 and 9165 to 9168: the product rate change that only an
// issuer of the named states gets (its UF compared exactly), and the internal interstate rates
// and ICMS rate table that every issuer gets.
#include <gtest/gtest.h>

#include "steps_9152_9169_fixture.h"

namespace quor::test {
namespace {

using namespace release;

// Products at the rates the statements select on, as ICMS/ECF_ICMS_ST, in ID order.
const char* const kProdutos[][2] = {{"17", "17"}, {"18", "18"},     {"19", "19"}, {"20", "20"},
                                    {"21", "21"}, {"17.5", "17,5"}, {"12", "12"}};

// Runs every step up to 9169 once and discards their lines. Each test then reruns single steps on
// a fully aligned database and reads only what those reruns write.
class Estados : public Base9151 {
protected:
    Estados() {
        runSteps9152a9169();
        takeLines();
        int id = 0;
        // For each state in kEstadosIbpt, seeds one internal row (origin equal to destination) at
        // 17 and, for every state but GO, a row from GO at 12. The GO rows take the incremented ID
        // plus 100, so with a first state other than GO the IDs run 1 then 102, then 3 then 104,
        // keeping the two series apart. The rate test's last check relies on these GO rows keeping
        // 12.
        for (const char* uf : kEstadosIbpt) {
            db().execute(
                "INSERT INTO TRIBUTACAO_INTERESTADUAL (ID, UF_ORIGEM, UF_DESTINO, ALIQUOTA) "
                "VALUES (:ID, :UF, :UF, 17)",
                {{"ID", ++id}, {"UF", uf}});
            if (std::string(uf) != "GO")
                db().execute(
                    "INSERT INTO TRIBUTACAO_INTERESTADUAL (ID, UF_ORIGEM, UF_DESTINO, ALIQUOTA) "
                    "VALUES (:ID, 'GO', :UF, 12)",
                    {{"ID", ++id + 100}, {"UF", uf}});
        }
    }

    // Deletes every product and reinserts the seven of kProdutos with IDs 1 to 7, so each case
    // starts from the same rates whatever the previous case changed.
    void repoeProdutos() {
        db().execute("DELETE FROM PRODUTOS");
        int id = 0;
        for (const auto& [icms, ecf] : kProdutos)
            db().execute("INSERT INTO PRODUTOS (ID, ICMS, ECF_ICMS_ST) VALUES (:ID, :ICMS, :ECF)",
                         {{"ID", ++id}, {"ICMS", icms}, {"ECF", ecf}});
    }
    // Joins ICMS, cast to one decimal, with ECF_ICMS_ST for each product in ID order, giving for
    // example "17.5/17,5" or "17.0/17". When nothing changed, the result equals kIntocados.
    std::string produtos() {
        return scalarText(
            "SELECT LIST(CAST(ICMS AS NUMERIC(18,1)) || '/' || ECF_ICMS_ST, ' ') FROM (SELECT * "
            "FROM PRODUTOS ORDER BY ID)");
    }
    // Lists only internal rows whose origin occurs in ufs, ordered by ID, as in "GO=17.0". ufs is
    // pasted into an SQL literal, so it may hold only space-separated state codes.
    std::string interestaduais(const std::string& ufs) {
        return scalarText(
            "SELECT LIST(UF_ORIGEM || '=' || CAST(ALIQUOTA AS NUMERIC(18,1)), ' ') FROM (SELECT * "
            "FROM TRIBUTACAO_INTERESTADUAL WHERE UF_ORIGEM = UF_DESTINO AND '" +
            ufs + "' CONTAINING UF_ORIGEM ORDER BY ID)");
    }
};

struct Caso {
    const char* uf;
    void (*passo)(StepContext&);
    const char* produtos;  // after the step
    const char* linha;     // the product line, empty when none
};

// The products exactly as repoeProdutos leaves them, rendered by produtos(): the expected result
// of any step that leaves the issuer's products alone.
const char* const kIntocados = "17.0/17 18.0/18 19.0/19 20.0/20 21.0/21 17.5/17,5 12.0/12";

TEST_F(Estados, only_an_issuer_of_the_named_states_changes_its_product_rates) {
    // Cases run in order on one database, and only the products and the UF are reset between them.
    // For example, AC under 9161 raises the 17 and 18 products to 19 and leaves the rest. "se" and
    // "" change nothing, because the UF is compared exactly.
    const Caso casos[] = {
        // 2023 (step 9161): one statement per rate.
        {"AC", CriaEstruturaTabelas9161,
         "19.0/19 19.0/19 19.0/19 20.0/20 21.0/21 17.5/17,5 12.0/12",
         "8/ Release 9161 update PRODUTOS set ICMS  ..."},
        {"TO", CriaEstruturaTabelas9161,
         "20.0/20 20.0/20 19.0/19 20.0/20 21.0/21 17.5/17,5 12.0/12",
         "8/ Release 9161 update PRODUTOS set ICMS  ..."},
        {"PI", CriaEstruturaTabelas9161,
         "21.0/21 21.0/21 19.0/19 20.0/20 21.0/21 17.5/17,5 12.0/12",
         "8/ Release 9161 update PRODUTOS set ICMS  ..."},
        {"SE", CriaEstruturaTabelas9161,
         "22.0/22 22.0/22 19.0/19 20.0/20 21.0/21 17.5/17,5 12.0/12",
         "8/ Release 9161 update PRODUTOS set ICMS  ..."},
        {"GO", CriaEstruturaTabelas9161, kIntocados, ""},
        {"SP", CriaEstruturaTabelas9161, kIntocados, ""},
        {"MG", CriaEstruturaTabelas9161, kIntocados, ""},
        {"se", CriaEstruturaTabelas9161, kIntocados, ""},
        {"", CriaEstruturaTabelas9161, kIntocados, ""},
        // 2024.
        {"CE", CriaEstruturaTabelas9165,
         "20.0/20 20.0/20 19.0/19 20.0/20 21.0/21 17.5/17,5 12.0/12",
         "Release 9165 4/ update PRODUTOS set ICMS CE, PB, TO => 20 ..."},
        {"TO", CriaEstruturaTabelas9165,
         "20.0/20 20.0/20 19.0/19 20.0/20 21.0/21 17.5/17,5 12.0/12",
         "Release 9165 4/ update PRODUTOS set ICMS CE, PB, TO => 20 ..."},
        {"PE", CriaEstruturaTabelas9165,
         "20.5/20,5 20.5/20,5 19.0/19 20.0/20 21.0/21 17.5/17,5 12.0/12",
         "Release 9165 5/ update PRODUTOS set ICMS PE => 20.5 ..."},
        {"RO", CriaEstruturaTabelas9165,
         "17.0/17 18.0/18 19.0/19 20.0/20 19.5/19,5 19.5/19,5 12.0/12",
         "Release 9165 6/ update PRODUTOS set ICMS RO => 19.5 ..."},
        {"RN", CriaEstruturaTabelas9165,
         "18.0/18 18.0/18 19.0/19 18.0/18 21.0/21 17.5/17,5 12.0/12",
         "Release 9165 7/ update PRODUTOS set ICMS RN => 18  ..."},
        {"DF", CriaEstruturaTabelas9165,
         "20.0/20 20.0/20 19.0/19 20.0/20 21.0/21 17.5/17,5 12.0/12",
         "Release 9165 8/ update PRODUTOS set ICMS DF => 20  ..."},
        {"SC", CriaEstruturaTabelas9165, kIntocados, ""},
        {"BA", CriaEstruturaTabelas9166,
         "17.0/17 20.5/20,5 20.5/20,5 20.0/20 21.0/21 17.5/17,5 12.0/12",
         "Release 9166 3/ update PRODUTOS set ICMS BA => 20,5 ..."},
        {"MA", CriaEstruturaTabelas9166,
         "17.0/17 22.0/22 19.0/19 22.0/22 21.0/21 17.5/17,5 12.0/12",
         "Release 9166 4/ update PRODUTOS set ICMS MA => 22 ..."},
        {"SP", CriaEstruturaTabelas9166,
         "17.0/17 18.0/18 18.0/18 20.0/20 21.0/21 17.5/17,5 12.0/12",
         "Release 9166 5/ update PRODUTOS set ICMS SP => 18 ..."},
        {"MG", CriaEstruturaTabelas9166, kIntocados, ""},
        {"RJ", CriaEstruturaTabelas9167,
         "17.0/17 20.0/20 20.0/20 20.0/20 21.0/21 17.5/17,5 12.0/12",
         "Release 9167 1/ update PRODUTOS set ICMS RJ => 20 ..."},
        {"PR", CriaEstruturaTabelas9167,
         "17.0/17 19.5/19,5 19.5/19,5 20.0/20 21.0/21 17.5/17,5 12.0/12",
         "Release 9167 2/ update PRODUTOS set ICMS PR => 19,5 ..."},
        {"GO", CriaEstruturaTabelas9168,
         "19.0/19 19.0/19 19.0/19 20.0/20 21.0/21 17.5/17,5 12.0/12",
         "Release 9168 1/ update PRODUTOS set ICMS GO => 19 ..."},
        {"DF", CriaEstruturaTabelas9168, kIntocados, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string("UF '") + c.uf + "'");
        repoeProdutos();
        defineUf(c.uf);
        std::vector<std::string> linhasProdutos;
        // Only lines containing "update PRODUTOS" are kept, so each case checks just its one
        // product line and ignores the rest of the step's log.
        for (const auto& l : linhasDe(c.passo))
            if (l.find("update PRODUTOS") != std::string::npos) linhasProdutos.push_back(l);
        EXPECT_EQ(produtos(), c.produtos);
        // An empty linha means the step must write no product line at all.
        EXPECT_EQ(linhasProdutos,
                  c.linha[0] ? std::vector<std::string>{c.linha} : std::vector<std::string>{});
    }
}

TEST_F(Estados, every_issuer_gets_the_internal_interstate_rates_and_the_rate_table) {
    defineUf("SC");
    // The rate table is emptied so that its contents after 9161 come from that step alone. 9165
    // and 9166 then delete and refill it themselves, ending with 15 rates that add 19,5 and 20,5.
    db().execute("DELETE FROM TRIBUTACAO");
    linhasDe(CriaEstruturaTabelas9161);
    // The issuer is SC, yet other states' internal rates still change: GO keeps its seeded 17
    // after 9161 and reads 19.0 after 9168, and SP reads 18.0 after 9166.
    EXPECT_EQ(interestaduais("AC AL AM BA MA PA PR PI RN RR SE TO GO SP"),
              "AC=19.0 AL=19.0 AM=20.0 BA=19.0 GO=17.0 MA=20.0 PA=19.0 PI=21.0 PR=19.0 RN=20.0 "
              "RR=20.0 SE=22.0 SP=17.0 TO=20.0");
    EXPECT_EQ(scalarText("SELECT LIST(ALIQUOTA, ' ') FROM (SELECT * FROM TRIBUTACAO ORDER BY ID)"),
              "0 4 7 12 17 17,5 18 19 20 21 22 25 27");

    for (auto* passo : {CriaEstruturaTabelas9165, CriaEstruturaTabelas9166,
                        CriaEstruturaTabelas9167, CriaEstruturaTabelas9168})
        linhasDe(passo);
    EXPECT_EQ(interestaduais("CE PB TO PE RN RO DF BA MA SP PR RJ GO AC SC"),
              "AC=19.0 BA=20.5 CE=20.0 DF=20.0 GO=19.0 MA=22.0 PB=20.0 PE=20.5 PR=19.5 RJ=20.0 "
              "RN=18.0 RO=19.5 SC=17.0 SP=18.0 TO=20.0");
    EXPECT_EQ(scalarText("SELECT LIST(ALIQUOTA, ' ') FROM (SELECT * FROM TRIBUTACAO ORDER BY ID)"),
              "0 4 7 12 17 17,5 18 19 19,5 20 20,5 21 22 25 27");
    // The rows between two different states keep their rate.
    EXPECT_EQ(scalarText("SELECT COUNT(*) FROM TRIBUTACAO_INTERESTADUAL WHERE UF_ORIGEM <> "
                         "UF_DESTINO AND ALIQUOTA <> 12"),
              "0");
}

TEST_F(Estados, an_issuer_read_that_fails_ends_the_step_before_its_first_statement) {
    // Dropping UF makes the issuer's read fail. The rate table is emptied before each step, so an
    // empty log together with an empty table shows the step stopped before any statement, 9160's
    // first ALTER included.
    db().execute("ALTER TABLE EMITENTE DROP UF");
    for (auto* passo :
         {CriaEstruturaTabelas9160, CriaEstruturaTabelas9161, CriaEstruturaTabelas9165,
          CriaEstruturaTabelas9166, CriaEstruturaTabelas9167, CriaEstruturaTabelas9168}) {
        db().execute("DELETE FROM TRIBUTACAO");
        EXPECT_TRUE(linhasDe(passo).empty());
        EXPECT_EQ(scalarText("SELECT COUNT(*) FROM TRIBUTACAO"), "0");
    }
}

}  // namespace
}  // namespace quor::test
