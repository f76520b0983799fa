#include "web_process_sandbox.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <future>
#include <string>

#include "shell/sandbox_folders.h"
#include "stderr_note.h"

namespace orvel::linux_shell {
namespace {

// The bubblewrap WebKit runs (its path is fixed in WebKitGTK's build).
constexpr const char* kBubblewrap = "/usr/bin/bwrap";

shell::PathKind path_kind(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? shell::PathKind::folder : shell::PathKind::not_folder;
    // Under a file: the walk up the path finds the file itself.
    if (errno == ENOENT || errno == ENOTDIR) return shell::PathKind::missing;
    return shell::PathKind::unreadable;
}

// The folders as GLib gives them to WebKit (the runtime folder falls back
// to the cache folder where XDG_RUNTIME_DIR is not set).
shell::SandboxFolders folders_to_bind() {
    shell::SandboxFolders folders{
        .bound_below = {g_get_home_dir(), g_get_user_data_dir(), g_get_user_config_dir(), g_get_user_cache_dir()},
        .runtime = g_get_user_runtime_dir(),
        .session_bus = std::nullopt,
    };
    if (const gchar* bus = g_getenv("DBUS_SESSION_BUS_ADDRESS")) folders.session_bus = bus;
    return folders;
}

// Whether bubblewrap can make the namespaces WebKit asks it for, found by
// letting it try: only bubblewrap itself knows whether it is setuid, whether
// user namespaces are allowed, and whether a security module admits it.
// Empty when it can; else what stands in the way. It reads no environment
// (it may run while the main thread changes it) and takes some tens of
// milliseconds, mostly the network namespace.
std::string bubblewrap_problem() {
    if (access(kBubblewrap, X_OK) != 0) return std::string(kBubblewrap) + " is not installed";
    const gchar* argv[] = {kBubblewrap,   "--unshare-pid", "--unshare-net", "--unshare-ipc", "--unshare-uts",
                           "--ro-bind",   "/",             "/",             "--proc",        "/proc",
                           "--dev",       "/dev",          "/bin/true",     nullptr};
    const gchar* no_environment[] = {nullptr};
    gchar* errors = nullptr;
    gint status = 0;
    GError* error = nullptr;
    if (!g_spawn_sync(nullptr, const_cast<gchar**>(argv), const_cast<gchar**>(no_environment),
                      G_SPAWN_STDOUT_TO_DEV_NULL, nullptr, nullptr, nullptr, &errors, &status, &error)) {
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

// Shared: a second web context reads the same answer.
std::shared_future<std::string>& probe() {
    static std::shared_future<std::string> answer;
    return answer;
}

}  // namespace

void start_sandbox_probe() {
    if constexpr (!ORVEL_WEB_SANDBOX) return;
    if (!probe().valid()) probe() = std::async(std::launch::async, bubblewrap_problem).share();
}

void sandbox_web_processes(WebKitWebContext* context) {
    if constexpr (!ORVEL_WEB_SANDBOX) return;  // a bench build measuring what the sandbox costs
    start_sandbox_probe();  // unless started already
    std::string problem = shell::sandbox_folder_problem(folders_to_bind(), path_kind);
    std::string bubblewrap = probe().get();
    if (problem.empty()) problem = bubblewrap;
    if (!problem.empty()) {
        write_note("the renderer runs without its sandbox: " + problem);
        return;
    }
    // No paths are added: every file the client's features touch (downloads,
    // dropped files, the local origin, spelling dictionaries, printing) is
    // read or written by this process, never by a web process.
    webkit_web_context_set_sandbox_enabled(context, TRUE);
}

}  // namespace orvel::linux_shell
