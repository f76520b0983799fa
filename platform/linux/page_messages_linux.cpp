// The page bridge on WebKitGTK. The init scripts go into the top frame only:
// WebKitGTK does not say which frame posted a message, so a frame without
// the key can only be dropped. Messages arrive through the script message
// handler "ipc", registered with a reply so that the answer goes back as the
// reply to the very message rather than as a script run afterwards. The
// session judges each by the address the web view committed last.
#include <optional>
#include <string>
#include <string_view>

#include "bridge/bridge_message.h"
#include "web_view_parts.h"

namespace orvel::linux_shell {
namespace {

// The function that measures a message in the shell's own script context,
// compiled once per context rather than once per message. The context goes
// when its last value does; holding the function keeps at most one alive.
class MessageMeasure {
public:
    ~MessageMeasure() { reset(); }

    JSCValue* function_in(JSCContext* context) {
        if (context != context_) {
            reset();
            context_ = context;
            // The limits are written into the function: a call then passes
            // the message alone, with no other value to wrap.
            const std::string n = std::to_string(bridge::kMaxMessageBytes), e = std::to_string(bridge::kEnvelopeEndBytes);
            const std::string source = "(function (s) { return s.length > " + n + " ? [s.length, s.slice(0, " + e +
                                       "), s.slice(-" + e + ")] : null; })";
            function_ = jsc_context_evaluate(context, source.c_str(), static_cast<gssize>(source.size()));
        }
        return function_;
    }

private:
    void reset() {
        if (function_) g_object_unref(function_);
        function_ = nullptr;
        context_ = nullptr;
    }

    JSCContext* context_ = nullptr;  // kept alive by function_
    JSCValue* function_ = nullptr;
};

// What the bridge keeps per view: the handler's connection and the measure.
struct MessageChannel {
    WebKitViewPort* port;
    WebKitUserContentManager* content;
    gulong handler = 0;
    MessageMeasure measure;
};

std::string_view bytes_view(GBytes* bytes) {
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    return {data ? data : "", size};
}

std::string bytes_of_string(JSCValue* value) {
    GBytes* bytes = jsc_value_to_string_as_bytes(value);
    std::string text(bytes_view(bytes));
    g_bytes_unref(bytes);
    return text;
}

struct MessageEnds {
    std::size_t length = 0;  // in UTF-16 units, at most the UTF-8 length
    std::string head, tail;
};

// When the message's length alone puts it over the limit, its two ends and
// nothing more: the message itself is then never converted. The value lives
// in the shell's own script context, not the page's, so no page script can
// change what `length` or `slice` do here.
std::optional<MessageEnds> ends_if_oversized(MessageMeasure& measure, JSCContext* context, JSCValue* value) {
    JSCValue* ends = jsc_value_function_call(measure.function_in(context), JSC_TYPE_VALUE, value, G_TYPE_NONE);
    std::optional<MessageEnds> found;
    if (ends && jsc_value_is_array(ends)) {
        JSCValue* parts[3];
        for (guint i = 0; i < 3; ++i) parts[i] = jsc_value_object_get_property_at_index(ends, i);
        found = MessageEnds{static_cast<std::size_t>(jsc_value_to_double(parts[0])), bytes_of_string(parts[1]),
                            bytes_of_string(parts[2])};
        for (JSCValue* part : parts) g_object_unref(part);
    }
    if (ends) g_object_unref(ends);
    return found;
}

gboolean on_ipc_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
    auto* channel = static_cast<MessageChannel*>(data);
    shell::WebViewSession& session = channel->port->session();
    JSCContext* context = jsc_value_get_context(value);
    std::optional<std::string> answer;
    if (jsc_value_is_string(value)) {
        if (auto ends = ends_if_oversized(channel->measure, context, value)) {
            answer = session.oversized_page_message(ends->length, ends->head, ends->tail);
        } else {
            // As bytes: a U+0000 inside the text must not end it early.
            GBytes* bytes = jsc_value_to_string_as_bytes(value);
            answer = session.page_message(bytes_view(bytes));
            g_bytes_unref(bytes);
        }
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
    auto* channel = new MessageChannel{&port, WEBKIT_USER_CONTENT_MANAGER(g_object_ref(content)), 0, {}};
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
