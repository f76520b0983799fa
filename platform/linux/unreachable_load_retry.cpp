// A chat-service page whose load failed because the network or the server
// was unreachable is loaded again by itself: on a back-off schedule, and at
// once when the system reports the network available again. WebKit's own
// error page stays until then. A certificate that was presented and not
// trusted never retries (the production build adds no trust exception, so
// trying again could never succeed, and the dev build's CA handler has
// already accepted what it can before load-failed is emitted).
#include <cstdio>
#include <string>

#include "shell/load_retry.h"
#include "web_view.h"
#include "web_view_recovery.h"

namespace orvel::linux_shell {
namespace {

struct LoadRetry {
    std::string chat_origin;  // scheme://host:port of the window's start address
    shell::RetrySchedule schedule;
    std::string pending_uri;  // the load to repeat; empty when none waits
    guint timer = 0;
    bool certificate_refused = false;  // in the current load
};

std::string origin_of(const char* uri) {
    GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
    if (!parsed) return {};
    std::string origin;
    if (g_uri_get_host(parsed)) {
        origin = std::string(g_uri_get_scheme(parsed)) + "://" + g_uri_get_host(parsed) + ":" +
                 std::to_string(g_uri_get_port(parsed));
    }
    g_uri_unref(parsed);
    return origin;
}

shell::LoadFailure classify(const GError* error) {
    using shell::LoadFailure;
    if (error->domain == G_IO_ERROR)
        return error->code == G_IO_ERROR_CANCELLED ? LoadFailure::cancelled : LoadFailure::network;
    if (error->domain == G_RESOLVER_ERROR) return LoadFailure::network;
    if (error->domain == G_TLS_ERROR) {
        if (error->code == G_TLS_ERROR_BAD_CERTIFICATE) return LoadFailure::certificate;
        if (error->code == G_TLS_ERROR_CERTIFICATE_REQUIRED) return LoadFailure::other;
        return LoadFailure::tls_handshake;
    }
    if (error->domain == WEBKIT_NETWORK_ERROR) {
        if (error->code == WEBKIT_NETWORK_ERROR_CANCELLED) return LoadFailure::cancelled;
        if (error->code == WEBKIT_NETWORK_ERROR_TRANSPORT || error->code == WEBKIT_NETWORK_ERROR_FAILED)
            return LoadFailure::network;
    }
    return LoadFailure::other;
}

void cancel_timer(LoadRetry* retry) {
    if (retry->timer) g_source_remove(retry->timer);
    retry->timer = 0;
}

void load_pending(WebKitWebView* view, LoadRetry* retry) {
    cancel_timer(retry);
    std::string uri = std::move(retry->pending_uri);
    retry->pending_uri.clear();
    if (!uri.empty()) webkit_web_view_load_uri(view, uri.c_str());
}

gboolean on_retry_timer(gpointer data) {
    auto* view = WEBKIT_WEB_VIEW(data);
    auto* retry = static_cast<LoadRetry*>(g_object_get_data(G_OBJECT(view), "orvel-load-retry"));
    retry->timer = 0;
    load_pending(view, retry);
    return G_SOURCE_REMOVE;
}

gboolean on_tls_errors(WebKitWebView*, const gchar*, GTlsCertificate*, GTlsCertificateFlags, gpointer data) {
    static_cast<LoadRetry*>(data)->certificate_refused = true;
    return FALSE;  // WebKit goes on to load-failed and its error page
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    auto* retry = static_cast<LoadRetry*>(data);
    if (event == WEBKIT_LOAD_STARTED) retry->certificate_refused = false;
    // The error page's own load finishes while a retry waits; only a real
    // success starts the schedule over.
    if (event == WEBKIT_LOAD_FINISHED && retry->pending_uri.empty()) retry->schedule.reset();
}

gboolean on_load_failed(WebKitWebView* view, WebKitLoadEvent, const gchar* failing_uri, GError* error,
                        gpointer data) {
    auto* retry = static_cast<LoadRetry*>(data);
    shell::LoadFailure failure = retry->certificate_refused ? shell::LoadFailure::certificate : classify(error);
    if (!shell::retries(failure) || origin_of(failing_uri) != retry->chat_origin) return FALSE;
    auto delay = retry->schedule.next_delay();
    std::fprintf(stderr, "orvel: the chat service could not be reached (%s); trying again in %lld s\n",
                 error->message, static_cast<long long>(delay.count()));
    cancel_timer(retry);
    retry->pending_uri = failing_uri;
    retry->timer = g_timeout_add_seconds(static_cast<guint>(delay.count()), on_retry_timer, view);
    return FALSE;  // WebKit shows its error page meanwhile
}

void on_network_changed(GNetworkMonitor*, gboolean available, gpointer data) {
    auto* view = WEBKIT_WEB_VIEW(data);
    auto* retry = static_cast<LoadRetry*>(g_object_get_data(G_OBJECT(view), "orvel-load-retry"));
    if (!available || retry->pending_uri.empty()) return;
    std::fprintf(stderr, "orvel: the network is available again; trying the chat service now\n");
    load_pending(view, retry);
}

}  // namespace

void retry_unreachable_loads(WebKitWebView* view, const WindowSpec& spec) {
    if (!std::holds_alternative<WebAddress>(spec.url)) return;  // local pages need no network
    auto* retry = new LoadRetry{origin_of(window_start_uri(spec).c_str()), {}, {}, 0, false};
    g_object_set_data_full(G_OBJECT(view), "orvel-load-retry", retry, [](gpointer data) {
        auto* owned = static_cast<LoadRetry*>(data);
        cancel_timer(owned);
        delete owned;
    });
    g_signal_connect(view, "load-failed-with-tls-errors", G_CALLBACK(on_tls_errors), retry);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), retry);
    g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), retry);
    g_signal_connect_object(g_network_monitor_get_default(), "network-changed", G_CALLBACK(on_network_changed), view,
                            GConnectFlags{});
}

}  // namespace orvel::linux_shell
