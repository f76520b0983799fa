/*
 * Shows one notification as a tray icon with a balloon and reports how it ended. Showing first
 * takes down whatever is up, then adds the icon, which carries the balloon text. The shell's
 * events come back as a message to a hidden window and are sorted into clicked or closed. The flag
 * up_ ties it together: it is set only after the icon was added and cleared by hide(), so events
 * with no balloon up are ignored.
 */
#include "tray_balloon.h"

#include <shellapi.h>

#include <algorithm>
#include <utility>

#include "debug_trace.h"
#include "message_window.h"

namespace orvel::win::webview2 {
namespace {

constexpr UINT kIconId = 1;

// The page's text cut to the field, always terminated.
template <std::size_t N>
void copy_cut(wchar_t (&field)[N], const std::wstring& text) {
    // One place is kept for the terminator: a 64-character field takes at most 63 characters of
    // text.
    const std::size_t count = std::min(text.size(), N - 1);
    std::copy_n(text.data(), count, field);
    field[count] = L'\0';
}

}  // namespace

TrayBalloon::TrayBalloon(HICON icon, std::wstring app_name, std::function<void(Outcome)> outcome)
    : icon_(icon), app_name_(std::move(app_name)), outcome_(std::move(outcome)) {
    // If this fails, window_ stays null and every show() returns false.
    window_ = create_message_window(kWindowClass, procedure, this);
    trace_step(L"CreateWindowExW (notification window)", window_ ? S_OK : HRESULT_FROM_WIN32(GetLastError()));
}

TrayBalloon::~TrayBalloon() {
    // The icon is identified by window and id, so it must be deleted while the window still
    // exists.
    hide();
    if (window_) DestroyWindow(window_);
}

bool TrayBalloon::show(const std::wstring& title, const std::wstring& body) {
    if (!window_) return false;
    // Adding an icon under an id already in use fails, so the old one goes first. This also clears
    // up_, which is why the replaced balloon reports no outcome.
    hide();
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window_;
    data.uID = kIconId;
    data.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP | NIF_INFO;
    data.uCallbackMessage = kCallbackMessage;
    data.hIcon = icon_;
    data.hBalloonIcon = icon_;
    data.dwInfoFlags = NIIF_USER | NIIF_LARGE_ICON;
    copy_cut(data.szTip, app_name_);
    // An empty text shows no balloon at all.
    copy_cut(data.szInfoTitle, title.empty() ? app_name_ : title);
    // With title "Hi" and no body, both fields read "Hi"; with neither, both show the app name.
    copy_cut(data.szInfo, body.empty() ? (title.empty() ? app_name_ : title) : body);
    if (!Shell_NotifyIconW(NIM_ADD, &data)) {
        trace_step(L"Shell_NotifyIconW NIM_ADD", E_FAIL);
        return false;
    }
    // Version 4: the event comes in the callback's LOWORD(lParam).
    data.uVersion = NOTIFYICON_VERSION_4;
    // The version belongs to the icon just added, so it is set again after each NIM_ADD.
    Shell_NotifyIconW(NIM_SETVERSION, &data);
    up_ = true;
    return true;
}

void TrayBalloon::hide() {
    // Clearing the flag here makes a second hide() do nothing.
    if (!std::exchange(up_, false)) return;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window_;
    data.uID = kIconId;
    Shell_NotifyIconW(NIM_DELETE, &data);
}

void TrayBalloon::shell_event(UINT event) {
    if (!up_) return;
    switch (event) {
        case NIN_BALLOONUSERCLICK:
        // Choosing the icon itself, by mouse or keyboard, counts as a click on the balloon.
        case NIN_SELECT:
        case NIN_KEYSELECT:
            // Hiding comes before the report, so the callback may call show() again, and a later
            // event for this balloon finds up_ false.
            hide();
            outcome_(Outcome::clicked);
            break;
        case NIN_BALLOONTIMEOUT:
        case NIN_BALLOONHIDE:
            hide();
            outcome_(Outcome::closed);
            break;
        default:
            break;
    }
}

LRESULT CALLBACK TrayBalloon::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = message_window_owner<TrayBalloon>(window);
    if (message == kCallbackMessage && self) {
        self->shell_event(LOWORD(lparam));
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace orvel::win::webview2
