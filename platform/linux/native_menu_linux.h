// Menus of the window shell on GTK: a window's menu bar (a GtkMenuBar above
// its web view, with its accelerators bound to the window) and context menus
// (a GtkMenu at a point of the window or at the pointer).
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

#include "result.h"
#include "shell/native_menu.h"
#include "shell/window_queries.h"

namespace orvel::linux_shell {

using shell::MenuHost;

// Where a window's bar goes (`box`, above the web view) and what its
// predefined items act on (`web_view`); told once, when the window is made.
void attach_menu_targets(GtkWindow* window, GtkBox* box, GtkWidget* web_view);

// Replaces the window's bar with one built from `menu`, or removes it.
void set_menu_bar(GtkWindow* window, const std::optional<shell::MenuView>& menu, const MenuHost& host);

// Shows `menu` over the window at `at` (client area, physical pixels) or at
// the pointer. It goes away by itself once closed.
Result<void> show_context_menu(GtkWindow* window, const shell::MenuView& menu, std::optional<shell::PhysicalPoint> at,
                               const MenuHost& host);

}  // namespace orvel::linux_shell
