#include <cstdlib>

#include "shell/environment_text.h"

namespace orvel::shell {

std::optional<std::string> environment_text(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

}  // namespace orvel::shell
