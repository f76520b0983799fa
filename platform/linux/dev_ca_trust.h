// Dev/test builds only (ORVEL_DEV_CA_FILE): certificates issued by the dev
// chat server's local CA are accepted for the chat host they were presented
// by. Production builds compile dev_ca_trust_none.cpp, which accepts nothing.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "shell/web_view_session.h"

namespace orvel::linux_shell {

// Once per web context, before its first load; `chat_host` is empty when
// the window starts elsewhere.
void prepare_dev_ca(WebKitWebContext* context, const std::string& chat_host);

// True when `certificate`, refused for the load of `failing_uri`, is the dev
// CA's for the session's chat host: it is then accepted and the load repeated.
bool accept_dev_ca_certificate(WebKitWebView* view, const char* failing_uri, GTlsCertificate* certificate,
                               const shell::WebViewSession& session);

}  // namespace orvel::linux_shell
