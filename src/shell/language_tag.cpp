#include "shell/language_tag.h"

#include <algorithm>
#include <array>
#include <utility>

namespace orvel::shell {
namespace {

bool all_of(std::string_view text, bool (*test)(char)) {
    return !text.empty() && std::all_of(text.begin(), text.end(), test);
}
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// glibc's modifiers that pick a script; the others (@euro) say nothing a
// language tag holds.
std::optional<std::string_view> script_of_modifier(std::string_view modifier) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kScripts{{
        {"latin", "Latn"}, {"cyrillic", "Cyrl"}, {"devanagari", "Deva"}, {"arabic", "Arab"}}};
    for (const auto& [name, script] : kScripts)
        if (modifier == name) return script;
    return std::nullopt;
}

bool is_posix_locale(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    return locale == "C" || locale == "POSIX";
}

}  // namespace

std::optional<std::string> language_tag_from_locale(std::string_view locale) {
    std::string_view modifier;
    if (auto at = locale.find('@'); at != std::string_view::npos) {
        modifier = locale.substr(at + 1);
        locale = locale.substr(0, at);
    }
    locale = locale.substr(0, locale.find('.'));
    std::string_view language = locale.substr(0, locale.find('_'));
    const bool has_territory = language.size() < locale.size();
    std::string_view territory = has_territory ? locale.substr(language.size() + 1) : std::string_view{};

    if (language.size() < 2 || language.size() > 3 || !all_of(language, is_letter)) return std::nullopt;
    const bool region = (territory.size() == 2 && all_of(territory, is_letter)) ||
                        (territory.size() == 3 && all_of(territory, is_digit));
    if (has_territory && !region) return std::nullopt;

    std::string tag;
    for (char c : language) tag += lower(c);
    if (auto script = script_of_modifier(modifier)) tag += "-" + std::string(*script);
    if (has_territory) {
        tag += '-';
        for (char c : territory) tag += upper(c);
    }
    return tag;
}

std::vector<std::string> language_tags_from_locales(const std::vector<std::string>& locales) {
    std::vector<std::string> tags;
    bool posix = false;
    for (const auto& locale : locales) {
        auto tag = language_tag_from_locale(locale);
        posix = posix || is_posix_locale(locale);
        if (tag && std::find(tags.begin(), tags.end(), *tag) == tags.end()) tags.push_back(*tag);
    }
    if (tags.empty() && posix) tags.emplace_back(kPosixLocaleTag);
    return tags;
}

}  // namespace orvel::shell
