#include "file_chooser_dialog.h"

namespace orvel::linux_shell {
namespace {

constexpr const char* kRequestKey = "orvel-file-chooser-request";

void on_response(GtkDialog* dialog, gint response, gpointer) {
    auto* request = WEBKIT_FILE_CHOOSER_REQUEST(g_object_get_data(G_OBJECT(dialog), kRequestKey));
    GSList* chosen = response == GTK_RESPONSE_ACCEPT ? gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog)) : nullptr;
    if (chosen) {
        GPtrArray* paths = g_ptr_array_new();
        for (GSList* item = chosen; item; item = item->next) g_ptr_array_add(paths, item->data);
        g_ptr_array_add(paths, nullptr);
        webkit_file_chooser_request_select_files(request, reinterpret_cast<const gchar* const*>(paths->pdata));
        g_ptr_array_free(paths, TRUE);
        g_slist_free_full(chosen, g_free);
    } else {
        webkit_file_chooser_request_cancel(request);
    }
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

gboolean on_run_file_chooser(WebKitWebView* view, WebKitFileChooserRequest* request, gpointer) {
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
    GtkWindow* parent = GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
    const bool several = webkit_file_chooser_request_get_select_multiple(request) != FALSE;
    GtkWidget* dialog = gtk_file_chooser_dialog_new(several ? "Select Files" : "Select File", parent,
                                                    GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
                                                    "_Select", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_select_multiple(chooser, several);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    // The input's accept= as WebKit reads it; the chooser takes its reference.
    if (GtkFileFilter* filter = webkit_file_chooser_request_get_mime_types_filter(request))
        gtk_file_chooser_set_filter(chooser, filter);
    if (const gchar* const* selected = webkit_file_chooser_request_get_selected_files(request); selected && *selected)
        gtk_file_chooser_set_filename(chooser, selected[0]);
    // Held by the dialog: a request freed unanswered tells the page nothing was chosen.
    g_object_set_data_full(G_OBJECT(dialog), kRequestKey, g_object_ref(request), g_object_unref);
    g_signal_connect(dialog, "response", G_CALLBACK(on_response), nullptr);
    gtk_window_present(GTK_WINDOW(dialog));
    return TRUE;
}

}  // namespace

void choose_files_without_grab(WebKitWebView* view) {
    g_signal_connect(view, "run-file-chooser", G_CALLBACK(on_run_file_chooser), nullptr);
}

}  // namespace orvel::linux_shell
