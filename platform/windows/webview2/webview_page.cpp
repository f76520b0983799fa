#include "webview_page.h"

#include "bridge/call_answer.h"
#include "bridge/page_call.h"
#include "webview_host.h"

namespace orvel::win::webview2 {

void WebViewPage::receive(App& app, const std::string& source, const std::string& text) {
    message_source_ = source;
    auto answer = bridge::handle_page_message(app, *this, text);
    message_source_.reset();
    // The answer is serialised once, here; the page's transport parses it.
    if (answer && host_) host_->post_message(bridge::answer_text(*answer));
}

std::string WebViewPage::address() const {
    if (message_source_) return *message_source_;
    return host_ ? host_->source() : std::string();
}

shell::PhysicalPoint WebViewPage::webview_position() const {
    // The web view fills the window's client area.
    return {0, 0};
}

shell::PhysicalSize WebViewPage::webview_size() const {
    RECT area{};
    if (host_ && host_->window()) GetClientRect(host_->window(), &area);
    return {area.right - area.left, area.bottom - area.top};
}

void WebViewPage::run_script(const std::string& script) {
    if (host_) host_->run_script(script);
}

}  // namespace orvel::win::webview2
