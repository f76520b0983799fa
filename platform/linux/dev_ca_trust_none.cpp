// Production: the system's trust store alone decides.
#include "dev_ca_trust.h"

namespace orvel::linux_shell {

void trust_dev_ca(WebKitWebView*) {}

}  // namespace orvel::linux_shell
