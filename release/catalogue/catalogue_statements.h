#pragma once
// The statements the catalogue sends, collected by running the content of every gate against a
// recording runner: every statement counts as accepted and every read answers with no row, so
// each "insert when missing" and each unguarded branch is taken. Nothing reaches a database;
// the release folder is one that holds no file, so the reference loaders send only their own
// statements (not their scripts' lines).
#include <string>
#include <vector>

#include "catalogue/alinha_banco_dados.h"
#include "db/value.h"

namespace quor::release {

struct CatalogueStatement {
    const Gate* gate;  // the gate whose content sent it
    std::string sql;
    db::Params params;
};

// Every gate's statements, in gate order (gates of every comparison, whatever they admit).
// Collected once; throws std::runtime_error when the collection cannot run.
const std::vector<CatalogueStatement>& catalogueStatements();

}  // namespace quor::release
