#include "plumbing/build_primitives.h"

namespace quor::release {

std::string FnPegaVersaoBuildNoBanco(StatementRunner& run) {
    const auto rows =
        run.readRows("select COALESCE(VERSAO_BANCO,0) as vVERSAO_BANCO from PARAMETROS");
    return rows.empty() ? std::string() : rows.front()["vVERSAO_BANCO"].asString();
}

void UpdateVersaoBanco(StatementRunner& run, const std::string& build) {
    run.execute("update PARAMETROS SET VERSAO_BANCO = " + build);
}

// Both primitives log the statement as the query holds it: its text and a closing line break,
// which shows as an empty line after it.
void ComparaCampoNovosNoBancoDados(StatementRunner& run, const std::string& tabela,
                                   const std::string& /*campo*/, const std::string& definicao) {
    const std::string sql = "ALTER TABLE " + tabela + " ADD " + definicao;
    run.guarded(sql, "SQL ... " + sql + "\n");
}

void UpdateGenericoNoBancoDados(StatementRunner& run, const std::string& tabela,
                                const std::string& atribuicao, const std::string& condicao) {
    const std::string sql = "update " + tabela + " SET " + atribuicao + " " + condicao;
    run.guarded(sql, "Update SQL ... " + sql + "\n");
}

}  // namespace quor::release
