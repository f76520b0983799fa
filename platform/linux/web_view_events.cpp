#include "web_view_events.h"

namespace orvel::linux_shell {
namespace {

// window.open and target=_blank links both ask for a new web view: the
// request is handled by giving none, so nothing opens and nothing is handed
// to the system's browser.
GtkWidget* refuse_new_window(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

gboolean ignore_new_window_navigation(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                      gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) return FALSE;  // the page's own navigation
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// The page's own close request destroys the web view only; the window stays
// open, empty, until the user closes it.
void destroy_view_only(WebKitWebView* view, gpointer) { gtk_widget_destroy(GTK_WIDGET(view)); }

}  // namespace

void connect_web_view_events(WebKitWebView* view) {
    g_signal_connect(view, "create", G_CALLBACK(refuse_new_window), nullptr);
    g_signal_connect(view, "decide-policy", G_CALLBACK(ignore_new_window_navigation), nullptr);
    g_signal_connect(view, "close", G_CALLBACK(destroy_view_only), nullptr);
}

}  // namespace orvel::linux_shell
