#pragma once
// Pieces the steps of builds 9115 to 9134 share: the catalogue's key trigger (from the named
// structures) and cascade-delete trigger, the
// GERAL settings they write into Conexao.ini, and the one guard that reports its failure.
#include <string>
#include <utility>
#include <vector>

#include "catalogue/named_structures_ddl.h"
#include "catalogue/step_context.h"

namespace quor::release {

using ddl::keyTrigger;

// A before-delete trigger that deletes the child rows whose `childColumn` is the deleted ID.
std::string cascadeDeleteTrigger(const std::string& name, const std::string& table,
                                 const std::string& childTable, const std::string& childColumn);

using Settings = std::vector<std::pair<std::string, std::string>>;

// Writes the settings into section GERAL of Destino's Conexao.ini, in order, keeping every other
// key. Not guarded: a file that cannot be written ends the step.
void writeGeralSettings(const std::string& Destino, const Settings& settings);

// A statement whose failure is shown to the operator: on success its line is logged; on a
// refusal a box with `failureText` + CR LF + the database's message (information icon, OK)
// waits for the operator, and the step goes on. A lost connection still ends the run.
bool guardedReportingFailure(StatementRunner& run, const std::string& sql, const std::string& line,
                             const std::string& failureText);

}  // namespace quor::release
