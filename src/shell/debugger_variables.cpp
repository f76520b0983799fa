#include "shell/debugger_variables.h"

#include <algorithm>

namespace orvel::shell {

std::vector<std::string> remote_debugging_switches(std::string_view arguments) {
    std::vector<std::string> found;
    std::size_t at = 0;
    while (at < arguments.size()) {
        const std::size_t start = arguments.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        std::size_t end = arguments.find_first_of(" \t", start);
        if (end == std::string_view::npos) end = arguments.size();
        std::string_view name = arguments.substr(start, end - start);
        name = name.substr(0, name.find('='));
        // Chromium takes switches with one dash or two, and quoted.
        std::string_view bare = name;
        while (!bare.empty() && (bare.front() == '"' || bare.front() == '-')) bare.remove_prefix(1);
        if (bare.starts_with("remote-debugging-")) {
            std::string spelled(name);
            std::erase(spelled, '"');
            if (std::find(found.begin(), found.end(), spelled) == found.end()) found.push_back(spelled);
        }
        at = end;
    }
    return found;
}

}  // namespace orvel::shell
