// A dead web process leaves the view blank; reloading the address it showed
// starts a new one. The user content manager (init scripts, the `ipc`
// handler) and the view's window origin belong to the view, not to the
// process, so the reloaded page gets the same bridge key and is admitted by
// the same rules as before.
#include <cstdio>
#include <string>

#include "shell/recovery_limiter.h"
#include "web_view.h"
#include "web_view_recovery.h"

namespace orvel::linux_shell {
namespace {

struct CrashRecovery {
    std::string start_uri;
    shell::RecoveryLimiter limiter;
};

const char* reason_text(WebKitWebProcessTerminationReason reason) {
    switch (reason) {
        case WEBKIT_WEB_PROCESS_CRASHED: return "crashed";
        case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT: return "exceeded its memory limit";
        default: return "was ended";
    }
}

void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;  // the client asked for it
    auto* recovery = static_cast<CrashRecovery*>(data);
    if (!recovery->limiter.allow(shell::RecoveryLimiter::Clock::now())) {
        std::fprintf(stderr,
                     "orvel: the web content process %s again; %zu recoveries in the last 60 s, so the window is "
                     "left as it is\n",
                     reason_text(reason), shell::RecoveryLimiter::kMaxRecoveries);
        return;
    }
    const gchar* shown = webkit_web_view_get_uri(view);
    std::string uri = shown && *shown ? shown : recovery->start_uri;
    std::fprintf(stderr, "orvel: the web content process %s; reloading the page\n", reason_text(reason));
    webkit_web_view_load_uri(view, uri.c_str());
}

}  // namespace

void recover_renderer_crashes(WebKitWebView* view, const WindowSpec& spec) {
    auto* recovery = new CrashRecovery{window_start_uri(spec), {}};
    g_signal_connect_data(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), recovery,
                          [](gpointer data, GClosure*) { delete static_cast<CrashRecovery*>(data); },
                          GConnectFlags{});
}

}  // namespace orvel::linux_shell
