// The file name a download suggests, made safe to offer in a save dialog:
// the server or the page picks it, so it may hold a path, control
// characters or nothing usable at all.
#pragma once

#include <string>
#include <string_view>

namespace orvel::shell {

// The last path component of `suggested`, without control characters or
// characters Windows refuses in names (each becomes "_"), without leading
// dots and spaces or trailing dots and spaces, at most 200 bytes of whole
// UTF-8 characters; "download" when nothing is left.
std::string sanitized_download_name(std::string_view suggested);

}  // namespace orvel::shell
