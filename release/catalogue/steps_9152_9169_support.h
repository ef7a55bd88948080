#pragma once
// Pieces the steps of builds 9152 to 9169 share: the issuer's state that decides their rate
// changes, the ICMS rate table and the internal interstate rates they rewrite, the tables they
// create with a generator and a key trigger, the column additions that several steps repeat and
// the NFC-e apportionment procedure.
#include <string>
#include <vector>

#include "catalogue/step_context.h"

namespace quor::release {

// The issuer's UF (CarregaEmitenteGeral), read outside any guard: a failure ends the step.
std::string ufEmitente(StepContext& ctx);

// True when `uf` is exactly one of `estados` (case-sensitive; "" matches none).
bool ufEntre(const std::string& uf, const std::vector<std::string>& estados);

// A state's internal ICMS rate as the statements write it ("19", "20.5").
struct AliquotaEstado {
    const char* uf;
    const char* aliquota;
};

// One guarded block: for each state in order, "update TRIBUTACAO_INTERESTADUAL set ALIQUOTA = "
// rate " where UF_DESTINO = '" uf "' and UF_ORIGEM = '" uf "' "; `linha` after the last.
bool atualizaInterestadual(StatementRunner& run, const std::vector<AliquotaEstado>& aliquotas,
                           const std::string& linha);

// "DELETE FROM TRIBUTACAO" in a guard of its own with `linhaDelete`; then one guarded block with
// one row per rate text (ID 1, 2, ... in order) and `linhaInserts` after the last.
void reescreveTributacao(StatementRunner& run, const std::string& linhaDelete,
                         const std::vector<const char*>& aliquotas,
                         const std::string& linhaInserts);

// The ICMS rate texts of 2024, ID 1 to 15 (decimal comma).
extern const std::vector<const char*> kTributacao2024;

// A product rate change for the issuers of some states: one guarded statement and its line.
struct AumentoProdutos {
    std::vector<std::string> estados;
    const char* sql;
    const char* linha;
};

// Runs, in order, each change whose states hold `uf`.
void aumentaProdutos(StatementRunner& run, const std::string& uf,
                     const std::vector<AumentoProdutos>& aumentos);

// NFE_ITENS.ICMS_DIF_TAXA with ICMS_DIF_VALOR (one statement), then PRODUTOS.RED_DIF_BASE_ICMS.
void adicionaColunasDiferimento(StatementRunner& run, const std::string& linhaItens,
                                const std::string& linhaProdutos);
// The four single-phase fuel ICMS columns, on NFE_ITENS and then on NFCE_ITENS.
void adicionaColunasMonofasico(StatementRunner& run, const std::string& linhaNfe,
                               const std::string& linhaNfce);
// NFCE_ITENS.RED_BASE_ICMS NUMERIC(18,6), which SP_RATEIO_NFCE reads.
extern const char* const kAdicionaRedBaseIcmsNfce;

// The whole CREATE OR ALTER PROCEDURE SP_RATEIO_NFCE statement.
const std::string& procedureRateioNfce();

}  // namespace quor::release
