#pragma once
// The build number of the database (PARAMETROS.VERSAO_BANCO) and the two schema primitives the
// alignment's gates use, over the statement runner.
#include <string>

#include "plumbing/statement_runner.h"

namespace quor::release {

// The build of this release.
inline constexpr int kBuildRelease = 9175;

// The stored build as text ("" when PARAMETROS has no row). Errors reach the caller.
std::string FnPegaVersaoBuildNoBanco(StatementRunner& run);
// Writes the build into every PARAMETROS row. Errors reach the caller.
void UpdateVersaoBanco(StatementRunner& run, const std::string& build);

// "ALTER TABLE " + tabela + " ADD " + definicao, guarded; logs "SQL ... " + statement.
void ComparaCampoNovosNoBancoDados(StatementRunner& run, const std::string& tabela,
                                   const std::string& campo, const std::string& definicao);
// "update " + tabela + " SET " + atribuicao + " " + condicao, guarded; logs
// "Update SQL ... " + statement.
void UpdateGenericoNoBancoDados(StatementRunner& run, const std::string& tabela,
                                const std::string& atribuicao, const std::string& condicao);

}  // namespace quor::release
