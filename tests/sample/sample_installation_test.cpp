// The sample installation's database: its issuer in every state.
#include "sample_installation.h"

#include <gtest/gtest.h>

#include "base_schema.h"
#include "plumbing/statement_runner.h"
#include "reference_data/reference_data.h"
#include "reference_data/row_helpers.h"
#include "sample_build.h"
#include "support/test_database.h"

namespace quor::sample {
namespace {

// IBGE's two-digit code of each state, which begins every municipality code of the state.
const std::map<std::string, int> kCodigoUf = {
    {"RO", 11}, {"AC", 12}, {"AM", 13}, {"RR", 14}, {"PA", 15}, {"AP", 16}, {"TO", 17},
    {"MA", 21}, {"PI", 22}, {"CE", 23}, {"RN", 24}, {"PB", 25}, {"PE", 26}, {"AL", 27},
    {"SE", 28}, {"BA", 29}, {"MG", 31}, {"ES", 32}, {"RJ", 33}, {"SP", 35}, {"PR", 41},
    {"SC", 42}, {"RS", 43}, {"MS", 50}, {"MT", 51}, {"GO", 52}, {"DF", 53}};

TEST(SampleIssuer, every_state_has_an_issuer_the_updater_reads_with_a_town_of_that_state) {
    quor::test::TestDatabase database;
    // Only the base schema is loaded, so each issuer the loop reads comes from the insertIssuer
    // call just before it.
    database.run(baseSchemaScript());
    SilentOperator op;
    // The runner takes a callback that returns the connection; here it always hands back the test
    // database's one connection.
    release::StatementRunner run{[&]() -> db::Connection& { return database.connection(); }, op};
    // The at() lookup below throws for a state missing from the map, and equal sizes keep the
    // updater's list to the 27 mapped states.
    ASSERT_EQ(std::size(release::kEstadosIbpt), kCodigoUf.size());
    for (const char* uf : release::kEstadosIbpt) {
        // Clearing first stops an earlier state's issuer from being the one read back.
        database.connection().execute("DELETE FROM EMITENTE");
        insertIssuer(database.connection(), uf);
        const release::TEmitenteVO e = release::CarregaEmitenteGeral(run);
        EXPECT_EQ(e.UF, uf);
        // Municipality codes have seven digits, so dividing by 100000 leaves the state prefix: any
        // GO code 52xxxxx gives 52.
        EXPECT_EQ(e.CodigoMunicipio / 100000, kCodigoUf.at(uf)) << uf << ": " << e.CodigoMunicipio;
        EXPECT_FALSE(e.Municipio.empty()) << uf;
    }
    // A state outside the list is rejected with std::invalid_argument.
    EXPECT_THROW(insertIssuer(database.connection(), "XX"), std::invalid_argument);
}

}  // namespace
}  // namespace quor::sample
