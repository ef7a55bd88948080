/*
 * Creates a keyed table as three guarded statements in a fixed order (table, generator, key
 * trigger), logging each line supplied in linhas.
 */
#include "catalogue/keyed_table.h"

#include "catalogue/named_structures_ddl.h"

namespace quor::release {

void criaTabelaComChave(StatementRunner& run, const std::string& tabela,
                        const std::string& createTable, const LinhasTabelaComChave& linhas) {
    run.guarded(createTable, linhas.tabela);
    run.guarded(ddl::keyGenerator(tabela), linhas.generator);
    run.guarded(ddl::keyTrigger(tabela), linhas.trigger);
}

}  // namespace quor::release
