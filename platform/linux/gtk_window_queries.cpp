#include "gtk_window_queries.h"

#include <cctype>

namespace orvel::linux_shell {
namespace {

std::int32_t physical(int logical, int scale) { return static_cast<std::int32_t>(logical * scale); }

shell::MonitorInfo monitor_info(GdkMonitor* monitor) {
    GdkRectangle area, work;
    gdk_monitor_get_geometry(monitor, &area);
    gdk_monitor_get_workarea(monitor, &work);
    int scale = gdk_monitor_get_scale_factor(monitor);
    shell::MonitorInfo info;
    if (const char* model = gdk_monitor_get_model(monitor)) info.name = model;
    info.position = {physical(area.x, scale), physical(area.y, scale)};
    info.size = {physical(area.width, scale), physical(area.height, scale)};
    info.work_position = {physical(work.x, scale), physical(work.y, scale)};
    info.work_size = {physical(work.width, scale), physical(work.height, scale)};
    info.scale_factor = scale;
    return info;
}

}  // namespace

GtkWindow* GtkWindowQueries::window() const {
    GtkWidget* top = gtk_widget_get_toplevel(content_);
    return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

std::string GtkWindowQueries::title() const {
    GtkWindow* w = window();
    const char* title = w ? gtk_window_get_title(w) : nullptr;
    return title ? title : "";
}

double GtkWindowQueries::scale_factor() const { return gtk_widget_get_scale_factor(content_); }

shell::PhysicalPoint GtkWindowQueries::inner_position() const {
    GtkWindow* w = window();
    GdkWindow* gdk = w ? gtk_widget_get_window(GTK_WIDGET(w)) : nullptr;
    if (!gdk) return {};
    int x = 0, y = 0, scale = gtk_widget_get_scale_factor(GTK_WIDGET(w));
    gdk_window_get_origin(gdk, &x, &y);
    return {physical(x, scale), physical(y, scale)};
}

shell::PhysicalPoint GtkWindowQueries::outer_position() const {
    GtkWindow* w = window();
    GdkWindow* gdk = w ? gtk_widget_get_window(GTK_WIDGET(w)) : nullptr;
    if (!gdk) return {};
    GdkRectangle frame;
    gdk_window_get_frame_extents(gdk, &frame);
    int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w));
    return {physical(frame.x, scale), physical(frame.y, scale)};
}

shell::PhysicalSize GtkWindowQueries::inner_size() const {
    GtkWindow* w = window();
    if (!w) return {};
    int width = 0, height = 0, scale = gtk_widget_get_scale_factor(GTK_WIDGET(w));
    gtk_window_get_size(w, &width, &height);
    return {physical(width, scale), physical(height, scale)};
}

shell::PhysicalSize GtkWindowQueries::outer_size() const {
    GtkWindow* w = window();
    GdkWindow* gdk = w ? gtk_widget_get_window(GTK_WIDGET(w)) : nullptr;
    if (!gdk) return inner_size();
    GdkRectangle frame;
    gdk_window_get_frame_extents(gdk, &frame);
    int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w));
    return {physical(frame.width, scale), physical(frame.height, scale)};
}

shell::WindowFlags GtkWindowQueries::flags() const {
    shell::WindowFlags flags;
    GtkWindow* w = window();
    if (!w) return flags;
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w));
    GdkWindowState state = gdk ? gdk_window_get_state(gdk) : GdkWindowState{};
    flags.fullscreen = state & GDK_WINDOW_STATE_FULLSCREEN;
    flags.minimized = state & GDK_WINDOW_STATE_ICONIFIED;
    flags.maximized = state & GDK_WINDOW_STATE_MAXIMIZED;
    flags.always_on_top = state & GDK_WINDOW_STATE_ABOVE;
    flags.focused = gtk_window_is_active(w);
    flags.decorated = gtk_window_get_decorated(w);
    flags.resizable = gtk_window_get_resizable(w);
    flags.maximizable = flags.resizable;  // GTK ties maximising to resizing
    flags.minimizable = true;             // GTK has no way to forbid it
    flags.closable = gtk_window_get_deletable(w);
    flags.visible = gtk_widget_is_visible(GTK_WIDGET(w));
    flags.enabled = gtk_widget_is_sensitive(GTK_WIDGET(w));
    return flags;
}

shell::Theme GtkWindowQueries::theme() const {
    GtkSettings* settings = gtk_settings_get_default();
    if (!settings) return shell::Theme::Light;
    gboolean prefer_dark = FALSE;
    char* name = nullptr;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &name, nullptr);
    std::string theme = name ? name : "";
    g_free(name);
    for (char& c : theme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return prefer_dark || theme.ends_with("-dark") || theme.ends_with(":dark") ? shell::Theme::Dark : shell::Theme::Light;
}

std::vector<shell::MonitorInfo> GtkWindowQueries::monitors() const {
    std::vector<shell::MonitorInfo> out;
    GdkDisplay* display = gtk_widget_get_display(content_);
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i)
        if (GdkMonitor* m = gdk_display_get_monitor(display, i)) out.push_back(monitor_info(m));
    return out;
}

std::optional<shell::MonitorInfo> GtkWindowQueries::current_monitor() const {
    GtkWindow* w = window();
    GdkWindow* gdk = w ? gtk_widget_get_window(GTK_WIDGET(w)) : nullptr;
    if (!gdk) return primary_monitor();
    GdkMonitor* m = gdk_display_get_monitor_at_window(gtk_widget_get_display(content_), gdk);
    return m ? std::optional(monitor_info(m)) : std::nullopt;
}

std::optional<shell::MonitorInfo> GtkWindowQueries::primary_monitor() const {
    GdkDisplay* display = gtk_widget_get_display(content_);
    GdkMonitor* m = gdk_display_get_primary_monitor(display);
    // X servers without RandR name no primary monitor; the first one is it.
    if (!m && gdk_display_get_n_monitors(display) > 0) m = gdk_display_get_monitor(display, 0);
    return m ? std::optional(monitor_info(m)) : std::nullopt;
}

std::optional<shell::PhysicalPoint> GtkWindowQueries::cursor_position() const {
    GdkDisplay* display = gtk_widget_get_display(content_);
    GdkSeat* seat = gdk_display_get_default_seat(display);
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer) return std::nullopt;
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    int scale = gtk_widget_get_scale_factor(content_);
    return shell::PhysicalPoint{physical(x, scale), physical(y, scale)};
}

void GtkWindowQueries::toggle_maximize() {
    GtkWindow* w = window();
    if (!w) return;
    if (gtk_window_is_maximized(w)) gtk_window_unmaximize(w);
    else gtk_window_maximize(w);
}

}  // namespace orvel::linux_shell
