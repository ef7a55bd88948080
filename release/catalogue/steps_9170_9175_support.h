#pragma once
// Pieces the steps of builds 9170 to 9175 share: payment-form rows, the IBS/CBS column groups,
// a created table with its generator and key trigger, and the build-9171 statements that steps
// 9170 and 9172 both run.
#include <string>
#include <vector>

#include "catalogue/step_context.h"

namespace quor::release {

// One payment form; every value but ID is written as a quoted text.
struct FormaPagamento {
    int id;
    const char* codigo;
    const char* descricao;
    const char* tef;
    const char* imprimeVinculado;
    const char* permiteTroco;
    const char* tefTipoGp;
    const char* geraParcelas;
    const char* sigla;  // TIPO_PAGAMENTO or SIGLA, as `colunaSigla` names it
    const char* visivel;
};

// One INSERT per form into `tabela`, each ending with ';'; only the last carries `line`.
std::vector<Logged> insertsFormasPagamento(const std::string& tabela,
                                           const std::string& colunaSigla,
                                           const std::vector<FormaPagamento>& formas,
                                           const std::string& line);

// The IBS/CBS column groups, as " ADD ..." clauses to follow "ALTER TABLE <table>".
// Header: BASE_IBSCBS, VALOR_CBS, VALOR_IBS, VALOR_IBSUF, VALOR_IBSMUN, NUMERIC(18,4) DEFAULT 0.
extern const char* const kGrupoCabecalhoIbsCbs;
// Item: IBSCBS_CST, CCLASSTRIB and the fourteen rates and values.
extern const char* const kGrupoItemIbsCbs;
// Single-phase retention of a header (two values) and of an item (four values).
extern const char* const kRetencaoCabecalho;
extern const char* const kRetencaoItem;

// The payment columns with card (TEF) and PIX details that FRENTE_TOTAL_TIPO_PGTO and
// ECONF_TOTAL_TIPO_PGTO share, VALOR to ENDTOEND_PIX, each line ending with ",\n".
extern const char* const kColunasPagamentoTefPix;

// The same additions in two steps.
extern const char* const kAddFavoritos;
extern const char* const kAddMobileVendeSemEstoque;

// The statements of build 9171 (47/ to 54/: prize draws, lent items, dependant and customer
// columns), their lines naming `build` ("9171" inside step 9170, "9172" in step 9172).
void estruturas9171(StatementRunner& run, const std::string& build);

}  // namespace quor::release
