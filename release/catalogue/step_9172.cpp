// Not yet built: these steps change nothing.
#include "catalogue/catalogue.h"

namespace quor::release {

void CriaEstruturaTabelas9172(StepContext&) {}

}  // namespace quor::release
