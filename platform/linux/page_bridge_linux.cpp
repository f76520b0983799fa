// The page bridge on WebKitGTK. The init scripts go into the top frame only:
// WebKitGTK does not say which frame posted a message, so a frame without
// the key can only be dropped. Messages arrive through the script message
// handler "ipc", registered with a reply so that the answer goes back as the
// reply to the very message rather than as a script run afterwards. The
// calling page's address is the one the web view committed last.
#include <optional>
#include <string>
#include <string_view>

#include "app.h"
#include "bridge/bridge_message.h"
#include "bridge/call_answer.h"
#include "bridge/embedded_scripts.h"
#include "bridge/init_scripts.h"
#include "bridge/page.h"
#include "bridge/page_call.h"
#include "bridge/page_lifecycle.h"
#include "gtk_window_queries.h"
#include "web_view_extensions.h"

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

class WebKitPage final : public bridge::Page {
public:
    WebKitPage(App& app, WebKitWebView* view, std::string label)
        : app_(app), view_(view), label_(label), window_(GTK_WIDGET(view), std::move(label)) {}

    std::string address() const override { return committed_address_; }
    std::string webview_label() const override { return label_; }
    shell::WindowQueries& window() override { return window_; }

    shell::PhysicalPoint webview_position() const override {
        GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view_));
        int x = 0, y = 0, scale = gtk_widget_get_scale_factor(GTK_WIDGET(view_));
        if (top != GTK_WIDGET(view_)) gtk_widget_translate_coordinates(GTK_WIDGET(view_), top, 0, 0, &x, &y);
        return {x * scale, y * scale};
    }

    shell::PhysicalSize webview_size() const override {
        int scale = gtk_widget_get_scale_factor(GTK_WIDGET(view_));
        return {gtk_widget_get_allocated_width(GTK_WIDGET(view_)) * scale,
                gtk_widget_get_allocated_height(GTK_WIDGET(view_)) * scale};
    }

    void run_script(const std::string& script) override {
        webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                            nullptr, nullptr, nullptr);
    }

    // The address changes only when a new document is committed: until then
    // the calls still come from the document that was there before.
    void document_committed() {
        const char* uri = webkit_web_view_get_uri(view_);
        committed_address_ = uri ? uri : "";
    }

    App& app() { return app_; }

    gulong message_handler = 0;
    WebKitUserContentManager* content = nullptr;
    MessageMeasure measure;

private:
    App& app_;
    WebKitWebView* view_;
    std::string label_;
    GtkWindowQueries window_;
    std::string committed_address_;
};

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    if (event != WEBKIT_LOAD_COMMITTED) return;
    auto* page = static_cast<WebKitPage*>(data);
    page->document_committed();
    // What the old document registered goes with it.
    bridge::document_committed(page->app(), *page);
}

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
    auto* page = static_cast<WebKitPage*>(data);
    JSCContext* context = jsc_value_get_context(value);
    std::optional<bridge::CallAnswer> answer;
    if (jsc_value_is_string(value)) {
        if (auto ends = ends_if_oversized(page->measure, context, value)) {
            answer = bridge::handle_unread_page_message(page->app(), *page, ends->length, ends->head, ends->tail);
        } else {
            // As bytes: a U+0000 inside the text must not end it early.
            GBytes* bytes = jsc_value_to_string_as_bytes(value);
            answer = bridge::handle_page_message(page->app(), *page, bytes_view(bytes));
            g_bytes_unref(bytes);
        }
    } else {
        page->app().drop_log.write("orvel bridge: dropped a page message: not text");
    }
    // A dropped call is answered with null: the bridge script rejects its
    // own call then, and the page learns nothing about why.
    JSCValue* out = answer ? jsc_value_new_string(context, bridge::answer_text(*answer).c_str()) : jsc_value_new_null(context);
    webkit_script_message_reply_return_value(reply, out);
    g_object_unref(out);
    return TRUE;
}

void destroy_page(gpointer data) {
    auto* page = static_cast<WebKitPage*>(data);
    if (page->message_handler) g_signal_handler_disconnect(page->content, page->message_handler);
    g_object_unref(page->content);
    bridge::page_closed(page->app(), *page);
    delete page;
}

}  // namespace

Result<void> install_page_bridge(const WebViewParts& parts) {
    auto* page = new WebKitPage(parts.app, parts.view, parts.spec.label);
    page->content = WEBKIT_USER_CONTENT_MANAGER(g_object_ref(parts.content));
    // The page lives as long as the view; its handlers go with it.
    g_object_set_data_full(G_OBJECT(parts.view), "orvel-page-bridge", page, destroy_page);
    g_signal_connect(parts.view, "load-changed", G_CALLBACK(on_load_changed), page);

    if (!webkit_user_content_manager_register_script_message_handler_with_reply(parts.content, "ipc", nullptr))
        return make_error("runtime error", "the page bridge's message handler could not be registered");
    page->message_handler =
        g_signal_connect(parts.content, "script-message-with-reply-received::ipc", G_CALLBACK(on_ipc_message), page);

    const bridge::BridgeScriptOptions options{
        .key = parts.app.bridge_key,
        .window_label = parts.spec.label,
        .webview_label = parts.spec.label,
        .freeze_prototype = parts.app.config.security.freezePrototype,
        .transport = bridge::embedded::transport_webkit_js,
    };
    for (const std::string& source : bridge::init_scripts(options)) {
        WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(parts.content, script);
        webkit_user_script_unref(script);
    }
    bridge::page_opened(parts.app, *page);
    return {};
}

}  // namespace orvel::linux_shell
