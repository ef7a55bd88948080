// Not yet built: these steps change nothing.
#include "catalogue/catalogue.h"

namespace quor::release {

void CriaEstruturaTabelas9125(StepContext&) {}
void CriaEstruturaTabelas9126(StepContext&) {}
void CriaEstruturaTabelas9127(StepContext&) {}
void CriaEstruturaTabelas9128(StepContext&) {}
void CriaEstruturaTabelas9128b(StepContext&) {}
void CriaEstruturaTabelas9129(StepContext&) {}
void CriaEstruturaTabelas9130(StepContext&) {}
void CriaEstruturaTabelas9131(StepContext&) {}
void CriaEstruturaTabelas9132(StepContext&) {}
void CriaEstruturaTabelas9133(StepContext&) {}
void CriaEstruturaTabelas9134(StepContext&) {}

}  // namespace quor::release
