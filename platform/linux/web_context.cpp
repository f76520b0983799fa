#include "web_context.h"

#include <string>
#include <vector>

#include "data_folder_probe.h"
#include "download_dialog.h"
#include "shell/language_tag.h"
#include "spell_checking.h"
#include "stderr_note.h"
#include "web_process_sandbox.h"
#include "web_view_parts.h"

namespace orvel::linux_shell {
namespace {

std::string join_path(const gchar* base, const std::string& name) {
    gchar* joined = g_build_filename(base, name.c_str(), nullptr);
    std::string path(joined);
    g_free(joined);
    return path;
}

// The user's languages in order of preference, from the locale settings
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), each given once.
std::vector<std::string> preferred_languages() {
    std::vector<std::string> locales;
    for (const gchar* const* name = g_get_language_names(); *name; ++name) locales.emplace_back(*name);
    return shell::language_tags_from_locales(locales);
}

}  // namespace

Result<WebKitWebContext*> create_web_context(const shell::WindowPlan& plan) {
    // WebKit fills the folders; the client only checks that it can.
    const std::string& name = plan.data_folder_name;
    std::string data_dir = plan.data_directory ? *plan.data_directory : join_path(g_get_user_data_dir(), name);
    std::string cache_dir = join_path(g_get_user_cache_dir(), name);
    WebKitWebsiteDataManager* data = nullptr;
    if (std::string problem = data_folder_problem(data_dir); !problem.empty()) {
        // The chat still works; the sign-in just does not outlive the run.
        write_note("the browsing-data folder " + data_dir + " " + problem +
                   "; cookies and site data are kept for this session only");
        data = webkit_website_data_manager_new_ephemeral();
    } else {
        data = webkit_website_data_manager_new("base-data-directory", data_dir.c_str(), "base-cache-directory",
                                               cache_dir.c_str(), nullptr);
        // Without a persistent store WebKit keeps cookies in memory only, and
        // every restart would sign the user out.
        std::string cookie_file = join_path(data_dir.c_str(), "cookies.sqlite");
        webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(data),
                                                     cookie_file.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    }
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    sandbox_web_processes(context);
#ifdef ORVEL_TEST_WEB_EXTENSION_DIR
    // Dev/test builds only; it must be set before the first web process starts.
    webkit_web_context_set_web_extensions_directory(context, ORVEL_TEST_WEB_EXTENSION_DIR);
#endif

    auto languages = preferred_languages();
    if (!languages.empty()) {
        std::vector<const gchar*> list;
        for (const auto& tag : languages) list.push_back(tag.c_str());
        list.push_back(nullptr);
        webkit_web_context_set_preferred_languages(context, list.data());
    }
    check_spelling(context, languages);

    ask_before_downloads(context);
    register_local_origin(context);
    return context;
}

}  // namespace orvel::linux_shell
