// Not yet built: these steps change nothing.
#include "catalogue/catalogue.h"

namespace quor::release {

void CriaEstruturaTabelas9115(StepContext&) {}
void CriaEstruturaTabelas9115b(StepContext&) {}
void CriaEstruturaTabelas9116(StepContext&) {}
void CriaEstruturaTabelas9116b(StepContext&) {}
void CriaEstruturaTabelas9117(StepContext&) {}
void CriaEstruturaTabelas9118(StepContext&) {}
void CriaEstruturaTabelas9118b(StepContext&) {}
void CriaEstruturaTabelas9118c(StepContext&) {}
void CriaEstruturaTabelas9119(StepContext&) {}
void CriaEstruturaTabelas9121(StepContext&) {}
void CriaEstruturaTabelas9121b(StepContext&) {}
void CriaEstruturaTabelas9122(StepContext&) {}
void CriaEstruturaTabelas9122b(StepContext&) {}
void CriaEstruturaTabelas9123(StepContext&) {}

}  // namespace quor::release
