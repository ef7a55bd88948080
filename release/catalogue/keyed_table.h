#pragma once
// The shape most tables the catalogue creates share: the table, its generator <table>_GEN and its
// key trigger <table>_ID, each statement guarded on its own and followed by its run-log line.
// The lines are taken as the step writes them (some deliberately name another table); an empty
// line logs nothing.
#include <string>

#include "catalogue/named_structures_ddl.h"
#include "plumbing/statement_runner.h"

namespace quor::release {

struct KeyedTable {
    std::string table;        // its name, which also names its generator and trigger
    std::string createTable;  // the CREATE TABLE statement
    std::string tableLine;
    std::string generatorLine;
    std::string triggerLine;
};

// The three statements in their order; a refused one (an object that already exists) leaves
// the others to run.
inline void createKeyedTable(StatementRunner& run, const KeyedTable& t) {
    run.guarded(t.createTable, t.tableLine);
    run.guarded(ddl::keyGenerator(t.table), t.generatorLine);
    run.guarded(ddl::keyTrigger(t.table), t.triggerLine);
}

}  // namespace quor::release
