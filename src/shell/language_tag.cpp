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

std::vector<std::string> language_tags_from_locales(const std::vector<std::string>& locales) {
    std::vector<std::string> tags;
    for (const auto& locale : locales) {
        auto tag = language_tag_from_locale(locale);
        if (tag && std::find(tags.begin(), tags.end(), *tag) == tags.end()) tags.push_back(*tag);
    }
    return tags;
}

}  // namespace orvel::shell
