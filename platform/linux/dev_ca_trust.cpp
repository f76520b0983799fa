// WebKitGTK offers no way to add a trust anchor, only to accept one
// certificate for one host. So a certificate is accepted for a host only
// after it has been verified against the dev CA (chain and host name):
// the dev server's own certificate beside the CA before the first load, and
// any other one presented by a load that failed on TLS, after which that
// load is repeated.
#include "dev_ca_trust.h"

#include <cstdio>
#include <string>

#include "build_settings.h"
#include "url.h"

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

bool verified_for_host(GTlsCertificate* certificate, const char* host) {
    GTlsCertificate* ca = dev_ca();
    if (!ca) return false;
    GSocketConnectable* identity = g_network_address_new(host, 443);
    GTlsCertificateFlags problems = g_tls_certificate_verify(certificate, identity, ca);
    g_object_unref(identity);
    return problems == 0;
}

// Saves the first load a failed handshake and a retry.
void accept_dev_server_certificate(WebKitWebContext* context) {
    static bool done = false;
    if (done) return;
    done = true;
    auto origin = parse_url(build::kChatOrigin);
    if (!origin) return;
    gchar* folder = g_path_get_dirname(ORVEL_DEV_CA_FILE);
    gchar* path = g_build_filename(folder, "server.pem", nullptr);
    GTlsCertificate* certificate = g_tls_certificate_new_from_file(path, nullptr);
    g_free(path);
    g_free(folder);
    if (!certificate) return;
    const std::string& host = origin.value().host;
    if (verified_for_host(certificate, host.c_str()))
        webkit_web_context_allow_tls_certificate_for_host(context, certificate, host.c_str());
    g_object_unref(certificate);
}

gboolean accept_dev_ca_certificate(WebKitWebView* view, const gchar* failing_uri, GTlsCertificate* certificate,
                                   GTlsCertificateFlags, gpointer) {
    GUri* uri = g_uri_parse(failing_uri, G_URI_FLAGS_NONE, nullptr);
    if (!uri) return FALSE;
    bool accepted = verified_for_host(certificate, g_uri_get_host(uri));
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
    accept_dev_server_certificate(webkit_web_view_get_context(view));
    g_signal_connect(view, "load-failed-with-tls-errors", G_CALLBACK(accept_dev_ca_certificate), nullptr);
}

}  // namespace orvel::linux_shell
