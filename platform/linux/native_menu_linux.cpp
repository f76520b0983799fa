#include "native_menu_linux.h"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>

#include "window_icon.h"

namespace orvel::linux_shell {
namespace {

constexpr const char* kBoxKey = "orvel-content-box";
constexpr const char* kWebViewKey = "orvel-web-view";
constexpr const char* kBarKey = "orvel-menu-bar";
constexpr const char* kAccelKey = "orvel-menu-accelerators";
constexpr const char* kAboutKey = "orvel-about-dialog";
constexpr int kIconSize = 16;

using shell::MenuEntry;
using shell::PredefinedItem;

struct Build {
    GtkWindow* window;
    GtkAccelGroup* accelerators;  // bound for a bar; a context menu only shows them
    const MenuHost* host;
};

// Runs `action` from the main loop once the menu is done with its signal,
// so that it may rebuild the very menu that was chosen from.
void run_later(std::function<void()> action) {
    auto* held = new std::function<void()>(std::move(action));
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        held, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

void on_activate(GtkMenuItem* item, gpointer) {
    auto* action = static_cast<std::function<void()>*>(g_object_get_data(G_OBJECT(item), "orvel-activate"));
    if (action) run_later(*action);
}

void connect_action(GtkWidget* item, std::function<void()> action) {
    g_object_set_data_full(G_OBJECT(item), "orvel-activate", new std::function<void()>(std::move(action)),
                           [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    g_signal_connect(item, "activate", G_CALLBACK(on_activate), nullptr);
}

guint keyval_of(const std::string& key) {
    static const std::pair<const char*, const char*> names[] = {
        {"Enter", "Return"}, {"Escape", "Escape"}, {"Space", "space"}, {"Tab", "Tab"}, {"Backspace", "BackSpace"},
        {"Delete", "Delete"}, {"Insert", "Insert"}, {"Home", "Home"}, {"End", "End"}, {"PageUp", "Page_Up"},
        {"PageDown", "Page_Down"}, {"Up", "Up"}, {"Down", "Down"}, {"Left", "Left"}, {"Right", "Right"},
        {"Plus", "plus"}, {"Minus", "minus"}, {"Comma", "comma"}, {"Period", "period"}, {"Slash", "slash"},
        {"Semicolon", "semicolon"}, {"Equal", "equal"}};
    for (const auto& [ours, gdk] : names)
        if (key == ours) return gdk_keyval_from_name(gdk);
    if (key.size() == 1) return gdk_unicode_to_keyval(static_cast<guint32>(std::tolower(static_cast<unsigned char>(key[0]))));
    return gdk_keyval_from_name(key.c_str());  // F1..F24
}

GdkModifierType modifiers_of(const shell::Accelerator& a) {
    int mods = 0;
    if (a.ctrl) mods |= GDK_CONTROL_MASK;
    if (a.shift) mods |= GDK_SHIFT_MASK;
    if (a.alt) mods |= GDK_MOD1_MASK;
    if (a.super) mods |= GDK_SUPER_MASK;
    return static_cast<GdkModifierType>(mods);
}

void show_accelerator(GtkWidget* item, guint key, GdkModifierType mods) {
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
    if (label && GTK_IS_ACCEL_LABEL(label)) gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), key, mods);
}

void add_accelerator(GtkWidget* item, const shell::Accelerator& a, const Build& b) {
    guint key = keyval_of(a.key);
    if (!key) return;
    if (b.accelerators)
        gtk_widget_add_accelerator(item, "activate", b.accelerators, key, modifiers_of(a), GTK_ACCEL_VISIBLE);
    else
        show_accelerator(item, key, modifiers_of(a));
}

// A normal item with a picture in front of its text.
GtkWidget* icon_item(const MenuEntry& entry) {
    GtkWidget* item = gtk_menu_item_new();
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    if (auto pixbuf = pixbuf_from_icon(*entry.icon)) {
        GdkPixbuf* scaled = gdk_pixbuf_scale_simple(pixbuf.value(), kIconSize, kIconSize, GDK_INTERP_BILINEAR);
        g_object_unref(pixbuf.value());
        if (scaled) {
            gtk_container_add(GTK_CONTAINER(box), gtk_image_new_from_pixbuf(scaled));
            g_object_unref(scaled);
        }
    }
    GtkWidget* label = gtk_accel_label_new(entry.text.c_str());
    gtk_accel_label_set_accel_widget(GTK_ACCEL_LABEL(label), item);
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(item), box);
    atk_object_set_name(gtk_widget_get_accessible(item), entry.text.c_str());
    return item;
}

// Not modal, as gtk_show_about_dialog's would be: its grab would hold back
// the window's close. One per window, gone with it.
void show_about_dialog(GtkWindow* window, const std::string& name, const std::string& version) {
    if (auto* open = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(window), kAboutKey))) {
        gtk_window_present(GTK_WINDOW(open));
        return;
    }
    GtkWidget* about = gtk_about_dialog_new();
    gtk_window_set_transient_for(GTK_WINDOW(about), window);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(about), TRUE);
    gtk_about_dialog_set_program_name(GTK_ABOUT_DIALOG(about), name.c_str());
    gtk_about_dialog_set_version(GTK_ABOUT_DIALOG(about), version.c_str());
    g_object_set_data(G_OBJECT(window), kAboutKey, about);
    g_signal_connect_object(about, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer parent) {
                                g_object_set_data(G_OBJECT(parent), kAboutKey, nullptr);
                            }),
                            window, GConnectFlags{});
    g_signal_connect(about, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
    gtk_window_present(GTK_WINDOW(about));
}

WebKitWebView* web_view_of(GtkWindow* window) {
    return static_cast<WebKitWebView*>(g_object_get_data(G_OBJECT(window), kWebViewKey));
}

// A predefined item with its action, or null for the macOS-only ones.
GtkWidget* predefined_item(const MenuEntry& entry, const Build& b) {
    struct Known {
        PredefinedItem item;
        const char* label;
        const char* editing;  // a WebKit editing command, or null
        guint key;
        GdkModifierType mods;
    };
    static const Known known[] = {
        {PredefinedItem::Copy, "Copy", WEBKIT_EDITING_COMMAND_COPY, GDK_KEY_c, GDK_CONTROL_MASK},
        {PredefinedItem::Cut, "Cut", WEBKIT_EDITING_COMMAND_CUT, GDK_KEY_x, GDK_CONTROL_MASK},
        {PredefinedItem::Paste, "Paste", WEBKIT_EDITING_COMMAND_PASTE, GDK_KEY_v, GDK_CONTROL_MASK},
        {PredefinedItem::SelectAll, "Select All", WEBKIT_EDITING_COMMAND_SELECT_ALL, GDK_KEY_a, GDK_CONTROL_MASK},
        {PredefinedItem::Undo, "Undo", WEBKIT_EDITING_COMMAND_UNDO, GDK_KEY_z, GDK_CONTROL_MASK},
        {PredefinedItem::Redo, "Redo", WEBKIT_EDITING_COMMAND_REDO, GDK_KEY_z,
         static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SHIFT_MASK)},
        {PredefinedItem::Minimize, "Minimize", nullptr, 0, GdkModifierType{}},
        {PredefinedItem::Maximize, "Maximize", nullptr, 0, GdkModifierType{}},
        {PredefinedItem::CloseWindow, "Close Window", nullptr, 0, GdkModifierType{}},
        {PredefinedItem::Quit, "Quit", nullptr, 0, GdkModifierType{}},
        {PredefinedItem::About, "About", nullptr, 0, GdkModifierType{}},
    };
    if (entry.predefined == PredefinedItem::Separator) return gtk_separator_menu_item_new();
    const Known* k = nullptr;
    for (const auto& candidate : known)
        if (candidate.item == entry.predefined) k = &candidate;
    if (!k) return nullptr;

    std::string label = entry.text.empty() ? k->label : entry.text;
    if (entry.text.empty() && k->item == PredefinedItem::About) label = b.host->about_title;
    GtkWidget* item = gtk_menu_item_new_with_label(label.c_str());
    // The web view handles these keys itself; the menu only shows them.
    if (k->key) show_accelerator(item, k->key, k->mods);

    GtkWindow* window = b.window;
    const MenuHost* host = b.host;
    std::function<void()> action;
    if (k->editing) {
        action = [window, command = k->editing] {
            if (WebKitWebView* view = web_view_of(window)) webkit_web_view_execute_editing_command(view, command);
        };
    } else {
        switch (k->item) {
            case PredefinedItem::Minimize: action = [window] { gtk_window_iconify(window); }; break;
            case PredefinedItem::Maximize:
                action = [window] {
                    if (gtk_window_is_maximized(window)) gtk_window_unmaximize(window);
                    else gtk_window_maximize(window);
                };
                break;
            case PredefinedItem::CloseWindow: action = [window] { gtk_window_close(window); }; break;
            case PredefinedItem::Quit: action = host->quit; break;
            default:
                action = [window, name = host->product_name, version = host->product_version] {
                    show_about_dialog(window, name, version);
                };
        }
    }
    connect_action(item, std::move(action));
    return item;
}

GtkWidget* build_item(const MenuEntry& entry, const Build& b);

void fill_menu(GtkMenuShell* shell, const std::vector<MenuEntry>& entries, const Build& b) {
    for (const MenuEntry& entry : entries)
        if (GtkWidget* item = build_item(entry, b)) gtk_menu_shell_append(shell, item);
}

GtkWidget* build_item(const MenuEntry& entry, const Build& b) {
    GtkWidget* item = nullptr;
    switch (entry.kind) {
        case MenuEntry::Kind::Predefined:
            return predefined_item(entry, b);
        case MenuEntry::Kind::Submenu: {
            item = gtk_menu_item_new_with_label(entry.text.c_str());
            GtkWidget* submenu = gtk_menu_new();
            if (b.accelerators) gtk_menu_set_accel_group(GTK_MENU(submenu), b.accelerators);
            fill_menu(GTK_MENU_SHELL(submenu), entry.children, b);
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), submenu);
            gtk_widget_set_sensitive(item, entry.enabled);
            return item;
        }
        case MenuEntry::Kind::Check:
            item = gtk_check_menu_item_new_with_label(entry.text.c_str());
            // Set before the handler is connected: setting it activates the item.
            gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), entry.checked);
            break;
        case MenuEntry::Kind::Normal:
            item = entry.icon ? icon_item(entry) : gtk_menu_item_new_with_label(entry.text.c_str());
            break;
    }
    gtk_widget_set_sensitive(item, entry.enabled);
    if (entry.accelerator) add_accelerator(item, *entry.accelerator, b);
    if (entry.activate) connect_action(item, entry.activate);
    return item;
}

}  // namespace

void attach_menu_targets(GtkWindow* window, GtkBox* box, GtkWidget* web_view) {
    g_object_set_data(G_OBJECT(window), kBoxKey, box);
    g_object_set_data(G_OBJECT(window), kWebViewKey, web_view);
}

void set_menu_bar(GtkWindow* window, const std::optional<shell::MenuView>& menu, const MenuHost& host) {
    auto* box = static_cast<GtkBox*>(g_object_get_data(G_OBJECT(window), kBoxKey));
    if (!box) return;
    if (auto* old = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(window), kBarKey))) {
        g_object_set_data(G_OBJECT(window), kBarKey, nullptr);
        gtk_widget_destroy(old);
    }
    if (auto* old = static_cast<GtkAccelGroup*>(g_object_get_data(G_OBJECT(window), kAccelKey))) {
        gtk_window_remove_accel_group(window, old);
        g_object_set_data(G_OBJECT(window), kAccelKey, nullptr);
    }
    if (!menu) return;

    GtkAccelGroup* accelerators = gtk_accel_group_new();
    gtk_window_add_accel_group(window, accelerators);
    g_object_set_data_full(G_OBJECT(window), kAccelKey, accelerators, g_object_unref);
    GtkWidget* bar = gtk_menu_bar_new();
    fill_menu(GTK_MENU_SHELL(bar), menu->entries, Build{window, accelerators, &host});
    gtk_box_pack_start(box, bar, FALSE, FALSE, 0);
    gtk_box_reorder_child(box, bar, 0);
    gtk_widget_show_all(bar);
    g_object_set_data(G_OBJECT(window), kBarKey, bar);
}

Result<void> show_context_menu(GtkWindow* window, const shell::MenuView& view, std::optional<shell::PhysicalPoint> at,
                               const MenuHost& host) {
    GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
    if (!surface || !gtk_widget_get_mapped(GTK_WIDGET(window)))
        return make_error(ErrorKind::menu, "the window is not shown");
    GdkRectangle rect{0, 0, 1, 1};
    if (at) {
        int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window));
        rect.x = at->x / scale;
        rect.y = at->y / scale;
    } else {
        GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(surface));
        GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
        if (pointer) gdk_window_get_device_position(surface, pointer, &rect.x, &rect.y, nullptr);
    }

    GtkWidget* menu = gtk_menu_new();
    fill_menu(GTK_MENU_SHELL(menu), view.entries, Build{window, nullptr, &host});
    gtk_menu_attach_to_widget(GTK_MENU(menu), GTK_WIDGET(window), nullptr);
    // Once closed (chosen from or dismissed) the menu goes; a chosen item's
    // action was already queued by then.
    g_signal_connect(menu, "deactivate", G_CALLBACK(+[](GtkMenuShell* shell, gpointer) {
                         g_idle_add_full(
                             G_PRIORITY_LOW,
                             [](gpointer data) -> gboolean {
                                 gtk_widget_destroy(GTK_WIDGET(data));
                                 return G_SOURCE_REMOVE;
                             },
                             shell, nullptr);
                     }),
                     nullptr);
    gtk_widget_show_all(menu);
    gtk_menu_popup_at_rect(GTK_MENU(menu), surface, &rect, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
    return {};
}

}  // namespace orvel::linux_shell
