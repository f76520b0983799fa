#include "spell_checking.h"

#include "shell/spelling_languages.h"

namespace orvel::linux_shell {
namespace {

// A dictionary is a name.dic beside its name.aff, in the folders the
// spell-checking library's hunspell provider searches.
void add_dictionaries(const std::string& folder, std::vector<std::string>& names) {
    GDir* dir = g_dir_open(folder.c_str(), 0, nullptr);
    if (!dir) return;
    while (const gchar* entry = g_dir_read_name(dir)) {
        std::string file(entry);
        if (file.size() <= 4 || file.compare(file.size() - 4, 4, ".dic") != 0) continue;
        std::string name = file.substr(0, file.size() - 4);
        gchar* affix = g_build_filename(folder.c_str(), (name + ".aff").c_str(), nullptr);
        if (g_file_test(affix, G_FILE_TEST_IS_REGULAR)) names.push_back(name);
        g_free(affix);
    }
    g_dir_close(dir);
}

std::vector<std::string> installed_dictionaries() {
    std::vector<std::string> names;
    gchar* own = g_build_filename(g_get_user_config_dir(), "enchant", "hunspell", nullptr);
    add_dictionaries(own, names);
    g_free(own);
    add_dictionaries("/usr/share/hunspell", names);
    return names;
}

struct PendingSpelling {
    WebKitWebContext* context;
    std::vector<std::string> languages;
};

gboolean apply_spelling(gpointer data) {
    auto* pending = static_cast<PendingSpelling*>(data);
    std::vector<const gchar*> list;
    for (const auto& name : pending->languages) list.push_back(name.c_str());
    list.push_back(nullptr);
    webkit_web_context_set_spell_checking_languages(pending->context, list.data());
    webkit_web_context_set_spell_checking_enabled(pending->context, TRUE);
    return G_SOURCE_REMOVE;
}

void free_pending(gpointer data) {
    auto* pending = static_cast<PendingSpelling*>(data);
    g_object_unref(pending->context);
    delete pending;
}

}  // namespace

void check_spelling(WebKitWebContext* context, const std::vector<std::string>& tags) {
    auto languages = shell::spelling_languages(tags, installed_dictionaries());
    if (languages.empty()) return;  // nothing to check against
    // Setting the languages loads their dictionaries there and then (tens of
    // milliseconds of the main thread): done once the start-up work is
    // through, while the web processes start, not before the page's load.
    g_idle_add_full(G_PRIORITY_LOW, apply_spelling,
                    new PendingSpelling{WEBKIT_WEB_CONTEXT(g_object_ref(context)), std::move(languages)}, free_pending);
}

}  // namespace orvel::linux_shell
