// The page bridge on WebKitGTK. The init scripts go into the top frame only:
// WebKitGTK does not say which frame posted a message, so a frame without
// the key can only be dropped. Messages arrive through the script message
// handler "ipc", registered with a reply so that the answer goes back as the
// reply to the very message rather than as a script run afterwards. The
// session judges each by the address the web view committed last.
#include <optional>
#include <string>
#include <string_view>

#include "web_view_parts.h"

namespace orvel::linux_shell {
namespace {

// What the bridge keeps per view: the handler's connection. It holds no
// script value: the context the messages arrive in is WebKit's, and ends
// when WebKit says.
struct MessageChannel {
    WebKitViewPort* port;
    WebKitUserContentManager* content;
    gulong handler = 0;
};

std::string_view bytes_view(GBytes* bytes) {
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    return {data ? data : "", size};
}

gboolean on_ipc_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
    auto* channel = static_cast<MessageChannel*>(data);
    shell::WebViewSession& session = channel->port->session();
    JSCContext* context = jsc_value_get_context(value);
    std::optional<std::string> answer;
    if (jsc_value_is_string(value)) {
        // Measured here, in bytes, with every limit applied to the text
        // (decode_bridge_message). The engine already holds the whole
        // string in this process; its UTF-8 copy is at most half as big
        // again and goes at once. As bytes: a U+0000 must not end it early.
        GBytes* bytes = jsc_value_to_string_as_bytes(value);
        answer = session.page_message(bytes_view(bytes));
        g_bytes_unref(bytes);
    } else {
        session.unreadable_page_message("not text");
    }
    // A dropped call is answered with null: the bridge script rejects its
    // own call then, and the page learns nothing about why.
    JSCValue* out = answer ? jsc_value_new_string(context, answer->c_str()) : jsc_value_new_null(context);
    webkit_script_message_reply_return_value(reply, out);
    g_object_unref(out);
    return TRUE;
}

void close_channel(gpointer data) {
    auto* channel = static_cast<MessageChannel*>(data);
    if (channel->handler) g_signal_handler_disconnect(channel->content, channel->handler);
    g_object_unref(channel->content);
    delete channel;
}

}  // namespace

Result<void> install_page_bridge(WebKitViewPort& port, WebKitUserContentManager* content,
                                 const std::vector<std::string>& scripts) {
    auto* channel = new MessageChannel{&port, WEBKIT_USER_CONTENT_MANAGER(g_object_ref(content)), 0};
    // The channel lives as long as the view; its handler goes with it.
    g_object_set_data_full(G_OBJECT(port.view()), "orvel-page-messages", channel, close_channel);

    if (!webkit_user_content_manager_register_script_message_handler_with_reply(content, "ipc", nullptr))
        return make_error(ErrorKind::runtime, "the page bridge's message handler could not be registered");
    channel->handler =
        g_signal_connect(content, "script-message-with-reply-received::ipc", G_CALLBACK(on_ipc_message), channel);

    for (const std::string& source : scripts) {
        WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, script);
        webkit_user_script_unref(script);
    }
    return {};
}

}  // namespace orvel::linux_shell
