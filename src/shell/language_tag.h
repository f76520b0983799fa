// The web view's languages as BCP 47 tags (RFC 5646), from the POSIX locale
// names through which the desktop reports the user's choice on Linux
// ("de_AT.UTF-8@euro" -> "de-AT", "sr_RS@latin" -> "sr-Latn-RS").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvel::shell {

// What the C and POSIX locales stand for: engines and pages know no "C".
inline constexpr std::string_view kPosixLocaleTag = "en-US";

// The tag of a locale name language[_territory][.codeset][@modifier]: a
// language of two or three letters, a territory of two letters or three
// digits, a script from the modifiers that name one. Absent for the C and
// POSIX locales and for anything else (no tag a page could choke on).
std::optional<std::string> language_tag_from_locale(std::string_view locale);

// The tags of locale names given in order of preference (on Linux, GLib's
// expansion of LANGUAGE, LC_ALL, LC_MESSAGES and LANG), each tag once;
// en-US when they name only C or POSIX.
std::vector<std::string> language_tags_from_locales(const std::vector<std::string>& locales);

}  // namespace orvel::shell
