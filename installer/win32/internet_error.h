// The system's text of an internet (or any other) error code, as the user sees it.
#pragma once
#include <stdint.h>

#include <string>

namespace installer {

// WinInet's own text for its codes (12000 to 12175), else the system table's; at most
// 1024 characters; "" when the system has no text for the code.
std::string internetErrorText(uint32_t code);

}  // namespace installer
