// Not yet built: these steps change nothing.
#include "catalogue/catalogue.h"

namespace quor::release {

void CriaEstruturaTabelas9163(StepContext&) {}
void CriaEstruturaTabelas9164(StepContext&) {}
void CriaEstruturaTabelas9165(StepContext&) {}
void CriaEstruturaTabelas9166(StepContext&) {}
void CriaEstruturaTabelas9167(StepContext&) {}
void CriaEstruturaTabelas9168(StepContext&) {}
void CriaEstruturaTabelas9169(StepContext&) {}

}  // namespace quor::release
