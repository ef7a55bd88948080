/*
 * Builds and runs the SQL that several release steps share, passing each statement to a
 * StatementRunner. Single statements go through guarded, and batches go through block with a log
 * line on the last statement only. A step reads the issuer's UF once, and ufEntre and
 * aumentaProdutos use it to pick which product rate changes run. The TRIBUTACAO rewrite and the
 * interstate updates run for every rate or state listed, with no UF check.
 */
#include "catalogue/steps_9152_9169_support.h"

#include <algorithm>

#include "catalogue/named_structures_ddl.h"
#include "reference_data/row_helpers.h"

namespace quor::release {

std::string ufEmitente(StepContext& ctx) {
    return CarregaEmitenteGeral(ctx.run).UF;
}

bool ufEntre(const std::string& uf, const std::vector<std::string>& estados) {
    return std::find(estados.begin(), estados.end(), uf) != estados.end();
}

// Each state is both origin and destination, so only its internal row changes: {"PE", "20.5"}
// gives "update TRIBUTACAO_INTERESTADUAL set ALIQUOTA = 20.5 where UF_DESTINO = 'PE' and UF_ORIGEM
// = 'PE' ".
bool atualizaInterestadual(StatementRunner& run, const std::vector<AliquotaEstado>& aliquotas,
                           const std::string& linha) {
    std::vector<Logged> updates;
    for (const auto& [uf, aliquota] : aliquotas)
        updates.push_back({std::string("update TRIBUTACAO_INTERESTADUAL set ALIQUOTA = ") +
                               aliquota + " where UF_DESTINO = '" + uf + "' and UF_ORIGEM = '" +
                               uf + "' ",
                           {}});
    // Only the last statement carries the line; an empty list gets no line and hands block no
    // statements.
    if (!updates.empty()) updates.back().line = linha;
    return run.block(updates);
}

const std::vector<const char*> kTributacao2024 = {
    "0", "4", "7", "12", "17", "17,5", "18", "19", "19,5", "20", "20,5", "21", "22", "25", "27"};

void reescreveTributacao(StatementRunner& run, const std::string& linhaDelete,
                         const std::vector<const char*>& aliquotas,
                         const std::string& linhaInserts) {
    // The delete runs in its own guard, apart from the insert block that follows.
    run.guarded("DELETE FROM TRIBUTACAO", linhaDelete);
    std::vector<Logged> inserts;
    // Pre-increment makes the first ID 1: kTributacao2024's fifteen texts become IDs 1 to 15, each
    // quoted, so '17,5' keeps its comma as text.
    int id = 0;
    for (const char* aliquota : aliquotas)
        inserts.push_back({"INSERT INTO TRIBUTACAO (ID, ALIQUOTA) VALUES (" + std::to_string(++id) +
                               ", '" + aliquota + "') ",
                           {}});
    if (!inserts.empty()) inserts.back().line = linhaInserts;
    run.block(inserts);
}

void aumentaProdutos(StatementRunner& run, const std::string& uf,
                     const std::vector<AumentoProdutos>& aumentos) {
    // Every matching entry runs, in list order; a UF found in no entry changes nothing.
    for (const auto& aumento : aumentos)
        if (ufEntre(uf, aumento.estados)) run.guarded(aumento.sql, aumento.linha);
}

void adicionaColunasDiferimento(StatementRunner& run, const std::string& linhaItens,
                                const std::string& linhaProdutos) {
    run.guarded(
        "ALTER TABLE NFE_ITENS ADD ICMS_DIF_TAXA  NUMERIC( 18, 2), ADD ICMS_DIF_VALOR  NUMERIC( "
        "18, 2)",
        linhaItens);
    run.guarded("ALTER TABLE PRODUTOS ADD RED_DIF_BASE_ICMS  NUMERIC( 18, 4)", linhaProdutos);
}

void adicionaColunasMonofasico(StatementRunner& run, const std::string& linhaNfe,
                               const std::string& linhaNfce) {
    // The leading space lets the same text follow either table name in the two ALTERs below.
    const std::string colunas =
        " ADD ICMS_MONO_RET_VALOR NUMERIC( 18, 2), ADD ICMS_MONO_RET_TAXA NUMERIC( 18, 6), "
        "ADD ICMS_MONO_RET_QTDE NUMERIC( 18, 6), ADD ANP_CODIGO VARCHAR(    15)";
    run.guarded("ALTER TABLE NFE_ITENS" + colunas, linhaNfe);
    run.guarded("ALTER TABLE NFCE_ITENS" + colunas, linhaNfce);
}

const char* const kAdicionaRedBaseIcmsNfce =
    "ALTER TABLE NFCE_ITENS ADD RED_BASE_ICMS NUMERIC( 18, 6)";

}  // namespace quor::release
