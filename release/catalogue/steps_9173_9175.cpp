// Not yet built: these steps change nothing.
#include "catalogue/catalogue.h"

namespace quor::release {

void CriaEstruturaTabelas9173(StepContext&) {}
void CriaEstruturaTabelas9174(StepContext&) {}
void CriaEstruturaTabelas9175(StepContext&) {}

}  // namespace quor::release
