// Not yet built: these steps change nothing.
#include "catalogue/catalogue.h"

namespace quor::release {

void CriaEstruturaTabelaProdutoAliquotaST(StepContext&) {}
void CriaEstruturaTabelaEncartePromocional(StepContext&) {}
void CriaEstruturaTabelaProdutoMovimentacao(StepContext&) {}
void CriaEstruturaTabelaMDFe(StepContext&) {}
void CriaEstruturaTabelaRedeTEF(StepContext&) {}
void CriaProcedureRumTimeRateioPrevenda(StepContext&) {}

}  // namespace quor::release
