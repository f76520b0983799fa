// One notification at a time in the notification area: Shell_NotifyIcon's
// balloon (NIF_INFO with the app's own icon). From Windows 10 1809 on the
// shell shows it as a toast under the process's AppUserModelID; older
// Windows shows the balloon itself. Plain Win32 from shell32: no WinRT.
// The icon is in the tray only while a balloon is up.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace orvel::win::webview2 {

class TrayBalloon {
public:
    enum class Outcome { clicked, closed };
    // `icon` is borrowed and must outlive this; `outcome` hears what
    // became of the balloon shown last, once.
    TrayBalloon(HICON icon, std::wstring app_name, std::function<void(Outcome)> outcome);
    ~TrayBalloon();
    TrayBalloon(const TrayBalloon&) = delete;
    TrayBalloon& operator=(const TrayBalloon&) = delete;

    // Replaces the balloon up now (without an outcome); false when the shell
    // would not show it (no notification area).
    bool show(const std::wstring& title, const std::wstring& body);
    void hide();

    // The tray's callback message, to this object's message-only window.
    static constexpr UINT kCallbackMessage = WM_APP + 20;
    static constexpr wchar_t kWindowClass[] = L"OrvelTrayBalloon";

private:
    static LRESULT CALLBACK procedure(HWND, UINT, WPARAM, LPARAM);
    void shell_event(UINT event);

    HWND window_ = nullptr;
    HICON icon_;
    std::wstring app_name_;
    std::function<void(Outcome)> outcome_;
    bool up_ = false;
};

}  // namespace orvel::win::webview2
