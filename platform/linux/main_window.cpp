#include "main_window.h"

#include <string>

#include "app.h"
#include "file_drop_target.h"
#include "find_bar.h"
#include "gtk_window_loop.h"
#include "native_menu_linux.h"
#include "runtime_keys_linux.h"
#include "web_view.h"
#include "window_icon.h"
#include "window_placement.h"

namespace orvel::linux_shell {
namespace {

// The limits hold for the content area; GTK passes them to the window
// manager as the window's size hints.
void apply_size_limits(GtkWindow* window, const WindowSpec& spec) {
    GdkGeometry hints{};
    int flags = 0;
    if (spec.minWidth || spec.minHeight) {
        hints.min_width = static_cast<int>(spec.minWidth.value_or(0));
        hints.min_height = static_cast<int>(spec.minHeight.value_or(0));
        flags |= GDK_HINT_MIN_SIZE;
    }
    if (spec.maxWidth || spec.maxHeight) {
        hints.max_width = static_cast<int>(spec.maxWidth.value_or(G_MAXINT));
        hints.max_height = static_cast<int>(spec.maxHeight.value_or(G_MAXINT));
        flags |= GDK_HINT_MAX_SIZE;
    }
    if (flags) gtk_window_set_geometry_hints(window, nullptr, &hints, static_cast<GdkWindowHints>(flags));
}

struct WindowRecord {
    GtkWindowLoop* loop;
    std::string label;
};

void on_window_destroyed(GtkWidget*, gpointer data) {
    auto* record = static_cast<WindowRecord*>(data);
    record->loop->forget_window(record->label);
}

}  // namespace

Result<GtkWindow*> open_main_window(App& app, const WindowSpec& spec, const WebContextSource& web_context,
                                    GtkWindowLoop& loop) {
    // The definition names no icon of its own: the context's default icon, if
    // any, at every size the desktop may show.
    GList* icons = app.default_window_icon ? window_icon_list(*app.default_window_icon) : nullptr;

    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(widget);
    gtk_window_set_title(window, spec.title.c_str());
    gtk_window_set_decorated(window, spec.decorations);
    gtk_window_set_resizable(window, spec.resizable);
    gtk_window_set_default_size(window, static_cast<int>(spec.width), static_cast<int>(spec.height));
    apply_size_limits(window, spec);
    if (icons) {
        gtk_window_set_icon_list(window, icons);
        g_list_free_full(icons, g_object_unref);
    }
    if (spec.center) center_window(window, spec);
    if (spec.visible) {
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
    auto view = create_web_view(app, spec, context.value());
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
    set_window_content(window, GTK_BOX(box), view_widget);
    gtk_widget_show(view_widget);
    gtk_widget_show(box);
    if (spec.dragDropEnabled) install_file_drop_target(window, view.value());

    g_signal_connect_data(widget, "destroy", G_CALLBACK(on_window_destroyed), new WindowRecord{&loop, spec.label},
                          [](gpointer data, GClosure*) { delete static_cast<WindowRecord*>(data); },
                          GConnectFlags{});

    navigate_to_window_url(view.value());
    if (spec.focus) {
        gtk_widget_grab_focus(view_widget);
        if (spec.visible) gtk_window_present(window);
    }
    return window;
}

}  // namespace orvel::linux_shell
