#include "content_security.h"

#include <utility>

namespace orvel {
namespace {

using Directive = std::pair<std::string, std::vector<std::string>>;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::vector<std::string> split_words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && is_space(text[at])) ++at;
        std::size_t end = at;
        while (end < text.size() && !is_space(text[end])) ++end;
        if (end > at) words.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// A text policy in its directives: ";" separates them, white space their words.
std::vector<Directive> directives_of(std::string_view text) {
    std::vector<Directive> out;
    while (!text.empty()) {
        std::size_t semicolon = text.find(';');
        std::vector<std::string> words = split_words(text.substr(0, semicolon));
        if (!words.empty()) {
            std::string name = std::move(words.front());
            words.erase(words.begin());
            out.emplace_back(std::move(name), std::move(words));
        }
        text = semicolon == std::string_view::npos ? std::string_view{} : text.substr(semicolon + 1);
    }
    return out;
}

std::vector<Directive>::iterator find_directive(std::vector<Directive>& directives, std::string_view name) {
    auto it = directives.begin();
    while (it != directives.end() && it->first != name) ++it;
    return it;
}

// Hashes allow the pages' own inline scripts. Without script-src the scripts
// fall under default-src, so script-src starts as a copy of it; with neither,
// scripts are not restricted and nothing is added.
void add_script_hashes(std::vector<Directive>& directives, const std::vector<std::string_view>& hashes) {
    auto script = find_directive(directives, "script-src");
    if (script == directives.end()) {
        auto fallback = find_directive(directives, "default-src");
        if (fallback == directives.end()) return;
        std::vector<std::string> sources = fallback->second;
        directives.emplace_back("script-src", std::move(sources));
        script = directives.end() - 1;
    }
    script->second.insert(script->second.end(), hashes.begin(), hashes.end());
}

}  // namespace

std::string content_security_header(const ContentSecurityPolicy& policy, const std::vector<std::string_view>& hashes) {
    if (const auto* text = std::get_if<std::string>(&policy); text && hashes.empty()) return *text;

    std::vector<Directive> directives;
    if (const auto* text = std::get_if<std::string>(&policy)) {
        directives = directives_of(*text);
    } else {
        for (const auto& [name, sources] : std::get<1>(policy)) directives.emplace_back(name, sources);
    }

    if (!hashes.empty()) add_script_hashes(directives, hashes);

    std::string out;
    for (const auto& [name, sources] : directives) {
        if (!out.empty()) out += "; ";
        out += name;
        for (const std::string& source : sources) out += " " + source;
    }
    return out;
}

}  // namespace orvel
