// A web view's notifications shown by the shell, where the runtime has
// ICoreWebView2_24: NotificationReceived is Handled, the notification goes
// to the tray balloon (title, body, the app's name and icon) and the page
// hears shown, clicked and closed through the runtime's notification
// object. A click restores and raises the window; the page's own close()
// takes the balloon down. Ones the session's bound
// drops are still Handled, and closed at once. Older runtimes show their
// own notifications.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>

#include "com_base.h"
#include "tray_balloon.h"
#include "webview2_interfaces.h"
#include "webview_events.h"

namespace orvel::win::webview2 {

class WebViewNotifications {
public:
    // `window` is the top window the click raises; `may_show` asks the
    // session's bound.
    WebViewNotifications(ICoreWebView2* webview, HWND window, std::function<bool()> may_show);
    ~WebViewNotifications();
    WebViewNotifications(const WebViewNotifications&) = delete;
    WebViewNotifications& operator=(const WebViewNotifications&) = delete;

private:
    void received(ICoreWebView2NotificationReceivedEventArgs* args);
    void balloon_ended(TrayBalloon::Outcome outcome);
    void close_shown();
    // The one shown, no longer followed for the page's close().
    com::Ref<ICoreWebView2Notification> take_shown();

    com::Ref<ICoreWebView2_24> webview_;
    HWND window_;
    std::function<bool()> may_show_;
    EventHandlers<ICoreWebView2_24> events_;
    std::optional<TrayBalloon> balloon_;
    com::Ref<ICoreWebView2Notification> shown_;  // the one the balloon shows
    EventRegistrationToken close_token_{};
    bool close_added_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvel::win::webview2
