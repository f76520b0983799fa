// NotificationReceived as ICoreWebView2_24's reference describes it: the
// runtime reads Handled when the handler returns and shows its own UI when
// it is FALSE; ReportShown fails unless Handled was set, ReportClicked and
// ReportClosed unless ReportShown came first, each with
// HRESULT_FROM_WIN32(ERROR_INVALID_STATE). The page's own close() raises
// CloseRequested, after which the host need report nothing.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "double_object.h"
#include "double_session.h"

namespace orvel::win::runtime_double {
namespace {

class Notification final : public DoubleObject<Notification, ICoreWebView2Notification> {
public:
    Notification(std::wstring title, std::wstring body) : title_(std::move(title)), body_(std::move(body)) {
        static const ICoreWebView2NotificationTable table = with_traps(ICoreWebView2NotificationTable{
            .unknown = kUnknown,
            .add_CloseRequested = add_close,
            .remove_CloseRequested = remove_close,
            .ReportShown = report_shown,
            .ReportClicked = report_clicked,
            .ReportClosed = report_closed,
            .get_Body = get_body,
            .get_Title = get_title});
        vtbl = &table;
    }
    BOOL handled = FALSE;

    void close_by_page() {
        record("notification-closed-by-page", title_);
        if (auto handler = close_handler_)
            handler->table()->Invoke(handler.get(), this, nullptr);
    }

private:
    static HRESULT STDMETHODCALLTYPE add_close(ICoreWebView2Notification* n,
                                               ICoreWebView2NotificationCloseRequestedEventHandler* handler,
                                               EventRegistrationToken* token) {
        self(n)->close_handler_ = com::Ref<ICoreWebView2NotificationCloseRequestedEventHandler>::retain(handler);
        token->value = 1;
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE remove_close(ICoreWebView2Notification* n, EventRegistrationToken) {
        self(n)->close_handler_.reset();
        return S_OK;
    }

    // The page hears "show", "click" or "close".
    HRESULT report(const char* what, bool allowed) {
        if (!allowed) {
            record("notification-report-invalid-state", std::string(what) + " " + utf8(title_));
            return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
        }
        record(std::string("notification.") + what, title_);
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE report_shown(ICoreWebView2Notification* n) {
        Notification* me = self(n);
        if (!me->handled) return me->report("ReportShown", false);
        me->shown_ = true;
        return me->report("ReportShown", true);
    }
    static HRESULT STDMETHODCALLTYPE report_clicked(ICoreWebView2Notification* n) {
        return self(n)->report("ReportClicked", self(n)->handled && self(n)->shown_);
    }
    static HRESULT STDMETHODCALLTYPE report_closed(ICoreWebView2Notification* n) {
        return self(n)->report("ReportClosed", self(n)->handled && self(n)->shown_);
    }
    static HRESULT STDMETHODCALLTYPE get_title(ICoreWebView2Notification* n, LPWSTR* out) {
        *out = com::co_task_copy(self(n)->title_);
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    static HRESULT STDMETHODCALLTYPE get_body(ICoreWebView2Notification* n, LPWSTR* out) {
        *out = com::co_task_copy(self(n)->body_);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    std::wstring title_, body_;
    bool shown_ = false;
    com::Ref<ICoreWebView2NotificationCloseRequestedEventHandler> close_handler_;
};

com::Ref<ICoreWebView2Notification> last_notification;

class NotificationArgs final : public DoubleObject<NotificationArgs, ICoreWebView2NotificationReceivedEventArgs> {
public:
    explicit NotificationArgs(Notification* notification)
        : notification_(com::Ref<ICoreWebView2Notification>::retain(notification)) {
        static const ICoreWebView2NotificationReceivedEventArgsTable table =
            with_traps(ICoreWebView2NotificationReceivedEventArgsTable{
                .unknown = kUnknown, .get_Notification = get_notification, .put_Handled = put_handled});
        vtbl = &table;
    }

private:
    static HRESULT STDMETHODCALLTYPE get_notification(ICoreWebView2NotificationReceivedEventArgs* a,
                                                      ICoreWebView2Notification** out) {
        *out = com::Ref<ICoreWebView2Notification>(self(a)->notification_).detach();
        return S_OK;
    }
    // Handled cannot be taken back once set.
    static HRESULT STDMETHODCALLTYPE put_handled(ICoreWebView2NotificationReceivedEventArgs* a, BOOL handled) {
        auto* notification = static_cast<Notification*>(self(a)->notification_.get());
        notification->handled = notification->handled || handled;
        return S_OK;
    }

    com::Ref<ICoreWebView2Notification> notification_;
};

}  // namespace

void receive_notification(const std::wstring& title, const std::wstring& body) {
    Session& s = session();
    record("step", "notification " + utf8(title));
    auto* raw = new Notification(title, body);
    auto notification = owned<ICoreWebView2Notification>(raw);
    last_notification = notification;
    auto args = owned<ICoreWebView2NotificationReceivedEventArgs>(new NotificationArgs(raw));
    if (auto handler = s.notification_received)
        handler->table()->Invoke(handler.get(), s.webview.get(), args.get());
    record("notification", utf8(title) + " handled=" + std::to_string(raw->handled != FALSE));
    if (!raw->handled) record("notification-default-ui", title);
}

void close_notification_by_page() {
    if (last_notification) static_cast<Notification*>(last_notification.get())->close_by_page();
}

// What Explorer does when the user clicks the balloon: the icon's callback
// message with NIN_BALLOONUSERCLICK (version 4: the event in LOWORD, the
// icon's id in HIWORD) to the window that added the icon.
void click_notification() {
    record("step", std::string_view("notification-click"));
    HWND tray = FindWindowExW(HWND_MESSAGE, nullptr, L"OrvelTrayBalloon", nullptr);
    if (!tray) {
        record("notification-click-no-window", std::string_view(""));
        return;
    }
    PostMessageW(tray, WM_APP + 20, 0, MAKELPARAM(NIN_BALLOONUSERCLICK, 1));
}

}  // namespace orvel::win::runtime_double
