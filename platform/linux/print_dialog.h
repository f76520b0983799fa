// Printing a page without a main loop of its own: WebKit's own print
// dialog runs one, and a window closing meanwhile would not end the run.
// The dialog here is not modal, goes with its window, and answers from its
// `response` signal; printing then goes on with what the user set.
#pragma once

#include <webkit2/webkit2.h>

namespace orvel::linux_shell {

// Once per web view: window.print() opens the dialog below.
void print_without_nested_loop(WebKitWebView* view);

// Opens the print dialog for `operation` (a reference is taken) over the
// view's window; returns at once.
void open_print_dialog(WebKitWebView* view, WebKitPrintOperation* operation);

}  // namespace orvel::linux_shell
