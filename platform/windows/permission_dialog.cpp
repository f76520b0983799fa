#include "permission_dialog.h"

#include <commctrl.h>

#include <string>

#include "closable_owner.h"
#include "wide_text.h"

namespace orvel::win {
namespace {

constexpr int kAllow = 100;
constexpr int kDeny = 101;

}  // namespace

bool ask_permission(HWND owner, const shell::PermissionPrompt& prompt) {
    const std::wstring instruction = L"Allow the " + to_wide(shell::device_name(prompt.permission)) + L"?";
    const std::wstring question = to_wide(prompt.question);
    const TASKDIALOG_BUTTON buttons[] = {{kAllow, L"&Allow"}, {kDeny, L"&Deny"}};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.hwndParent = owner;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.pszWindowTitle = kPermissionDialogTitle;
    config.pszMainIcon = TD_WARNING_ICON;
    config.pszMainInstruction = instruction.c_str();
    config.pszContent = question.c_str();
    config.cButtons = static_cast<UINT>(std::size(buttons));
    config.pButtons = buttons;
    config.nDefaultButton = kDeny;
    // The window stays closable meanwhile; closing it ends the dialog.
    config.pfCallback = keep_owner_closable;
    int pressed = 0;
    // A dialog that cannot be shown, or one closed without a button
    // (IDCANCEL), is a denial.
    if (FAILED(TaskDialogIndirect(&config, &pressed, nullptr, nullptr))) return false;
    return pressed == kAllow;
}

}  // namespace orvel::win
