#pragma once
// The name of this computer on the network.
#include <string>

namespace quor::platform {

// The host name; empty when the system cannot tell it.
std::string hostName();

}  // namespace quor::platform
