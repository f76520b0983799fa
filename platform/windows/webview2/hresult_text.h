// Failed runtime calls in words, for fatal reports.
#pragma once

#include <windows.h>

#include <string>

namespace orvel::win::webview2 {

// "<what> failed (0x80070005: Access is denied.)".
std::string describe_failure(const char* what, HRESULT code);

}  // namespace orvel::win::webview2
