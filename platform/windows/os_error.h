// The system's own description of an error code, for reports.
#pragma once

#include <string>

namespace orvel::win {

// "<system text> (os error N)".
std::string describe_os_error(unsigned long code);

}  // namespace orvel::win
