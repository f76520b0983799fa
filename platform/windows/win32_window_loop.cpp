#include "win32_window_loop.h"

#include <cmath>

#include "build_settings.h"
#include "debug_trace.h"
#include "dpi.h"
#include "shell/single_instance.h"
#include "fatal.h"
#include "missing_runtime_dialog.h"
#include "native_menu_windows.h"
#include "os_error.h"
#include "web_view_adapter.h"
#include "webview2_loader.h"
#include "wide_text.h"
#include "window_class.h"
#include "window_icon.h"
#include "window_placement.h"

namespace orvel::win {
namespace {

constexpr const wchar_t* kWindowClass = L"orvel-window";

// What a native window carries for its own messages; freed at WM_NCDESTROY.
struct WindowRecord {
    shell::WindowReports& reports;
    double min_width = 0, min_height = 0;  // logical pixels
    std::optional<RgbaImage> logo;  // what the icons are drawn from at each DPI
    WindowIcons icons;
    std::unique_ptr<webview2::WebViewAdapter> web_view;
    WindowMenu menu;
    bool* destroyed = nullptr;  // the host's handle on the window, while it has one
};

WindowRecord* record_of(HWND hwnd) { return reinterpret_cast<WindowRecord*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

// The window as the host holds it.
class Win32NativeWindow final : public shell::NativeWindow {
public:
    explicit Win32NativeWindow(HWND hwnd) : hwnd_(hwnd) { record_of(hwnd_)->destroyed = &destroyed_; }
    ~Win32NativeWindow() override {
        if (destroyed_) return;
        record_of(hwnd_)->destroyed = nullptr;
        DestroyWindow(hwnd_);
    }

    void close() override {
        if (!destroyed_) PostMessageW(hwnd_, WM_CLOSE, 0, 0);
    }
    // The second start that asks for this allowed this process to take the
    // foreground (AllowSetForegroundWindow) before it asked.
    void bring_forward() override {
        if (destroyed_) return;
        webview2::trace_note(L"a later start asked this client to come forward");
        if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
        SetForegroundWindow(hwnd_);
    }
    void set_menu(const std::optional<shell::MenuView>& menu) override {
        if (destroyed_) return;
        WindowRecord* record = record_of(hwnd_);
        record->menu.set_bar(hwnd_, menu, record->reports.menu_host());
    }
    Result<void> popup_menu(shell::MenuView menu, std::optional<shell::PhysicalPoint> at) override {
        if (destroyed_) return make_error(ErrorKind::menu, "window not found");
        WindowRecord* record = record_of(hwnd_);
        record->menu.request_popup(hwnd_, std::move(menu), at, record->reports.menu_host());
        return {};
    }

private:
    HWND hwnd_;
    bool destroyed_ = false;
};

LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    WindowRecord* record = record_of(hwnd);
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
        if (record->reports.close_requested()) DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        record->web_view.reset();
        if (record->destroyed) {
            *record->destroyed = true;
            record->destroyed = nullptr;
            record->reports.destroyed();  // the host drops its handle now
        }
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

}  // namespace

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
    if (!register_window_class(window_class))
        return make_error(ErrorKind::os, describe_os_error(GetLastError()));

    bool present = webview2::available_browser_version().ok();
    return std::unique_ptr<shell::WindowLoop>(new Win32WindowLoop(present));
}

int Win32WindowLoop::run(shell::LoopEvents events) {
    if (events.started) events.started();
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

bool Win32WindowLoop::claim_instance(const shell::WindowPlan& plan, std::function<void()> activate) {
    const std::optional<std::wstring> folder = webview2::effective_user_data_folder(
        plan.data_directory ? std::optional(to_wide(*plan.data_directory))
                            : webview2::browsing_data_folder(plan.data_folder_name));
    if (!folder) return true;  // the runtime picks a place of its own: nothing to tell apart
    return instance_.claim(shell::instance_name(build::kIdentifier, to_utf8(*folder)), std::move(activate));
}

Result<std::unique_ptr<shell::NativeWindow>> Win32WindowLoop::open_window(const shell::WindowPlan& plan,
                                                                          shell::WindowReports& reports) {
    std::unique_ptr<WindowRecord> record(
        new WindowRecord{.reports = reports, .logo = plan.icon, .icons = {}, .web_view = {}, .menu = {}});
    record->min_width = plan.limits.min_width.value_or(0);
    record->min_height = plan.limits.min_height.value_or(0);

    DWORD style = window_style(plan), ex_style = 0;
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;
    if (plan.center) {
        auto placement = centred_placement(plan, style, ex_style);
        x = placement.x, y = placement.y, width = placement.outer_width, height = placement.outer_height;
    }

    HWND hwnd = CreateWindowExW(ex_style, kWindowClass, to_wide(plan.title).c_str(), style, x, y, width, height,
                                nullptr, nullptr, GetModuleHandleW(nullptr), record.get());
    if (!hwnd) return make_error(ErrorKind::os, describe_os_error(GetLastError()));
    record.release();  // the window owns it; WM_NCDESTROY frees it
    auto native = std::make_unique<Win32NativeWindow>(hwnd);
    WindowRecord* created = record_of(hwnd);
    if (created->logo) apply_window_icons(hwnd, *created->logo, created->icons);
    if (plan.visible) ShowWindow(hwnd, plan.focus ? SW_SHOW : SW_SHOWNOACTIVATE);
    if (plan.focus) SetForegroundWindow(hwnd);

    // The window stands behind the dialog until it is dismissed.
    auto missing_runtime = [&](Error error) -> Error {
        show_missing_runtime_dialog();
        return error;
    };
    if (!runtime_present_) return missing_runtime(make_error(ErrorKind::missing_runtime, kMissingRuntimeError));
    auto web_view = webview2::WebViewAdapter::create(hwnd, plan, reports);
    // Creation waits in nested message loops, where the user may close the
    // window: it has reported its end then, and closing is no failure.
    if (!IsWindow(hwnd) || !record_of(hwnd)) return std::unique_ptr<shell::NativeWindow>(std::move(native));
    if (!web_view) {
        if (web_view.error().kind == ErrorKind::missing_runtime) return missing_runtime(web_view.error());
        return web_view.error();
    }
    record_of(hwnd)->web_view = std::move(web_view).value();
    return std::unique_ptr<shell::NativeWindow>(std::move(native));
}

}  // namespace orvel::win
