#include "resource_response.h"

#include <shlwapi.h>

#include "wide_text.h"

namespace orvel::win::webview2 {

const char* reason_phrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 304: return "Not Modified";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 500: return "Internal Server Error";
        default: return "";
    }
}

std::wstring header_block(const std::vector<std::pair<std::string, std::string>>& headers) {
    std::string block;
    for (const auto& [name, value] : headers) block += name + ": " + value + "\r\n";
    return to_wide(block);
}

com::Ref<ICoreWebView2WebResourceResponse> make_response(ICoreWebView2Environment* environment,
                                                         const ResourceAnswer& answer) {
    com::Ref<ICoreWebView2WebResourceResponse> response;
    if (!environment) return response;
    // The runtime reads the body later on another thread: a memory stream
    // holds its own copy.
    IStream* body = SHCreateMemStream(answer.body.empty() ? nullptr : answer.body.data(),
                                      static_cast<UINT>(answer.body.size()));
    if (!body) return response;
    HRESULT made = environment->table()->CreateWebResourceResponse(
        environment, body, answer.status, to_wide(reason_phrase(answer.status)).c_str(),
        header_block(answer.headers).c_str(), response.put());
    body->Release();
    if (FAILED(made)) response.reset();
    return response;
}

}  // namespace orvel::win::webview2
