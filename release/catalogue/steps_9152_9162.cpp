// Not yet built: these steps change nothing.
#include "catalogue/catalogue.h"

namespace quor::release {

void CriaEstruturaTabelas9152(StepContext&) {}
void CriaEstruturaTabelas9153(StepContext&) {}
void CriaEstruturaTabelas9155(StepContext&) {}
void CriaEstruturaTabelas9156(StepContext&) {}
void CriaEstruturaTabelas9157(StepContext&) {}
void CriaEstruturaTabelas9158(StepContext&) {}
void CriaEstruturaTabelas9159(StepContext&) {}
void CriaEstruturaTabelas9160(StepContext&) {}
void CriaEstruturaTabelas9160b(StepContext&) {}
void CriaEstruturaTabelas9161(StepContext&) {}
void CriaEstruturaTabelas9162(StepContext&) {}
void CriaEstruturaTabelas9162b(StepContext&) {}

}  // namespace quor::release
