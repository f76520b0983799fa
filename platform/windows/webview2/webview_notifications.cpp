#include "webview_notifications.h"

#include <string>
#include <utility>

#include "com_callback.h"
#include "debug_trace.h"

namespace orvel::win::webview2 {
namespace {

constexpr wchar_t kAppName[] = L"Orvel";

std::wstring text_of(ICoreWebView2Notification* notification,
                     HRESULT(STDMETHODCALLTYPE* ICoreWebView2NotificationTable::*getter)(ICoreWebView2Notification*,
                                                                                        LPWSTR*)) {
    com::CoTaskText text;
    if (FAILED((notification->table()->*getter)(notification, text.put()))) return {};
    return std::wstring(text.view());
}

// The icon the window shows, which is the app's.
HICON app_icon(HWND window) {
    auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON));
    return icon ? icon : LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
}

void report(ICoreWebView2Notification* notification,
            HRESULT(STDMETHODCALLTYPE* ICoreWebView2NotificationTable::*method)(ICoreWebView2Notification*),
            const wchar_t* step) {
    trace_step(step, (notification->table()->*method)(notification));
}

}  // namespace

WebViewNotifications::WebViewNotifications(ICoreWebView2* webview, HWND window, std::function<bool()> may_show)
    : webview_(com::query<ICoreWebView2_24>(webview)), window_(window), may_show_(std::move(may_show)) {
    // Older than SDK 1.0.2739.15: the runtime shows its own.
    if (!webview_) {
        trace_step(L"ICoreWebView2_24", E_NOINTERFACE);
        return;
    }
    events_.add<ICoreWebView2NotificationReceivedEventHandler>(
        L"add_NotificationReceived", webview_.get(), &ICoreWebView2_24Table::add_NotificationReceived,
        &ICoreWebView2_24Table::remove_NotificationReceived,
        [this](ICoreWebView2*, ICoreWebView2NotificationReceivedEventArgs* args) {
            if (args) received(args);
            return S_OK;
        });
}

WebViewNotifications::~WebViewNotifications() {
    *alive_ = false;
    events_.remove_all(webview_.get());
    close_shown();
}

void WebViewNotifications::received(ICoreWebView2NotificationReceivedEventArgs* args) {
    com::Ref<ICoreWebView2Notification> notification;
    if (FAILED(args->table()->get_Notification(args, notification.put())) || !notification) return;
    if (!may_show_()) {
        // The reference lets a notification close only once it was shown.
        trace_step(L"put_Handled (notification dropped)", args->table()->put_Handled(args, TRUE));
        report(notification.get(), &ICoreWebView2NotificationTable::ReportShown, L"ReportShown");
        report(notification.get(), &ICoreWebView2NotificationTable::ReportClosed, L"ReportClosed");
        return;
    }
    if (!balloon_)
        balloon_.emplace(app_icon(window_), kAppName, [this](TrayBalloon::Outcome outcome) { balloon_ended(outcome); });
    close_shown();  // one at a time: the new one replaces it
    if (!balloon_->show(text_of(notification.get(), &ICoreWebView2NotificationTable::get_Title),
                        text_of(notification.get(), &ICoreWebView2NotificationTable::get_Body))) {
        trace_note(L"no notification area: the runtime shows the notification");
        return;
    }
    trace_step(L"put_Handled (notification)", args->table()->put_Handled(args, TRUE));
    report(notification.get(), &ICoreWebView2NotificationTable::ReportShown, L"ReportShown");
    auto closed = com::callback<ICoreWebView2NotificationCloseRequestedEventHandler>(
        [this, alive = alive_](ICoreWebView2Notification* sender, Unknown*) {
            if (*alive && shown_ && shown_.get() == sender) {
                take_shown();
                balloon_->hide();
            }
            return S_OK;
        });
    close_added_ = SUCCEEDED(notification->table()->add_CloseRequested(notification.get(), closed.get(), &close_token_));
    shown_ = std::move(notification);
}

com::Ref<ICoreWebView2Notification> WebViewNotifications::take_shown() {
    auto shown = std::exchange(shown_, {});
    if (shown && std::exchange(close_added_, false))
        shown->table()->remove_CloseRequested(shown.get(), close_token_);
    return shown;
}

void WebViewNotifications::close_shown() {
    if (balloon_) balloon_->hide();
    if (auto shown = take_shown())
        report(shown.get(), &ICoreWebView2NotificationTable::ReportClosed, L"ReportClosed");
}

void WebViewNotifications::balloon_ended(TrayBalloon::Outcome outcome) {
    auto shown = take_shown();
    if (!shown) return;
    if (outcome == TrayBalloon::Outcome::clicked) {
        if (IsIconic(window_)) ShowWindow(window_, SW_RESTORE);
        SetForegroundWindow(window_);
        // The runtime raises the page's click event.
        report(shown.get(), &ICoreWebView2NotificationTable::ReportClicked, L"ReportClicked");
    }
    report(shown.get(), &ICoreWebView2NotificationTable::ReportClosed, L"ReportClosed");
}

}  // namespace orvel::win::webview2
