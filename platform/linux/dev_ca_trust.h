// Dev/test builds only (ORVEL_DEV_CA_FILE): certificates issued by the dev
// chat server's local CA are accepted for the host they were presented by.
// Production builds compile dev_ca_trust_none.cpp, which does nothing.
#pragma once

#include <webkit2/webkit2.h>

namespace orvel::linux_shell {

void trust_dev_ca(WebKitWebView* view);

}  // namespace orvel::linux_shell
