/* The baseline of the whole-client benchmark: the least a GTK 3 +
 * WebKitGTK 4.1 program does to show one page. One window, shown first, with
 * one web view in it on the given address, the way the client orders it.
 * The dev server's certificate (checked against the dev CA, as the client's
 * dev build checks it) is accepted for the page's host before the load, so
 * both load the page under the same conditions.
 *
 *   orvel_bare_webview URL [CA-FILE SERVER-CERT-FILE]
 */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

static void accept_dev_certificate(WebKitWebContext* context, const char* url, const char* ca_file,
                                   const char* cert_file) {
    GUri* uri = g_uri_parse(url, G_URI_FLAGS_NONE, NULL);
    GTlsCertificate* ca = g_tls_certificate_new_from_file(ca_file, NULL);
    GTlsCertificate* cert = g_tls_certificate_new_from_file(cert_file, NULL);
    if (uri && ca && cert) {
        GSocketConnectable* identity = g_network_address_new(g_uri_get_host(uri), 443);
        if (g_tls_certificate_verify(cert, identity, ca) == 0)
            webkit_web_context_allow_tls_certificate_for_host(context, cert, g_uri_get_host(uri));
        g_object_unref(identity);
    }
    if (cert) g_object_unref(cert);
    if (ca) g_object_unref(ca);
    if (uri) g_uri_unref(uri);
}

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        g_printerr("usage: %s URL [CA-FILE SERVER-CERT-FILE]\n", argv[0]);
        return 2;
    }
    gtk_init(&argc, &argv);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "bare web view");
    gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    gtk_widget_show(window);

    WebKitWebView* view = WEBKIT_WEB_VIEW(webkit_web_view_new());
    if (argc == 4) accept_dev_certificate(webkit_web_view_get_context(view), argv[1], argv[2], argv[3]);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    gtk_widget_show(GTK_WIDGET(view));
    webkit_web_view_load_uri(view, argv[1]);

    gtk_main();
    return 0;
}
