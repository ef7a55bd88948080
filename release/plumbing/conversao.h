#pragma once
// Text-to-integer conversion with the runtime's error text.
#include <stdexcept>
#include <string>

namespace quor::release {

// The decimal value of `texto` (an optional sign, then digits, nothing else). Throws
// std::invalid_argument("'" + texto + "' is not a valid integer value") otherwise, also for an
// empty text or a value outside the 32-bit range.
int StrToInt(const std::string& texto);

}  // namespace quor::release
