#include "download_dialog.h"

#include <cstdio>
#include <string>

#include "save_dialog_queue.h"

namespace orvel::linux_shell {
namespace {

GtkWindow* window_of(WebKitDownload* download) {
    WebKitWebView* view = webkit_download_get_web_view(download);
    GtkWidget* top = view ? gtk_widget_get_toplevel(GTK_WIDGET(view)) : nullptr;
    return top && GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

// Answered later, from the save dialog: until then WebKit holds the download
// back and writes nothing.
gboolean decide_destination(WebKitDownload* download, gchar* suggested, gpointer) {
    GtkWindow* window = window_of(download);
    if (window == nullptr) {
        std::fputs("orvel: download cancelled: no window to ask where to save it\n", stderr);
        webkit_download_cancel(download);
        return TRUE;
    }
    gchar* valid = g_utf8_make_valid(suggested ? suggested : "", -1);
    SaveDialogQueue::of(window).ask(download, valid);
    g_free(valid);
    return TRUE;
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
    g_signal_connect(download, "decide-destination", G_CALLBACK(decide_destination), nullptr);
}

}  // namespace

void ask_before_downloads(WebKitWebContext* context) {
    g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

}  // namespace orvel::linux_shell
