#include "missing_runtime_dialog.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <string>

namespace orvel::win {
namespace {

HRESULT CALLBACK on_dialog_event(HWND, UINT notification, WPARAM, LPARAM, LONG_PTR) {
    // The text holds one link, ours; the page opens in the user's browser.
    if (notification == TDN_HYPERLINK_CLICKED)
        ShellExecuteW(nullptr, nullptr, kRuntimeDownloadPage, nullptr, nullptr, SW_SHOWNORMAL);
    return S_OK;  // the dialog stays open
}

}  // namespace

void show_missing_runtime_dialog() {
    const std::wstring link = std::wstring(L"<a href=\"") + kRuntimeDownloadPage + L"\">" + kRuntimeDownloadPage + L"</a>";
    const std::wstring content = L"Could not find the WebView2 Runtime.\n\nMake sure it is installed or download it from " +
                                 link +
                                 L"\n\nYou may have it installed on another user account, but it is not available "
                                 L"for this one.\n";
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.hwndParent = nullptr;
    config.dwFlags = TDF_ENABLE_HYPERLINKS | TDF_ALLOW_DIALOG_CANCELLATION;
    config.dwCommonButtons = TDCBF_OK_BUTTON;
    config.pszWindowTitle = L"Error";
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszContent = content.c_str();
    config.pfCallback = on_dialog_event;
    TaskDialogIndirect(&config, nullptr, nullptr, nullptr);
}

}  // namespace orvel::win
