// The local origin on Linux: the `orvel` URI scheme, registered once per web
// context as secure and CORS-enabled. Every orvel: request goes to the
// session of the web view that made it, which answers all of them, so none
// reaches the network.
#include <gio/gio.h>
#include <libsoup/soup.h>

#include <memory>
#include <string>
#include <vector>

#include "local_origin.h"
#include "web_view_parts.h"

namespace orvel::linux_shell {
namespace {

constexpr const char* kRequestContextKey = "orvel-local-request-context";

const char* reason_phrase(int status) { return status == 200 ? "OK" : "Internal Server Error"; }

// The body moves into a GBytes that frees it when WebKit is done reading.
GInputStream* body_stream(std::vector<std::uint8_t> body, gsize& size) {
    auto* owned = new std::vector<std::uint8_t>(std::move(body));
    size = owned->size();
    GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                               [](gpointer data) { delete static_cast<std::vector<std::uint8_t>*>(data); },
                                               owned);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    g_bytes_unref(bytes);
    return stream;
}

void finish(WebKitURISchemeRequest* request, LocalResponse answer) {
    gsize size = 0;
    GInputStream* stream = body_stream(std::move(answer.body), size);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
    g_object_unref(stream);
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(answer.status), reason_phrase(answer.status));

    // Once a response has its own header list, WebKit takes Content-Type
    // from that list only, so it goes in with the others.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : answer.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
    if (auto type = answer.header("Content-Type"))
        webkit_uri_scheme_response_set_content_type(response, std::string(*type).c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the list

    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
}

void answer_scheme_request(WebKitURISchemeRequest* request, gpointer) {
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    WebKitViewPort* port = WebKitViewPort::of(webkit_uri_scheme_request_get_web_view(request));
    std::optional<LocalResponse> answer;
    if (port) answer = port->session().local_request(uri ? uri : "");
    if (!answer) {
        // Only web views made by the shell have a session; nothing else is served.
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, "not a web view of this client");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    finish(request, std::move(*answer));
}

}  // namespace

void register_local_origin(WebKitWebContext* context) {
    webkit_web_context_register_uri_scheme(context, kShellProtocol, answer_scheme_request, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, kShellProtocol);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kShellProtocol);
}

}  // namespace orvel::linux_shell
