// WebKitGTK offers no way to add a trust anchor, only to accept one
// certificate for one host. So a certificate is accepted for a host only
// after it has been verified against the dev CA (chain and host name):
// the dev server's own certificate beside the CA before the first load, and
// any other one presented by a load of the dev chat host that failed on
// TLS, after which that load is repeated. No other host is ever excepted.
#include "dev_ca_trust.h"

#include <string>

#include "stderr_note.h"

namespace orvel::linux_shell {
namespace {

GTlsCertificate* dev_ca() {
    static GTlsCertificate* ca = [] {
        GError* error = nullptr;
        GTlsCertificate* loaded = g_tls_certificate_new_from_file(ORVEL_DEV_CA_FILE, &error);
        if (!loaded) {
            write_note(std::string("dev CA ") + ORVEL_DEV_CA_FILE + " not loaded: " + error->message);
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

}  // namespace

// Saves the first load a failed handshake and a retry.
void prepare_dev_ca(WebKitWebContext* context, const std::string& chat_host) {
    static bool done = false;
    if (done || chat_host.empty()) return;
    done = true;
    gchar* folder = g_path_get_dirname(ORVEL_DEV_CA_FILE);
    gchar* path = g_build_filename(folder, "server.pem", nullptr);
    GTlsCertificate* certificate = g_tls_certificate_new_from_file(path, nullptr);
    g_free(path);
    g_free(folder);
    if (!certificate) return;
    if (verified_for_host(certificate, chat_host.c_str()))
        webkit_web_context_allow_tls_certificate_for_host(context, certificate, chat_host.c_str());
    g_object_unref(certificate);
}

// Only the chat host is ever excepted, whatever else a certificate from the
// dev CA might name.
bool accept_dev_ca_certificate(WebKitWebView* view, const char* failing_uri, GTlsCertificate* certificate,
                               const shell::WebViewSession& session) {
    if (!failing_uri || !session.on_chat_host(failing_uri)) return false;
    const std::string host = session.chat_host();
    const bool accepted = verified_for_host(certificate, host.c_str());
    if (accepted) {
        webkit_web_context_allow_tls_certificate_for_host(webkit_web_view_get_context(view), certificate, host.c_str());
        webkit_web_view_load_uri(view, failing_uri);
    }
    return accepted;  // otherwise WebKit shows its usual TLS error
}

}  // namespace orvel::linux_shell
