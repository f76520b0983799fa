// The Content-Security-Policy header value for a local HTML page, when the
// configuration sets a policy.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app_config.h"

namespace orvel {

// The policy as header text: a text policy as written, a map as
// "directive source source; directive ...". The page's hash sources are
// added to the sources that govern scripts, so the pages' own inline
// scripts keep running.
std::string content_security_header(const ContentSecurityPolicy& policy, const std::vector<std::string_view>& hashes);

}  // namespace orvel
