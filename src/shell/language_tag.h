// The web view's language from a POSIX locale name, the way the desktop
// reports the user's choice on Linux ("de_AT.UTF-8@euro" -> "de-AT").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvel::shell {

// The language tag of a locale name: encoding and modifier dropped, "_"
// written as "-". Absent for the C/POSIX locales and for names that are not
// letters-and-underscores.
std::optional<std::string> language_tag_from_locale(std::string_view locale);

// The tags of locale names given in order of preference (on Linux, GLib's
// expansion of LANGUAGE, LC_ALL, LC_MESSAGES and LANG), each tag once.
std::vector<std::string> language_tags_from_locales(const std::vector<std::string>& locales);

}  // namespace orvel::shell
