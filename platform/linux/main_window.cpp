#include "main_window.h"

#include <string>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include "file_drop_target.h"
#include "find_bar.h"
#include "native_menu_linux.h"
#include "runtime_keys_linux.h"
#include "web_view.h"
#include "window_icon.h"
#include "window_placement.h"

namespace orvel::linux_shell {
namespace {

// The limits hold for the content area; GTK passes them to the window
// manager as the window's size hints.
void apply_size_limits(GtkWindow* window, const shell::SizeLimits& limits) {
    GdkGeometry hints{};
    int flags = 0;
    if (limits.min_width || limits.min_height) {
        hints.min_width = static_cast<int>(limits.min_width.value_or(0));
        hints.min_height = static_cast<int>(limits.min_height.value_or(0));
        flags |= GDK_HINT_MIN_SIZE;
    }
    if (limits.max_width || limits.max_height) {
        hints.max_width = static_cast<int>(limits.max_width.value_or(G_MAXINT));
        hints.max_height = static_cast<int>(limits.max_height.value_or(G_MAXINT));
        flags |= GDK_HINT_MAX_SIZE;
    }
    if (flags) gtk_window_set_geometry_hints(window, nullptr, &hints, static_cast<GdkWindowHints>(flags));
}

constexpr const char* kNativeKey = "orvel-native-window";

// The window as the host holds it: its close and end go to the reports.
class GtkNativeWindow final : public shell::NativeWindow {
public:
    GtkNativeWindow(GtkWindow* window, shell::WindowReports& reports) : window_(window), reports_(reports) {
        g_object_set_data(G_OBJECT(window_), kNativeKey, this);
        g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
        g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
    }
    ~GtkNativeWindow() override {
        if (!window_) return;
        g_object_set_data(G_OBJECT(window_), kNativeKey, nullptr);
        g_signal_handlers_disconnect_by_data(window_, this);
        gtk_widget_destroy(GTK_WIDGET(window_));
    }

    static GtkNativeWindow* of(GtkWidget* widget) {
        return GTK_IS_WINDOW(widget) ? static_cast<GtkNativeWindow*>(g_object_get_data(G_OBJECT(widget), kNativeKey))
                                     : nullptr;
    }

    // Straight to the host and to the window's end, not through a delete
    // event: GTK drops that while a dialog or a menu holds a grab.
    void close() override {
        if (!window_) return;
        GtkWidget* widget = GTK_WIDGET(window_);
        if (reports_.close_requested()) gtk_widget_destroy(widget);  // this is gone from here on
    }
    // With the X server's time: a window manager that prevents focus
    // stealing lets a present without one go unnoticed.
    void bring_forward() override {
        if (!window_) return;
        gtk_window_deiconify(window_);
        GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window_));
        guint32 now = GDK_CURRENT_TIME;
#ifdef GDK_WINDOWING_X11
        if (surface && GDK_IS_X11_WINDOW(surface)) now = gdk_x11_get_server_time(surface);
#endif
        gtk_window_present_with_time(window_, now);
    }
    void set_menu(const std::optional<shell::MenuView>& menu) override {
        if (window_) set_menu_bar(window_, menu, reports_.menu_host());
    }
    Result<void> popup_menu(shell::MenuView menu, std::optional<shell::PhysicalPoint> at) override {
        if (!window_) return make_error(ErrorKind::menu, "window not found");
        return show_context_menu(window_, menu, at, reports_.menu_host());
    }

private:
    // TRUE keeps the window open.
    static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self) {
        return static_cast<GtkNativeWindow*>(self)->reports_.close_requested() ? FALSE : TRUE;
    }
    static void on_destroy(GtkWidget* widget, gpointer data) {
        auto* self = static_cast<GtkNativeWindow*>(data);
        g_object_set_data(G_OBJECT(widget), kNativeKey, nullptr);
        self->window_ = nullptr;
        self->reports_.destroyed();  // the host drops this now
    }

    GtkWindow* window_;
    shell::WindowReports& reports_;
};

}  // namespace

bool take_close_request(const GdkEvent* event) {
    if (event->type != GDK_DELETE || !event->any.window) return false;
    gpointer widget = nullptr;
    gdk_window_get_user_data(event->any.window, &widget);
    GtkNativeWindow* native = GtkNativeWindow::of(static_cast<GtkWidget*>(widget));
    if (!native) return false;
    native->close();
    return true;
}

Result<std::unique_ptr<shell::NativeWindow>> open_main_window(const shell::WindowPlan& plan,
                                                              shell::WindowReports& reports,
                                                              const WebContextSource& web_context) {
    // At every size the desktop may show.
    GList* icons = plan.icon ? window_icon_list(*plan.icon) : nullptr;

    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(widget);
    gtk_window_set_title(window, plan.title.c_str());
    gtk_window_set_decorated(window, plan.decorations);
    gtk_window_set_resizable(window, plan.resizable);
    gtk_window_set_default_size(window, static_cast<int>(plan.width), static_cast<int>(plan.height));
    apply_size_limits(window, plan.limits);
    if (icons) {
        gtk_window_set_icon_list(window, icons);
        g_list_free_full(icons, g_object_unref);
    }
    if (plan.center) center_window(window, plan);
    if (plan.visible) {
        gtk_widget_show(widget);
        // Send the map request now: making the first web context below keeps
        // this thread busy for about 200 ms before GTK would flush it.
        gdk_display_flush(gtk_widget_get_display(widget));
    }

    auto context = web_context();
    if (!context) {
        gtk_widget_destroy(widget);
        return context.error();
    }
    auto view = create_web_view(plan, reports, context.value());
    if (!view) {
        gtk_widget_destroy(widget);
        return view.error();
    }
    GtkWidget* view_widget = GTK_WIDGET(view.value());
    // A box: the find bar, and a menu bar when one is set, go above the web view.
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_end(GTK_BOX(box), view_widget, TRUE, TRUE, 0);
    GtkWidget* find_bar = make_find_bar(view.value());
    gtk_box_pack_start(GTK_BOX(box), find_bar, FALSE, FALSE, 0);
    gtk_widget_show(find_bar);
    bind_runtime_keys(window, view.value(), find_bar);
    gtk_container_add(GTK_CONTAINER(window), box);
    attach_menu_targets(window, GTK_BOX(box), view_widget);
    gtk_widget_show(view_widget);
    gtk_widget_show(box);
    if (plan.shell_receives_drops) install_file_drop_target(window, view.value());

    auto native = std::make_unique<GtkNativeWindow>(window, reports);
    navigate_to_window_url(view.value());
    if (plan.focus) {
        gtk_widget_grab_focus(view_widget);
        if (plan.visible) gtk_window_present(window);
    }
    return std::unique_ptr<shell::NativeWindow>(std::move(native));
}

}  // namespace orvel::linux_shell
