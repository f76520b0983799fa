#include "win32_window_loop.h"

#include <cmath>

#include "app.h"
#include "dpi.h"
#include "fatal.h"
#include "missing_runtime_dialog.h"
#include "os_error.h"
#include "webview2_loader.h"
#include "wide_text.h"
#include "window_icon.h"
#include "window_placement.h"
#include "window_web_view.h"

namespace orvel::win {
namespace {

constexpr const wchar_t* kWindowClass = L"orvel-window";

}  // namespace

// What a native window carries for its own messages.
struct Win32WindowLoop::WindowRecord {
    Win32WindowLoop* loop;
    std::string label;
    double min_width = 0, min_height = 0;  // logical pixels
    std::optional<RgbaImage> logo;  // what the icons are drawn from at each DPI
    WindowIcons icons;
    std::unique_ptr<webview2::WindowWebView> web_view;
    WindowMenu menu;
};

Result<std::unique_ptr<shell::WindowLoop>> Win32WindowLoop::create() {
    become_per_monitor_dpi_aware();

    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    window_class.lpszClassName = kWindowClass;  // no class icon: each window gets its own
    if (!RegisterClassExW(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return make_error("os error", describe_os_error(GetLastError()));

    bool present = webview2::available_browser_version().ok();
    return std::unique_ptr<shell::WindowLoop>(new Win32WindowLoop(present));
}

Win32WindowLoop::~Win32WindowLoop() {
    for (auto& [label, hwnd] : std::map<std::string, HWND>(windows_)) DestroyWindow(hwnd);
}

int Win32WindowLoop::run(std::function<Result<void>()> on_start) {
    if (auto started = on_start(); !started) die("Failed to setup app: " + started.error().describe());
    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (got < 0) die("the window loop failed: " + describe_os_error(GetLastError()));
    return static_cast<int>(message.wParam);
}

void Win32WindowLoop::exit(int code) { PostQuitMessage(code); }

HWND Win32WindowLoop::window(const std::string& label) const {
    auto it = windows_.find(label);
    return it == windows_.end() ? nullptr : it->second;
}

Result<void> Win32WindowLoop::create_window(App& app, const WindowSpec& spec) {
    if (windows_.contains(spec.label))
        return make_error("window error", "a window labelled `" + spec.label + "` already exists");

    auto record = std::make_unique<WindowRecord>();
    record->loop = this;
    record->label = spec.label;
    record->min_width = spec.minWidth.value_or(0);
    record->min_height = spec.minHeight.value_or(0);
    product_name_ = app.product.name;
    product_version_ = app.product.version.to_string();
    record->logo = app.default_window_icon;

    DWORD style = window_style(spec), ex_style = 0;
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;
    if (spec.center) {
        auto placement = centred_placement(spec, style, ex_style);
        x = placement.x, y = placement.y, width = placement.outer_width, height = placement.outer_height;
    }

    HWND hwnd = CreateWindowExW(ex_style, kWindowClass, to_wide(spec.title).c_str(), style, x, y, width, height,
                                nullptr, nullptr, GetModuleHandleW(nullptr), record.get());
    if (!hwnd) {
        DWORD error = GetLastError();
        return make_error("os error", describe_os_error(error));
    }
    record.release();  // the window owns it; WM_NCDESTROY frees it
    windows_[spec.label] = hwnd;
    auto* created = reinterpret_cast<WindowRecord*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (created->logo) apply_window_icons(hwnd, *created->logo, created->icons);
    if (spec.visible) ShowWindow(hwnd, spec.focus ? SW_SHOW : SW_SHOWNOACTIVATE);
    if (spec.focus) SetForegroundWindow(hwnd);

    if (!runtime_present_) {
        show_missing_runtime_dialog();
        DestroyWindow(hwnd);
        return make_error("runtime error", kMissingRuntimeError);
    }
    auto web_view = webview2::WindowWebView::create(app, spec, hwnd);
    // Creation waits in nested message loops, where the user may close the
    // window: its record is freed then, and closing is no failure.
    auto it = windows_.find(spec.label);
    if (it == windows_.end() || it->second != hwnd || !IsWindow(hwnd)) return {};
    if (!web_view) {
        if (web_view.error().detail == kMissingRuntimeError) show_missing_runtime_dialog();
        DestroyWindow(hwnd);
        return web_view.error();
    }
    created = reinterpret_cast<WindowRecord*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    created->web_view = std::move(web_view).value();
    return {};
}

Win32WindowLoop::WindowRecord* Win32WindowLoop::record(const std::string& label) const {
    HWND hwnd = window(label);
    return hwnd ? reinterpret_cast<WindowRecord*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)) : nullptr;
}

Result<void> Win32WindowLoop::set_window_menu(const std::string& label, std::optional<shell::MenuView> menu) {
    WindowRecord* found = record(label);
    if (!found) return make_error("menu error", "window not found");
    found->menu.set_bar(window(label), menu, MenuHost{product_name_, product_version_, [this] { close_all_windows(); }});
    return {};
}

Result<void> Win32WindowLoop::popup_menu(const std::string& label, shell::MenuView menu,
                                         std::optional<shell::PhysicalPoint> at) {
    WindowRecord* found = record(label);
    if (!found) return make_error("menu error", "window not found");
    found->menu.request_popup(window(label), std::move(menu), at,
                              MenuHost{product_name_, product_version_, [this] { close_all_windows(); }});
    return {};
}

void Win32WindowLoop::close_all_windows() {
    for (const auto& [label, hwnd] : windows_) PostMessageW(hwnd, WM_CLOSE, 0, 0);
}

void Win32WindowLoop::window_destroyed(const std::string& label) {
    windows_.erase(label);
    // No window left: the loop ends with 0.
    if (windows_.empty()) PostQuitMessage(0);
}

LRESULT CALLBACK Win32WindowLoop::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    auto* record = reinterpret_cast<WindowRecord*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!record) return DefWindowProcW(hwnd, message, wparam, lparam);

    switch (message) {
    case WM_GETMINMAXINFO: {
        // The client area never shrinks below the definition's minimum.
        UINT dpi = window_dpi(hwnd);
        double scale = static_cast<double>(dpi) / USER_DEFAULT_SCREEN_DPI;
        SIZE frame = frame_size(static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)),
                                static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)), dpi);
        auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
        if (record->min_width > 0)
            info->ptMinTrackSize.x = static_cast<LONG>(std::lround(record->min_width * scale)) + frame.cx;
        if (record->min_height > 0)
            info->ptMinTrackSize.y = static_cast<LONG>(std::lround(record->min_height * scale)) + frame.cy;
        return 0;
    }
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        if (record->logo) apply_window_icons(hwnd, *record->logo, record->icons);
        return 0;
    }
    case WM_COMMAND:
        // From the menu bar (no control, not an accelerator).
        if (HIWORD(wparam) == 0 && lparam == 0 && record->menu.command(LOWORD(wparam))) return 0;
        break;
    case kShowPopupMessage:
        record->menu.show_popup(hwnd);
        return 0;
    case WM_CLOSE:
        // Nothing vetoes a close request.
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        record->web_view.reset();
        record->loop->window_destroyed(record->label);
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        delete record;
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace orvel::win
