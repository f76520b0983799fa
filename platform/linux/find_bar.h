// Find in page, as the runtime's Ctrl+F bar: a GtkSearchBar above the web
// view that drives the view's WebKitFindController. Enter and Shift+Enter
// go to the next and previous match, Escape closes the bar, and a label
// says how many matches the page holds.
#pragma once

#include <webkit2/webkit2.h>

namespace orvel::linux_shell {

// The bar, hidden until opened; the caller packs it above `view`.
GtkWidget* make_find_bar(WebKitWebView* view);

// Shows the bar with its entry focused and its text selected, searching
// again for what it holds.
void open_find_bar(GtkWidget* find_bar);

}  // namespace orvel::linux_shell
