// Spell checking as the user types, in the user's languages and English,
// with the hunspell dictionaries installed for this user or system-wide.
#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

namespace orvel::linux_shell {

// `tags` are the user's language tags, as the web view gets them. The
// dictionaries load when the main loop is next idle, off the start-up path.
void check_spelling(WebKitWebContext* context, const std::vector<std::string>& tags);

}  // namespace orvel::linux_shell
