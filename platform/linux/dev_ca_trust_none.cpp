// Production: the system's trust store alone decides.
#include "dev_ca_trust.h"

namespace orvel::linux_shell {

void prepare_dev_ca(WebKitWebContext*, const std::string&) {}

bool accept_dev_ca_certificate(WebKitWebView*, const char*, GTlsCertificate*, const shell::WebViewSession&) {
    return false;
}

}  // namespace orvel::linux_shell
