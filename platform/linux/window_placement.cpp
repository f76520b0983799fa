#include "window_placement.h"

#include "shell/placement.h"

namespace orvel::linux_shell {
namespace {

struct CenterRequest {
    double width, height;  // logical
    shell::SizeLimits limits;
};

GdkMonitor* primary_monitor(GtkWindow* window) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    // Without a monitor marked primary, GDK's first monitor stands in.
    return monitor ? monitor : gdk_display_get_monitor(display, 0);
}

// GDK speaks logical pixels at an integer scale; placement works in physical ones.
void move_centred(GtkWindow* window, const CenterRequest& request, int frame_width, int frame_height) {
    GdkMonitor* monitor = primary_monitor(window);
    if (!monitor) return;
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    int scale = gdk_monitor_get_scale_factor(monitor);
    if (scale < 1) scale = 1;

    shell::PlacementInput input;
    input.work_area = {area.x * scale, area.y * scale, area.width * scale, area.height * scale};
    input.scale = scale;
    input.inner_width = request.width;
    input.inner_height = request.height;
    input.limits = request.limits;
    input.frame_width = frame_width * scale;
    input.frame_height = frame_height * scale;
    shell::Placement placement = shell::center_on_work_area(input);
    // With the default north-west gravity this is the frame's top-left corner.
    gtk_window_move(window, placement.x / scale, placement.y / scale);
}

gboolean recentre_once_framed(GtkWidget* widget, GdkEvent*, gpointer data) {
    auto* request = static_cast<CenterRequest*>(data);
    GdkWindow* gdk_window = gtk_widget_get_window(widget);
    GdkRectangle frame;
    gdk_window_get_frame_extents(gdk_window, &frame);
    int frame_width = frame.width - gdk_window_get_width(gdk_window);
    int frame_height = frame.height - gdk_window_get_height(gdk_window);
    if (frame_width > 0 || frame_height > 0) move_centred(GTK_WINDOW(widget), *request, frame_width, frame_height);
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(recentre_once_framed), data);
    return FALSE;
}

}  // namespace

void center_window(GtkWindow* window, const shell::WindowPlan& plan) {
    const shell::SizeLimits& limits = plan.limits;
    auto* request = new CenterRequest{plan.width, plan.height,
                                      {limits.min_width, limits.min_height, limits.max_width, limits.max_height}};
    move_centred(window, *request, 0, 0);
    g_signal_connect_data(window, "map-event", G_CALLBACK(recentre_once_framed), request,
                          [](gpointer data, GClosure*) { delete static_cast<CenterRequest*>(data); }, GConnectFlags{});
}

}  // namespace orvel::linux_shell
