// WebKitGTK offers no way to add a trust anchor, only to accept one
// certificate for one host. So when a load fails on TLS, the presented
// certificate is verified against the dev CA (chain and host name); only if
// that passes is it accepted for the host and the load repeated.
#include "dev_ca_trust.h"

#include <cstdio>

namespace orvel::linux_shell {
namespace {

GTlsCertificate* dev_ca() {
    static GTlsCertificate* ca = [] {
        GError* error = nullptr;
        GTlsCertificate* loaded = g_tls_certificate_new_from_file(ORVEL_DEV_CA_FILE, &error);
        if (!loaded) {
            std::fprintf(stderr, "dev CA %s not loaded: %s\n", ORVEL_DEV_CA_FILE, error->message);
            g_error_free(error);
        }
        return loaded;
    }();
    return ca;
}

gboolean accept_dev_ca_certificate(WebKitWebView* view, const gchar* failing_uri, GTlsCertificate* certificate,
                                   GTlsCertificateFlags, gpointer) {
    GTlsCertificate* ca = dev_ca();
    GUri* uri = g_uri_parse(failing_uri, G_URI_FLAGS_NONE, nullptr);
    if (!ca || !uri) {
        if (uri) g_uri_unref(uri);
        return FALSE;
    }
    GSocketConnectable* identity = g_network_address_new(g_uri_get_host(uri), 443);
    GTlsCertificateFlags problems = g_tls_certificate_verify(certificate, identity, ca);
    g_object_unref(identity);
    bool accepted = problems == 0;
    if (accepted) {
        webkit_web_context_allow_tls_certificate_for_host(webkit_web_view_get_context(view), certificate,
                                                          g_uri_get_host(uri));
        webkit_web_view_load_uri(view, failing_uri);
    }
    g_uri_unref(uri);
    return accepted;  // otherwise WebKit shows its usual TLS error
}

}  // namespace

void trust_dev_ca(WebKitWebView* view) {
    g_signal_connect(view, "load-failed-with-tls-errors", G_CALLBACK(accept_dev_ca_certificate), nullptr);
}

}  // namespace orvel::linux_shell
