#include "print_dialog.h"

#include <gtk/gtkunixprint.h>

namespace orvel::linux_shell {
namespace {

constexpr const char* kOperationKey = "orvel-print-operation";
constexpr const char* kDialogKey = "orvel-print-dialog";

void on_response(GtkDialog* dialog, gint response, gpointer) {
    auto* operation = WEBKIT_PRINT_OPERATION(g_object_get_data(G_OBJECT(dialog), kOperationKey));
    if (response == GTK_RESPONSE_OK) {
        GtkPrintUnixDialog* print = GTK_PRINT_UNIX_DIALOG(dialog);
        GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(print);
        if (GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(print))
            gtk_print_settings_set_printer(settings, gtk_printer_get_name(printer));
        webkit_print_operation_set_print_settings(operation, settings);
        g_object_unref(settings);
        webkit_print_operation_set_page_setup(operation, gtk_print_unix_dialog_get_page_setup(print));
        // Held until printing has finished or failed.
        g_signal_connect(g_object_ref(operation), "finished", G_CALLBACK(g_object_unref), nullptr);
        webkit_print_operation_print(operation);
    }
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

gboolean on_print(WebKitWebView* view, WebKitPrintOperation* operation, gpointer) {
    open_print_dialog(view, operation);
    return TRUE;
}

}  // namespace

void print_without_nested_loop(WebKitWebView* view) {
    g_signal_connect(view, "print", G_CALLBACK(on_print), nullptr);
}

void open_print_dialog(WebKitWebView* view, WebKitPrintOperation* operation) {
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
    if (!GTK_IS_WINDOW(top)) return;
    // One at a time per window: a page printing in a loop gets no stack of dialogs.
    if (auto* open = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(top), kDialogKey))) {
        gtk_window_present(GTK_WINDOW(open));
        return;
    }
    GtkWidget* dialog = gtk_print_unix_dialog_new(nullptr, GTK_WINDOW(top));
    GtkPrintUnixDialog* print = GTK_PRINT_UNIX_DIALOG(dialog);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
    if (GtkPrintSettings* settings = webkit_print_operation_get_print_settings(operation))
        gtk_print_unix_dialog_set_settings(print, settings);
    if (GtkPageSetup* setup = webkit_print_operation_get_page_setup(operation))
        gtk_print_unix_dialog_set_page_setup(print, setup);
    gtk_print_unix_dialog_set_embed_page_setup(print, TRUE);
    // WebKit lays out the pages itself, with these.
    gtk_print_unix_dialog_set_manual_capabilities(
        print, GtkPrintCapabilities(GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_COPIES |
                                    GTK_PRINT_CAPABILITY_COLLATE | GTK_PRINT_CAPABILITY_REVERSE |
                                    GTK_PRINT_CAPABILITY_SCALE | GTK_PRINT_CAPABILITY_NUMBER_UP |
                                    GTK_PRINT_CAPABILITY_NUMBER_UP_LAYOUT));
    g_object_set_data_full(G_OBJECT(dialog), kOperationKey, g_object_ref(operation), g_object_unref);
    // The window forgets the dialog when the dialog goes.
    g_object_set_data(G_OBJECT(top), kDialogKey, dialog);
    g_signal_connect_object(dialog, "destroy",
                            G_CALLBACK(+[](GtkWidget*, gpointer window) {
                                g_object_set_data(G_OBJECT(window), kDialogKey, nullptr);
                            }),
                            top, GConnectFlags{});
    g_signal_connect(dialog, "response", G_CALLBACK(on_response), nullptr);
    gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace orvel::linux_shell
