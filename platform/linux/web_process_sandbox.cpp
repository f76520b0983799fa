#include "web_process_sandbox.h"

#include <cstdio>
#include <string>

namespace orvel::linux_shell {
namespace {

// The bubblewrap WebKit runs (its path is fixed in WebKitGTK's build).
constexpr const char* kBubblewrap = "/usr/bin/bwrap";

// WebKit hands the session bus to the sandbox's D-Bus proxy by binding the
// socket's folder into it. Where that folder is gone (an address left over
// from an ended login session) bubblewrap fails, and WebKit ends the client
// for it. Empty when every unix path of the address has its folder.
std::string session_bus_problem() {
    const gchar* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address) return {};
    std::string problem;
    gchar** entries = g_strsplit(address, ";", -1);
    for (gchar** entry = entries; *entry && problem.empty(); ++entry) {
        if (!g_str_has_prefix(*entry, "unix:")) continue;
        gchar** keys = g_strsplit(*entry + 5, ",", -1);
        for (gchar** key = keys; *key && problem.empty(); ++key) {
            if (!g_str_has_prefix(*key, "path=")) continue;
            gchar* path = g_uri_unescape_string(*key + 5, nullptr);
            gchar* folder = path ? g_path_get_dirname(path) : nullptr;
            if (folder && !g_file_test(folder, G_FILE_TEST_IS_DIR))
                problem = std::string("the session bus's folder ") + folder + " does not exist";
            g_free(folder);
            g_free(path);
        }
        g_strfreev(keys);
    }
    g_strfreev(entries);
    return problem;
}

// Whether bubblewrap can make the namespaces WebKit asks it for, found by
// letting it try: only bubblewrap itself knows whether it is setuid, whether
// user namespaces are allowed, and whether a security module admits it.
// Empty when it can; else what stands in the way.
std::string sandbox_problem() {
    if (!g_file_test(kBubblewrap, G_FILE_TEST_IS_EXECUTABLE)) return std::string(kBubblewrap) + " is not installed";
    // WebKit binds folders below these into the sandbox (fonts, font
    // configuration); bubblewrap skips missing ones but fails, and the web
    // process with it, where one of them is a file.
    for (const gchar* folder :
         {g_get_home_dir(), g_get_user_data_dir(), g_get_user_config_dir(), g_get_user_cache_dir()}) {
        if (g_file_test(folder, G_FILE_TEST_EXISTS) && !g_file_test(folder, G_FILE_TEST_IS_DIR))
            return std::string(folder) + " is not a folder";
    }
    if (std::string problem = session_bus_problem(); !problem.empty()) return problem;
    const gchar* argv[] = {kBubblewrap,   "--unshare-pid", "--unshare-net", "--unshare-ipc", "--unshare-uts",
                           "--ro-bind",   "/",             "/",             "--proc",        "/proc",
                           "--dev",       "/dev",          "/bin/true",     nullptr};
    gchar* errors = nullptr;
    gint status = 0;
    GError* error = nullptr;
    if (!g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_STDOUT_TO_DEV_NULL, nullptr, nullptr,
                      nullptr, &errors, &status, &error)) {
        std::string problem = error->message;
        g_error_free(error);
        return problem;
    }
    std::string said = errors ? errors : "";
    g_free(errors);
    if (g_spawn_check_wait_status(status, nullptr)) return {};
    said = said.substr(0, said.find('\n'));
    return said.empty() ? "bubblewrap failed" : said;
}

}  // namespace

void sandbox_web_processes(WebKitWebContext* context) {
    if constexpr (!ORVEL_WEB_SANDBOX) return;  // a bench build measuring what the sandbox costs
    if (std::string problem = sandbox_problem(); !problem.empty()) {
        std::fprintf(stderr, "orvel: the renderer runs without its sandbox: %s\n", problem.c_str());
        return;
    }
    // No paths are added: every file the client's features touch (downloads,
    // dropped files, the local origin, spelling dictionaries, printing) is
    // read or written by this process, never by a web process.
    webkit_web_context_set_sandbox_enabled(context, TRUE);
}

}  // namespace orvel::linux_shell
