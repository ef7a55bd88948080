// Not yet built: these steps change nothing.
#include "catalogue/catalogue.h"

namespace quor::release {

void CriaEstruturaTabelas9141(StepContext&) {}
void CriaEstruturaTabelas9142(StepContext&) {}
void CriaEstruturaTabelas9143(StepContext&) {}
void CriaEstruturaTabelas9144(StepContext&) {}
void CriaEstruturaTabelas9145(StepContext&) {}
void CriaEstruturaTabelas9146(StepContext&) {}
void CriaEstruturaTabelas9147(StepContext&) {}
void CriaEstruturaTabelas9148(StepContext&) {}
void CriaEstruturaTabelas9149(StepContext&) {}
void CriaEstruturaTabelas9150(StepContext&) {}

}  // namespace quor::release
