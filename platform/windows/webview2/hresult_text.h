// Failed runtime calls in words, for fatal reports.
#pragma once

#include <windows.h>

#include <string>

#include "result.h"

namespace orvel::win::webview2 {

// "<what> failed (0x80070005: Access is denied.)".
std::string describe_failure(const char* what, HRESULT code);

// The error a failed runtime call becomes: a runtime error, so described.
inline Error runtime_failure(const char* what, HRESULT code) {
    return make_error(ErrorKind::runtime, describe_failure(what, code));
}

}  // namespace orvel::win::webview2
