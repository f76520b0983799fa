// Writes the expanded access as a C++ source implementing
// access/compiled_access.h: plain constant arrays, so the same file builds
// for every target.
#pragma once

#include <string>

#include "access_expansion.h"

namespace orvel::access_compiler {

std::string emit_tables(const ExpandedAccess& access);

}  // namespace orvel::access_compiler
