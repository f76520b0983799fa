#include "permissions_linux.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvel::linux_shell {
namespace {

using shell::Permission;

WebKitViewPort& port_of(gpointer data) { return *static_cast<WebKitViewPort*>(data); }

Permission media_permission(WebKitUserMediaPermissionRequest* request) {
    // Sharing the screen is not something the chat is given.
    if (webkit_user_media_permission_is_for_display_device(request)) return Permission::other;
    const bool audio = webkit_user_media_permission_is_for_audio_device(request);
    const bool video = webkit_user_media_permission_is_for_video_device(request);
    if (audio && video) return Permission::microphone_and_camera;
    if (audio) return Permission::microphone;
    if (video) return Permission::camera;
    return Permission::other;
}

gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest* request, gpointer data) {
    Permission permission = Permission::other;
    if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) {
        permission = Permission::notifications;
    } else if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
        permission = media_permission(WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request));
    }
    // Held until answered; a request dropped unanswered (its view went
    // away) is denied by WebKit when it is freed.
    std::shared_ptr<WebKitPermissionRequest> held(WEBKIT_PERMISSION_REQUEST(g_object_ref(request)), g_object_unref);
    // WebKitGTK does not say which frame asks: the top-level document is
    // taken as the one asking. WebKit itself refuses a frame of another
    // origin the devices unless the page delegates them to it (allow=), and
    // any page a notification request without a user gesture.
    port_of(data).session().permission_requested(permission, std::nullopt, [held](bool granted) {
        if (granted) {
            webkit_permission_request_allow(held.get());
        } else {
            webkit_permission_request_deny(held.get());
        }
    });
    return TRUE;
}

Permission queried_permission(std::string_view name) {
    if (name == "notifications") return Permission::notifications;
    if (name == "microphone") return Permission::microphone;
    if (name == "camera") return Permission::camera;
    return Permission::other;
}

// navigator.permissions.query: the answer a request would get now. The
// query names its origin, so a frame of another origin reads its own.
gboolean on_query_permission_state(WebKitWebView*, WebKitPermissionStateQuery* query, gpointer data) {
    const std::string_view name = webkit_permission_state_query_get_name(query);
    // Whether storage is kept is the engine's own answer (see persist()).
    if (name == "persistent-storage") return FALSE;
    gchar* origin = webkit_security_origin_to_string(webkit_permission_state_query_get_security_origin(query));
    using State = shell::WebViewSession::PermissionState;
    const State state = port_of(data).session().permission_state(queried_permission(name),
                                                                 std::string_view(origin ? origin : ""));
    g_free(origin);
    webkit_permission_state_query_finish(query, state == State::granted  ? WEBKIT_PERMISSION_STATE_GRANTED
                                                : state == State::denied ? WEBKIT_PERMISSION_STATE_DENIED
                                                                         : WEBKIT_PERMISSION_STATE_PROMPT);
    return TRUE;
}

// For each new web process: the origins that may notify without asking.
void on_initialize_notifications(WebKitWebContext* context, gpointer view) {
    WebKitViewPort* port = WebKitViewPort::of(WEBKIT_WEB_VIEW(view));
    if (!port) return;
    GList* allowed = nullptr;
    for (const std::string& origin : port->session().notifying_origins())
        allowed = g_list_prepend(allowed, webkit_security_origin_new_for_uri(origin.c_str()));
    webkit_web_context_initialize_notification_permissions(context, allowed, nullptr);
    g_list_free_full(allowed, reinterpret_cast<GDestroyNotify>(webkit_security_origin_unref));
}

void present_window(WebKitNotification*, gpointer view) {
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
    if (GTK_IS_WINDOW(top)) gtk_window_present(GTK_WINDOW(top));
}

// WebKit shows the notification through the desktop's notification
// service itself; the shell only adds that clicking it brings the window up,
// and drops what a flood brings (closed at once: the page hears "close").
gboolean on_show_notification(WebKitWebView* view, WebKitNotification* notification, gpointer data) {
    if (!port_of(data).session().notification_may_show()) {
        webkit_notification_close(notification);
        return TRUE;
    }
    g_signal_connect_object(notification, "clicked", G_CALLBACK(present_window), view, GConnectFlags{});
    return FALSE;
}

void on_dialog_response(GtkDialog* dialog, gint response, gpointer data) {
    gtk_widget_destroy(GTK_WIDGET(dialog));
    port_of(data).session().permission_prompt_answered(response == GTK_RESPONSE_ACCEPT);
}

}  // namespace

void connect_permission_signals(WebKitViewPort& port, WebKitWebContext* context) {
    WebKitWebView* view = port.view();
    g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), &port);
    g_signal_connect(view, "query-permission-state", G_CALLBACK(on_query_permission_state), &port);
    g_signal_connect(view, "show-notification", G_CALLBACK(on_show_notification), &port);
    g_signal_connect_object(context, "initialize-notification-permissions", G_CALLBACK(on_initialize_notifications),
                            view, GConnectFlags{});
}

GtkWidget* open_permission_dialog(WebKitViewPort& port, const shell::PermissionPrompt& prompt) {
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(port.view()));
    GtkWindow* parent = GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
    const std::string device(shell::device_name(prompt.permission));
    // Not modal: GTK drops a close of the window while a modal dialog holds
    // the grab. The session keeps it to one prompt at a time.
    GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_DESTROY_WITH_PARENT,
                                               GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "Allow the %s?",
                                               device.c_str());
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", prompt.question.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), "Permission request");
    gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Deny", GTK_RESPONSE_REJECT, "_Allow", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_REJECT);
    // Answered from the signal: the main loop keeps running meanwhile.
    g_signal_connect(dialog, "response", G_CALLBACK(on_dialog_response), &port);
    gtk_widget_show_all(dialog);
    gtk_widget_grab_focus(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_REJECT));
    return dialog;
}

}  // namespace orvel::linux_shell
