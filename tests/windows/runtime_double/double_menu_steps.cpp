// Steps that play the user at the client's native menus, read back with
// the Win32 menu calls a screen reader would use:
//   read-window-menu              records every item of the window's menu bar
//   window-menu-command <path>    the user choosing "Top/Item" in the bar (WM_COMMAND)
//   popup-choose <text>           records the open context menu's items, then
//                                 chooses the one with this text by keyboard
#include <windows.h>

#include <string>
#include <vector>

#include "double_log.h"
#include "double_session.h"

namespace orvel::win::runtime_double {
namespace {

std::wstring item_text(HMENU menu, int position) {
    wchar_t buffer[256] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = buffer;
    info.cch = 255;
    GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
    return buffer;
}

// "File/Open\tCtrl+O|checked=0|grayed=0|submenu=0" for every item, depth first.
void record_items(HMENU menu, const std::wstring& prefix, std::string_view key) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE | MIIM_SUBMENU | MIIM_FTYPE | MIIM_ID;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        std::wstring text = (info.fType & MFT_SEPARATOR) ? L"-" : item_text(menu, i);
        std::wstring path = prefix.empty() ? text : prefix + L"/" + text;
        record(key, path + L"|checked=" + std::to_wstring((info.fState & MFS_CHECKED) != 0) +
                        L"|grayed=" + std::to_wstring((info.fState & MFS_GRAYED) != 0) +
                        L"|submenu=" + std::to_wstring(info.hSubMenu != nullptr));
        if (info.hSubMenu) record_items(info.hSubMenu, path, key);
    }
}

// The command id of "Top/Item", comparing each text up to its tab.
UINT find_command(HMENU menu, const std::wstring& path) {
    std::wstring head = path.substr(0, path.find(L'/'));
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        std::wstring text = item_text(menu, i);
        if (text.substr(0, text.find(L'\t')) != head) continue;
        if (head.size() == path.size()) return GetMenuItemID(menu, i);
        if (HMENU sub = GetSubMenu(menu, i)) return find_command(sub, path.substr(head.size() + 1));
    }
    return 0;
}

}  // namespace

bool run_menu_step(const std::vector<std::wstring>& step) {
    const Session& s = session();
    const std::wstring& kind = step[0];
    std::wstring argument = step.size() > 1 ? step[1] : L"";
    if (kind == L"read-window-menu") {
        HMENU bar = GetMenu(s.top_level_window);
        record("window-menu", bar ? std::string_view("present") : std::string_view("none"));
        if (bar) record_items(bar, L"", "window-menu-item");
        return true;
    }
    if (kind == L"window-menu-command") {
        UINT id = find_command(GetMenu(s.top_level_window), argument);
        record("window-menu-command", utf8(argument) + " id-found=" + std::to_string(id != 0));
        if (id) PostMessageW(s.top_level_window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        return true;
    }
    if (kind == L"popup-choose") {
        HWND popup = FindWindowW(L"#32768", nullptr);
        HMENU menu = popup ? reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0)) : nullptr;
        if (!menu) {
            record("popup-choose", std::string_view("no popup"));
            return true;
        }
        record_items(menu, L"", "popup-item");
        int position = -1;
        for (int i = 0; i < GetMenuItemCount(menu) && position < 0; ++i)
            if (item_text(menu, i) == argument) position = i;
        record("popup-choose", utf8(argument) + " found=" + std::to_string(position >= 0));
        if (position < 0) {
            EndMenu();
            return true;
        }
        for (int i = 0; i <= position; ++i) PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
        return true;
    }
    return false;
}

}  // namespace orvel::win::runtime_double
