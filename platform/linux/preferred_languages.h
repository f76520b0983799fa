// The user's languages as the web view gets them.
#pragma once

#include <string>
#include <vector>

namespace orvel::linux_shell {

// Language tags in order of preference, from the locale settings (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG), each given once; en-US for the C locale.
std::vector<std::string> preferred_languages();

}  // namespace orvel::linux_shell
