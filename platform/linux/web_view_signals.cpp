#include "web_view_signals.h"

#include "dev_ca_trust.h"
#include "load_failure_linux.h"

namespace orvel::linux_shell {
namespace {

using shell::NavigationStart;

WebKitViewPort& port_of(gpointer data) { return *static_cast<WebKitViewPort*>(data); }

const char* target_of(WebKitNavigationAction* action) {
    const char* target = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    return target ? target : "";
}

// window.open and target=_blank links both ask for a new web view; giving
// none opens nothing, and hands nothing to the system's browser.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
    (void)port_of(data).session().new_window_requested(target_of(action));
    return nullptr;
}

void on_close(WebKitWebView* view, gpointer data) {
    if (port_of(data).session().page_close_requested()) gtk_widget_destroy(GTK_WIDGET(view));
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
        return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        if (port_of(data).session().new_window_requested(target_of(action))) return FALSE;
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    // WebKitGTK asks the same question for every frame and does not say which.
    const NavigationStart navigation{target_of(action), NavigationStart::Frame::either,
                                     webkit_navigation_action_is_redirect(action) != FALSE};
    if (port_of(data).session().navigation_starting(navigation)) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    WebKitViewPort& port = port_of(data);
    switch (event) {
        case WEBKIT_LOAD_STARTED: port.certificate_refused = false; break;
        case WEBKIT_LOAD_COMMITTED: {
            const char* uri = webkit_web_view_get_uri(view);
            port.session().document_committed(uri ? uri : "");
            break;
        }
        case WEBKIT_LOAD_FINISHED: port.session().load_succeeded(); break;
        default: break;
    }
}

// The dev build's CA is accepted first (its load then starts again); any
// other refused certificate is remembered for load-failed.
gboolean on_tls_errors(WebKitWebView* view, const gchar* failing_uri, GTlsCertificate* certificate,
                       GTlsCertificateFlags, gpointer data) {
    if (accept_dev_ca_certificate(view, failing_uri, certificate, port_of(data).session())) return TRUE;
    port_of(data).certificate_refused = true;
    return FALSE;  // WebKit goes on to load-failed and its error page
}

gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, const gchar* failing_uri, GError* error, gpointer data) {
    WebKitViewPort& port = port_of(data);
    const shell::LoadFailure failure = port.certificate_refused ? shell::LoadFailure::certificate : load_failure_of(error);
    port.session().load_failed(failing_uri ? failing_uri : "", failure, error->message);
    return FALSE;  // WebKit shows its error page meanwhile
}

void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
    shell::ContentGone why = shell::ContentGone::crashed;
    if (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT) why = shell::ContentGone::memory_limit;
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) why = shell::ContentGone::ended_by_client;
    port_of(data).session().content_gone(why);
}

void on_responsiveness(WebKitWebView* view, GParamSpec*, gpointer data) {
    port_of(data).session().responsiveness_changed(webkit_web_view_get_is_web_process_responsive(view) != FALSE);
}

void on_network_changed(GNetworkMonitor*, gboolean available, gpointer view) {
    WebKitViewPort* port = WebKitViewPort::of(WEBKIT_WEB_VIEW(view));
    if (available && port) port->session().network_available();
}

}  // namespace

void connect_session_signals(WebKitViewPort& port) {
    WebKitWebView* view = port.view();
    g_signal_connect(view, "create", G_CALLBACK(on_create), &port);
    g_signal_connect(view, "close", G_CALLBACK(on_close), &port);
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), &port);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &port);
    g_signal_connect(view, "load-failed-with-tls-errors", G_CALLBACK(on_tls_errors), &port);
    g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), &port);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), &port);
    g_signal_connect(view, "notify::is-web-process-responsive", G_CALLBACK(on_responsiveness), &port);
    // Held by the view: the handler goes when the view does.
    g_signal_connect_object(g_network_monitor_get_default(), "network-changed", G_CALLBACK(on_network_changed), view,
                            GConnectFlags{});
}

}  // namespace orvel::linux_shell
