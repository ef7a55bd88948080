// Not yet built: these steps change nothing.
#include "catalogue/catalogue.h"

namespace quor::release {

void CriaEstruturaTabelas9135(StepContext&) {}
void CriaEstruturaTabelas9136(StepContext&) {}
void CriaEstruturaTabelas9137(StepContext&) {}
void CriaEstruturaTabelas9138(StepContext&) {}
void CriaEstruturaTabelas9139(StepContext&) {}

}  // namespace quor::release
