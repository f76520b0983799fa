// Menus of the window shell on Win32: a window's menu bar (an HMENU set on
// the window) and context menus (TrackPopupMenuEx, shown from the message
// loop so the page's call returns first). Items are told apart by command
// ids that this window hands out; WM_COMMAND and the popup's answer run the
// chosen item.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/native_menu.h"
#include "shell/window_queries.h"

namespace orvel::win {

using shell::MenuHost;

// Posted to the window to show a context menu that was asked for.
inline constexpr UINT kShowPopupMessage = WM_APP + 0x51;

class WindowMenu {
public:
    WindowMenu() = default;
    ~WindowMenu();
    WindowMenu(const WindowMenu&) = delete;
    WindowMenu& operator=(const WindowMenu&) = delete;

    // Replaces the window's bar with one built from `menu`, or removes it.
    void set_bar(HWND window, const std::optional<shell::MenuView>& menu, const MenuHost& host);
    // Keeps `menu` and posts kShowPopupMessage; show_popup() shows it.
    void request_popup(HWND window, shell::MenuView menu, std::optional<shell::PhysicalPoint> at, const MenuHost& host);
    void show_popup(HWND window);
    // A WM_COMMAND from the bar: true when it named one of our items.
    bool command(UINT id);

private:
    struct Built {
        HMENU menu = nullptr;
        std::map<UINT, std::function<void()>> actions;
        std::vector<HBITMAP> bitmaps;
        void clear();
    };
    void build(HMENU into, const std::vector<shell::MenuEntry>& entries, Built& built, HWND window,
               const MenuHost& host);

    Built bar_;
    UINT next_id_ = 1;
    std::optional<shell::MenuView> popup_;
    std::optional<shell::PhysicalPoint> popup_at_;
    MenuHost popup_host_;
};

}  // namespace orvel::win
