#include "web_view_port_linux.h"

#include "permissions_linux.h"
#include "stderr_note.h"

namespace orvel::linux_shell {
namespace {

constexpr const char* kPortKey = "orvel-web-view-port";

struct TimerTag {
    WebKitViewPort* port;
    shell::SessionTimer timer;
};

}  // namespace

WebKitViewPort::WebKitViewPort(shell::WindowReports& reports, const std::string& label, WebKitWebView* view)
    : view_(view), window_(GTK_WIDGET(view), label), session_(reports.open_session(*this)) {
    // The port lives as long as the view.
    g_object_set_data_full(G_OBJECT(view), kPortKey, this, [](gpointer data) { delete static_cast<WebKitViewPort*>(data); });
}

WebKitViewPort::~WebKitViewPort() {
    for (const auto& [timer, source] : timers_) g_source_remove(source);
    // A prompt still open answers no one once the view is gone.
    if (prompt_dialog_) {
        g_object_remove_weak_pointer(G_OBJECT(prompt_dialog_), reinterpret_cast<gpointer*>(&prompt_dialog_));
        g_signal_handlers_disconnect_by_data(prompt_dialog_, this);
        gtk_widget_destroy(prompt_dialog_);
    }
}

WebKitViewPort* WebKitViewPort::of(WebKitWebView* view) {
    return view ? static_cast<WebKitViewPort*>(g_object_get_data(G_OBJECT(view), kPortKey)) : nullptr;
}

void WebKitViewPort::load(const std::string& address) { webkit_web_view_load_uri(view_, address.c_str()); }

void WebKitViewPort::reload() {
    // A hung web process would never read the request: a new one reads it.
    if (!webkit_web_view_get_is_web_process_responsive(view_)) webkit_web_view_terminate_web_process(view_);
    webkit_web_view_reload(view_);
}

// The view outlives its web processes: loading the address is all it takes.
void WebKitViewPort::rebuild(const std::string& address) { load(address); }

void WebKitViewPort::run_script(const std::string& script) {
    webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
}

gboolean WebKitViewPort::on_timer(gpointer data) {
    const auto* tag = static_cast<const TimerTag*>(data);
    tag->port->timers_.erase(tag->timer);
    tag->port->session_->timer_fired(tag->timer);
    return G_SOURCE_REMOVE;
}

void WebKitViewPort::start_timer(shell::SessionTimer timer, std::chrono::milliseconds delay) {
    cancel_timer(timer);
    timers_[timer] = g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), on_timer,
                                        new TimerTag{this, timer},
                                        [](gpointer data) { delete static_cast<TimerTag*>(data); });
}

void WebKitViewPort::cancel_timer(shell::SessionTimer timer) {
    if (auto found = timers_.find(timer); found != timers_.end()) {
        g_source_remove(found->second);
        timers_.erase(found);
    }
}

void WebKitViewPort::note(std::string_view line) {
    write_note(line);
}

// In place of the failed load, as WebKit's own error page is, so the back
// list stays right. No base address: the document has an opaque origin,
// neither the chat service's nor the local one.
void WebKitViewPort::show_offline_page(const std::string& address, const std::string& html) {
    offline_page_shown = true;
    webkit_web_view_load_alternate_html(view_, html.c_str(), address.c_str(), nullptr);
}

void WebKitViewPort::check_connection(const std::string& host, std::uint16_t port) {
    connection_check_.start(host, port, [this](bool reachable) { session_->connection_checked(reachable); });
}

void WebKitViewPort::show_permission_prompt(const shell::PermissionPrompt& prompt) {
    if (prompt_dialog_)
        g_object_remove_weak_pointer(G_OBJECT(prompt_dialog_), reinterpret_cast<gpointer*>(&prompt_dialog_));
    prompt_dialog_ = open_permission_dialog(*this, prompt);
    g_object_add_weak_pointer(G_OBJECT(prompt_dialog_), reinterpret_cast<gpointer*>(&prompt_dialog_));
}

shell::PhysicalPoint WebKitViewPort::position() const {
    GtkWidget* widget = GTK_WIDGET(view_);
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    int x = 0, y = 0, scale = gtk_widget_get_scale_factor(widget);
    if (top != widget) gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y);
    return {x * scale, y * scale};
}

shell::PhysicalSize WebKitViewPort::size() const {
    GtkWidget* widget = GTK_WIDGET(view_);
    int scale = gtk_widget_get_scale_factor(widget);
    return {gtk_widget_get_allocated_width(widget) * scale, gtk_widget_get_allocated_height(widget) * scale};
}

}  // namespace orvel::linux_shell
