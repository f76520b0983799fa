// Compares a page's bridge key with the process's key in time that does not
// depend on where the two first differ.
#pragma once

#include <string_view>

namespace orvel {

bool bridge_key_matches(std::string_view given, std::string_view expected);

}  // namespace orvel
