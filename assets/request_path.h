// Which asset a request at the local origin asks for.
#pragma once

#include <string>
#include <string_view>

namespace orvel {

// The asset name of `address` (`prefix` + path): cut at the first "?" or
// "#", strip the prefix (no prefix: empty path), drop one trailing "/",
// percent-decode with invalid UTF-8 replaced by U+FFFD, then drop one
// leading "/". An empty result names "index.html".
std::string requested_asset_name(std::string_view address, std::string_view prefix);

}  // namespace orvel
