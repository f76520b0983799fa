#include "preferred_languages.h"

#include <glib.h>

#include "shell/language_tag.h"

namespace orvel::linux_shell {

std::vector<std::string> preferred_languages() {
    std::vector<std::string> locales;
    for (const gchar* const* name = g_get_language_names(); *name; ++name) locales.emplace_back(*name);
    return shell::language_tags_from_locales(locales);
}

}  // namespace orvel::linux_shell
