#include "top_frame_guard.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "bridge/drop_log.h"
#include "local_origin.h"
#include "shell/navigation_guard.h"

namespace orvel::linux_shell {
namespace {

struct GuardState {
    std::string committed;    // the document shown now
    std::string shell_load;   // the address the shell asked for, until its decision
};

constexpr const char* kStateKey = "orvel-top-frame-guard";

GuardState& state_of(WebKitWebView* view) {
    return *static_cast<GuardState*>(g_object_get_data(G_OBJECT(view), kStateKey));
}

#ifdef ORVEL_TEST_PAGES
constexpr bool kTestEntry = true;
#else
constexpr bool kTestEntry = false;
#endif

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    if (event != WEBKIT_LOAD_COMMITTED) return;
    const char* uri = webkit_web_view_get_uri(view);
    state_of(view).committed = uri ? uri : "";
}

gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* target = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    GuardState& state = state_of(view);
    // The shell's own load is the next navigation it sees; a redirect of it
    // is the server's doing, not the shell's.
    const bool by_shell = !state.shell_load.empty() && state.shell_load == (target ? target : "") &&
                          !webkit_navigation_action_is_redirect(action);
    state.shell_load.clear();
    const shell::TopFrameNavigation navigation{state.committed, target ? target : "", by_shell};
    if (shell::may_navigate_top_frame(navigation, LocalOrigin::of_this_platform(), kTestEntry)) return FALSE;
    static bridge::DropLog log(stderr, std::chrono::steady_clock::now,
                               "orvel: %llu more cancelled navigations were not logged");
    log.write("orvel: a page that is not local may not open the local origin; navigation cancelled");
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

}  // namespace

void guard_top_frame(WebKitWebView* view) {
    g_object_set_data_full(G_OBJECT(view), kStateKey, new GuardState,
                           [](gpointer data) { delete static_cast<GuardState*>(data); });
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
}

void load_uri_from_shell(WebKitWebView* view, const char* uri) {
    if (auto* state = static_cast<GuardState*>(g_object_get_data(G_OBJECT(view), kStateKey))) state->shell_load = uri;
    webkit_web_view_load_uri(view, uri);
}

}  // namespace orvel::linux_shell
