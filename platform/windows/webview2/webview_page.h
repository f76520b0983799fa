// A window's web view as the page bridge sees it. Calls are classified by
// the Source the runtime reports for each message, never by anything the
// page says; answers go back as one text web message each.
#pragma once

#include <optional>
#include <string>

#include "bridge/page.h"

namespace orvel {
class App;
}

namespace orvel::win::webview2 {

class WebViewHost;

class WebViewPage final : public bridge::Page {
public:
    WebViewPage(shell::WindowQueries& window, std::string webview_label)
        : window_(window), webview_label_(std::move(webview_label)) {}

    // The host the page lives in, once it exists (null when it is gone).
    void attach(WebViewHost* host) { host_ = host; }

    // One message from the top-level document whose address is `source`:
    // admitted, refused or dropped by the bridge, and answered.
    void receive(App& app, const std::string& source, const std::string& text);

    std::string address() const override;
    std::string webview_label() const override { return webview_label_; }
    shell::WindowQueries& window() override { return window_; }
    shell::PhysicalPoint webview_position() const override;
    shell::PhysicalSize webview_size() const override;
    void run_script(const std::string& script) override;

private:
    shell::WindowQueries& window_;
    std::string webview_label_;
    WebViewHost* host_ = nullptr;
    std::optional<std::string> message_source_;  // while a message is handled
};

}  // namespace orvel::win::webview2
