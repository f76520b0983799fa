#include "runtime_keys_linux.h"

#include "find_bar.h"
#include "print_dialog.h"
#include "shell/runtime_keys.h"

namespace orvel::linux_shell {
namespace {

using shell::KeyPress;
using shell::RuntimeKeyAction;

constexpr const char* kFindBarKey = "orvel-find-bar";

KeyPress::Key key_of(guint keyval) {
    switch (gdk_keyval_to_lower(keyval)) {
        case GDK_KEY_F5: return KeyPress::Key::f5;
        case GDK_KEY_r: return KeyPress::Key::r;
        case GDK_KEY_p: return KeyPress::Key::p;
        case GDK_KEY_f: return KeyPress::Key::f;
        case GDK_KEY_Left:
        case GDK_KEY_KP_Left: return KeyPress::Key::left;
        case GDK_KEY_Right:
        case GDK_KEY_KP_Right: return KeyPress::Key::right;
        default: return KeyPress::Key::other;
    }
}

void print_page(WebKitWebView* view) {
    WebKitPrintOperation* print = webkit_print_operation_new(view);
    open_print_dialog(view, print);
    g_object_unref(print);
}

RuntimeKeyAction action_of(const GdkEventKey* event) {
    const guint state = event->state & static_cast<guint>(gtk_accelerator_get_default_mod_mask());
    return shell::runtime_key_action({key_of(event->keyval), (state & GDK_CONTROL_MASK) != 0,
                                      (state & GDK_SHIFT_MASK) != 0, (state & GDK_MOD1_MASK) != 0});
}

// WebKit's own handling of arrow keys consumes Alt+Left and Alt+Right even
// where the page leaves them alone, so they never come back unhandled:
// back and forward are taken before the page sees the key.
bool taken_before_the_page(RuntimeKeyAction action) {
    return action == RuntimeKeyAction::back || action == RuntimeKeyAction::forward;
}

void act(RuntimeKeyAction action, WebKitWebView* view) {
    switch (action) {
        case RuntimeKeyAction::none: break;
        case RuntimeKeyAction::reload: webkit_web_view_reload(view); break;
        case RuntimeKeyAction::reload_bypassing_cache: webkit_web_view_reload_bypass_cache(view); break;
        case RuntimeKeyAction::back: webkit_web_view_go_back(view); break;
        case RuntimeKeyAction::forward: webkit_web_view_go_forward(view); break;
        case RuntimeKeyAction::print: print_page(view); break;
        case RuntimeKeyAction::find: open_find_bar(GTK_WIDGET(g_object_get_data(G_OBJECT(view), kFindBarKey))); break;
    }
}

gboolean before_the_page(GtkWidget*, GdkEventKey* event, gpointer view) {
    const RuntimeKeyAction action = action_of(event);
    if (!taken_before_the_page(action)) return FALSE;
    act(action, WEBKIT_WEB_VIEW(view));
    return TRUE;
}

// Runs after the window's own handler, which offers the key to the focused
// widget first: the web view, which passes it to the page and hands it back
// only when the page did not handle it.
gboolean after_the_page(GtkWidget*, GdkEventKey* event, gpointer view) {
    const RuntimeKeyAction action = action_of(event);
    if (action == RuntimeKeyAction::none || taken_before_the_page(action)) return FALSE;
    act(action, WEBKIT_WEB_VIEW(view));
    return TRUE;
}

}  // namespace

void bind_runtime_keys(GtkWindow* window, WebKitWebView* view, GtkWidget* find_bar) {
    g_object_set_data(G_OBJECT(view), kFindBarKey, find_bar);
    // A page may close its web view and leave the window: the keys go with the view.
    g_signal_connect_object(window, "key-press-event", G_CALLBACK(before_the_page), view, GConnectFlags{});
    g_signal_connect_object(window, "key-press-event", G_CALLBACK(after_the_page), view, G_CONNECT_AFTER);
}

}  // namespace orvel::linux_shell
