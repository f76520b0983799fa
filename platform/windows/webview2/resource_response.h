// Turns the local origin's answer into the runtime's response object: the
// status line's reason phrase, the header block and a body stream the
// runtime can read later on its own thread.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "com_base.h"
#include "webview2_interfaces.h"

namespace orvel::win::webview2 {

// An answer to a request at the local origin.
struct ResourceAnswer {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<std::uint8_t> body;
};

// The standard reason phrase of the statuses the local origin sends; empty
// for any other.
const char* reason_phrase(int status);

// The headers as the runtime takes them: one "Name: value" per CR LF line.
std::wstring header_block(const std::vector<std::pair<std::string, std::string>>& headers);

// A response made by `environment`; null when the runtime refuses to make one.
com::Ref<ICoreWebView2WebResourceResponse> make_response(ICoreWebView2Environment* environment,
                                                         const ResourceAnswer& answer);

}  // namespace orvel::win::webview2
