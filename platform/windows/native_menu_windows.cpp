#include "native_menu_windows.h"

#include <commctrl.h>

#include "bridge/menu/accelerator.h"
#include "closable_owner.h"
#include "dib_format.h"
#include "wide_text.h"

namespace orvel::win {
namespace {

using shell::MenuEntry;
using shell::PredefinedItem;

// "&" marks a mnemonic in menu text; a page's text shows as written.
std::wstring menu_text(const std::string& text, const std::optional<shell::Accelerator>& accelerator) {
    std::wstring out;
    for (wchar_t c : to_wide(text)) {
        if (c == L'&') out += L'&';
        out += c;
    }
    if (accelerator) out += L"\t" + to_wide(bridge::accelerator_text(*accelerator));
    return out;
}

// A 16x16 premultiplied top-down 32-bit bitmap of the icon, for hbmpItem.
HBITMAP icon_bitmap(const RgbaImage& image) {
    constexpr int kSize = 16;
    BITMAPINFO info = top_down_32_bit(kSize, kSize);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits || image.width == 0 || image.height == 0) return bitmap;
    auto* out = static_cast<std::uint8_t*>(bits);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            std::size_t sx = static_cast<std::size_t>(x) * image.width / kSize;
            std::size_t sy = static_cast<std::size_t>(y) * image.height / kSize;
            const std::uint8_t* p = &image.pixels[(sy * image.width + sx) * 4];
            std::uint8_t* q = out + (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4;
            q[0] = static_cast<std::uint8_t>(p[2] * p[3] / 255);
            q[1] = static_cast<std::uint8_t>(p[1] * p[3] / 255);
            q[2] = static_cast<std::uint8_t>(p[0] * p[3] / 255);
            q[3] = p[3];
        }
    return bitmap;
}

// Ctrl + key, as typed: the web view that has the focus does the editing.
void press_with_control(WORD key, bool shift) {
    std::vector<INPUT> inputs;
    auto push = [&](WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    push(VK_CONTROL, false);
    if (shift) push(VK_SHIFT, false);
    push(key, false);
    push(key, true);
    if (shift) push(VK_SHIFT, true);
    push(VK_CONTROL, true);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

const wchar_t* predefined_label(PredefinedItem item) {
    switch (item) {
        case PredefinedItem::Copy: return L"&Copy\tCtrl+C";
        case PredefinedItem::Cut: return L"Cu&t\tCtrl+X";
        case PredefinedItem::Paste: return L"&Paste\tCtrl+V";
        case PredefinedItem::SelectAll: return L"Select &All\tCtrl+A";
        case PredefinedItem::Undo: return L"&Undo\tCtrl+Z";
        case PredefinedItem::Redo: return L"&Redo\tCtrl+Y";
        case PredefinedItem::Minimize: return L"Mi&nimize";
        case PredefinedItem::Maximize: return L"Ma&ximize";
        case PredefinedItem::CloseWindow: return L"&Close Window";
        case PredefinedItem::Quit: return L"E&xit";
        case PredefinedItem::About: return L"&About";
        default: return nullptr;  // separators, and the macOS-only items
    }
}

std::function<void()> predefined_action(PredefinedItem item, HWND window, const MenuHost& host) {
    switch (item) {
        case PredefinedItem::Copy: return [] { press_with_control('C', false); };
        case PredefinedItem::Cut: return [] { press_with_control('X', false); };
        case PredefinedItem::Paste: return [] { press_with_control('V', false); };
        case PredefinedItem::SelectAll: return [] { press_with_control('A', false); };
        case PredefinedItem::Undo: return [] { press_with_control('Z', false); };
        case PredefinedItem::Redo: return [] { press_with_control('Y', false); };
        case PredefinedItem::Minimize: return [window] { ShowWindow(window, SW_MINIMIZE); };
        case PredefinedItem::Maximize: return [window] { ShowWindow(window, IsZoomed(window) ? SW_RESTORE : SW_MAXIMIZE); };
        case PredefinedItem::CloseWindow: return [window] { PostMessageW(window, WM_CLOSE, 0, 0); };
        case PredefinedItem::Quit: return host.quit;
        default:
            return [window, text = to_wide(host.product_name + " " + host.product_version),
                    title = to_wide(host.about_title)] {
                // A message box would leave the window disabled, and
                // so not closable, until it is answered.
                TASKDIALOGCONFIG config{};
                config.cbSize = sizeof(config);
                config.hwndParent = window;
                config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
                config.dwCommonButtons = TDCBF_OK_BUTTON;
                config.pszWindowTitle = title.c_str();
                config.pszMainIcon = TD_INFORMATION_ICON;
                config.pszContent = text.c_str();
                config.pfCallback = keep_owner_closable;
                TaskDialogIndirect(&config, nullptr, nullptr, nullptr);
            };
    }
}

}  // namespace

void WindowMenu::Built::clear() {
    if (menu) DestroyMenu(menu);  // with every submenu in it
    menu = nullptr;
    actions.clear();
    for (HBITMAP bitmap : bitmaps) DeleteObject(bitmap);
    bitmaps.clear();
}

WindowMenu::~WindowMenu() { bar_.clear(); }

void WindowMenu::build(HMENU into, const std::vector<MenuEntry>& entries, Built& built, HWND window,
                       const MenuHost& host) {
    for (const MenuEntry& entry : entries) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        std::wstring text;
        std::function<void()> action;
        if (entry.kind == MenuEntry::Kind::Predefined) {
            if (entry.predefined == PredefinedItem::Separator) {
                AppendMenuW(into, MF_SEPARATOR, 0, nullptr);
                continue;
            }
            const wchar_t* label = predefined_label(entry.predefined);
            if (!label) continue;
            text = entry.text.empty() ? label : menu_text(entry.text, std::nullopt);
            if (entry.text.empty() && entry.predefined == PredefinedItem::About) text += L" " + to_wide(host.product_name);
            action = predefined_action(entry.predefined, window, host);
        } else {
            text = menu_text(entry.text, entry.kind == MenuEntry::Kind::Submenu ? std::nullopt : entry.accelerator);
            action = entry.activate;
        }
        info.fMask = MIIM_STRING | MIIM_STATE | MIIM_ID | MIIM_FTYPE;
        info.fType = MFT_STRING;
        info.dwTypeData = text.data();
        info.fState = (entry.enabled ? MFS_ENABLED : MFS_GRAYED) | (entry.checked ? MFS_CHECKED : MFS_UNCHECKED);
        info.wID = next_id_++;
        if (next_id_ > 0x7fff) next_id_ = 1;  // command ids are 16 bits in WM_COMMAND
        if (entry.kind == MenuEntry::Kind::Submenu) {
            HMENU submenu = CreatePopupMenu();
            build(submenu, entry.children, built, window, host);
            info.fMask |= MIIM_SUBMENU;
            info.hSubMenu = submenu;
        } else if (action) {
            built.actions[info.wID] = std::move(action);
        }
        if (entry.icon) {
            if (HBITMAP bitmap = icon_bitmap(*entry.icon)) {
                built.bitmaps.push_back(bitmap);
                info.fMask |= MIIM_BITMAP;
                info.hbmpItem = bitmap;
            }
        }
        InsertMenuItemW(into, static_cast<UINT>(GetMenuItemCount(into)), TRUE, &info);
    }
}

void WindowMenu::set_bar(HWND window, const std::optional<shell::MenuView>& menu, const MenuHost& host) {
    Built old = std::move(bar_);
    bar_ = Built{};
    if (menu) {
        bar_.menu = CreateMenu();
        build(bar_.menu, menu->entries, bar_, window, host);
    }
    SetMenu(window, bar_.menu);
    DrawMenuBar(window);
    old.clear();
}

void WindowMenu::request_popup(HWND window, shell::MenuView menu, std::optional<shell::PhysicalPoint> at,
                               const MenuHost& host) {
    popup_ = std::move(menu);
    popup_at_ = at;
    popup_host_ = host;
    PostMessageW(window, kShowPopupMessage, 0, 0);
}

void WindowMenu::show_popup(HWND window) {
    if (!popup_) return;
    shell::MenuView view = std::move(*popup_);
    popup_.reset();
    Built built;
    built.menu = CreatePopupMenu();
    build(built.menu, view.entries, built, window, popup_host_);
    POINT point{};
    if (popup_at_) {
        point = {popup_at_->x, popup_at_->y};
        ClientToScreen(window, &point);
    } else {
        GetCursorPos(&point);
    }
    // The owner must be in front, or the menu does not close when the user
    // clicks elsewhere.
    SetForegroundWindow(window);
    UINT chosen = static_cast<UINT>(TrackPopupMenuEx(built.menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                     point.x, point.y, window, nullptr));
    std::function<void()> action;
    if (auto it = built.actions.find(chosen); it != built.actions.end()) action = it->second;
    built.clear();
    if (action) action();
}

bool WindowMenu::command(UINT id) {
    auto it = bar_.actions.find(id);
    if (it == bar_.actions.end()) return false;
    // A copy: the action may rebuild this very bar.
    std::function<void()> action = it->second;
    action();
    return true;
}

}  // namespace orvel::win
