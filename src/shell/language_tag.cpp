#include "shell/language_tag.h"

#include <algorithm>

namespace orvel::shell {

std::optional<std::string> language_tag_from_locale(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return std::nullopt;
    auto is_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    bool plain = std::all_of(locale.begin(), locale.end(), [&](char c) { return is_letter(c) || c == '_'; });
    if (!plain || locale.front() == '_' || locale.back() == '_') return std::nullopt;
    std::string tag(locale);
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
}

}  // namespace orvel::shell
