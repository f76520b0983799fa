#include "shell/spelling_languages.h"

#include <algorithm>
#include <cctype>

namespace orvel::shell {
namespace {

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Dictionaries are sorted, so the last fallback is stable across machines.
std::string dictionary_for(const std::string& tag, const std::vector<std::string>& dictionaries) {
    std::string exact = tag;
    std::replace(exact.begin(), exact.end(), '-', '_');
    if (contains(dictionaries, exact)) return exact;
    const std::string language = exact.substr(0, exact.find('_'));
    if (contains(dictionaries, language)) return language;
    // Most languages' usual country shares their code (de_DE, fr_FR, vi_VN);
    // English's does not.
    const std::string usual = language + "_" + (language == "en" ? "US" : upper(language));
    if (contains(dictionaries, usual)) return usual;
    for (const auto& name : dictionaries)
        if (name.rfind(language + "_", 0) == 0) return name;
    return {};
}

}  // namespace

std::vector<std::string> spelling_languages(const std::vector<std::string>& tags,
                                            std::vector<std::string> dictionaries) {
    std::sort(dictionaries.begin(), dictionaries.end());
    std::vector<std::string> wanted = tags;
    wanted.push_back("en");
    std::vector<std::string> chosen;
    for (const auto& tag : wanted) {
        std::string name = dictionary_for(tag, dictionaries);
        if (!name.empty() && !contains(chosen, name)) chosen.push_back(name);
    }
    return chosen;
}

}  // namespace orvel::shell
