#include "win32_window_queries.h"

#include "dpi.h"
#include "system_function.h"
#include "wide_text.h"

namespace orvel::win {
namespace {

shell::PhysicalSize size_of(const RECT& r) { return {r.right - r.left, r.bottom - r.top}; }

// A monitor's effective DPI: the scale of windows placed on it.
double monitor_scale(HMONITOR monitor) {
    using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static auto get_dpi = system_function<GetDpiForMonitorFn>(L"shcore.dll", "GetDpiForMonitor");
    UINT x = USER_DEFAULT_SCREEN_DPI, y = USER_DEFAULT_SCREEN_DPI;
    if (!get_dpi || FAILED(get_dpi(monitor, 0, &x, &y))) x = primary_monitor_dpi();
    return static_cast<double>(x) / USER_DEFAULT_SCREEN_DPI;
}

std::optional<shell::MonitorInfo> describe_monitor(HMONITOR monitor) {
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (!monitor || !GetMonitorInfoW(monitor, &info)) return std::nullopt;
    shell::MonitorInfo out;
    out.name = to_utf8(info.szDevice);
    out.position = {info.rcMonitor.left, info.rcMonitor.top};
    out.size = size_of(info.rcMonitor);
    out.work_position = {info.rcWork.left, info.rcWork.top};
    out.work_size = size_of(info.rcWork);
    out.scale_factor = monitor_scale(monitor);
    return out;
}

BOOL CALLBACK collect_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    if (auto info = describe_monitor(monitor))
        reinterpret_cast<std::vector<shell::MonitorInfo>*>(list)->push_back(std::move(*info));
    return TRUE;
}

}  // namespace

std::string Win32WindowQueries::title() const {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window_)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window_, text.data(), static_cast<int>(text.size()))));
    return to_utf8(text);
}

shell::PhysicalPoint Win32WindowQueries::inner_position() const {
    POINT origin{0, 0};
    ClientToScreen(window_, &origin);
    return {origin.x, origin.y};
}

shell::PhysicalPoint Win32WindowQueries::outer_position() const {
    RECT r{};
    GetWindowRect(window_, &r);
    return {r.left, r.top};
}

shell::PhysicalSize Win32WindowQueries::inner_size() const {
    RECT r{};
    GetClientRect(window_, &r);
    return size_of(r);
}

shell::PhysicalSize Win32WindowQueries::outer_size() const {
    RECT r{};
    GetWindowRect(window_, &r);
    return size_of(r);
}

double Win32WindowQueries::scale_factor() const {
    return static_cast<double>(window_dpi(window_)) / USER_DEFAULT_SCREEN_DPI;
}

shell::WindowFlags Win32WindowQueries::flags() const {
    auto style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
    auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE));
    shell::WindowFlags f;
    f.minimized = IsIconic(window_) != 0;
    f.maximized = IsZoomed(window_) != 0;
    f.focused = GetForegroundWindow() == window_;
    f.decorated = (style & WS_CAPTION) != 0;
    f.resizable = (style & WS_THICKFRAME) != 0;
    f.maximizable = (style & WS_MAXIMIZEBOX) != 0;
    f.minimizable = (style & WS_MINIMIZEBOX) != 0;
    HMENU menu = GetSystemMenu(window_, FALSE);
    f.closable = !menu || !(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
    f.visible = IsWindowVisible(window_) != 0;
    f.enabled = IsWindowEnabled(window_) != 0;
    f.always_on_top = (ex_style & WS_EX_TOPMOST) != 0;
    // Full screen: a borderless window covering its whole monitor.
    if (auto monitor = describe_monitor(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST))) {
        auto outer = outer_position();
        auto size = outer_size();
        f.fullscreen = !(style & WS_CAPTION) && outer.x == monitor->position.x && outer.y == monitor->position.y &&
                       size.width == monitor->size.width && size.height == monitor->size.height;
    }
    return f;
}

shell::Theme Win32WindowQueries::theme() const {
    DWORD light = 1, bytes = sizeof light;
    RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                 L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &bytes);
    return light ? shell::Theme::Light : shell::Theme::Dark;
}

std::vector<shell::MonitorInfo> Win32WindowQueries::monitors() const {
    std::vector<shell::MonitorInfo> all;
    EnumDisplayMonitors(nullptr, nullptr, collect_monitor, reinterpret_cast<LPARAM>(&all));
    return all;
}

std::optional<shell::MonitorInfo> Win32WindowQueries::current_monitor() const {
    return describe_monitor(MonitorFromWindow(window_, MONITOR_DEFAULTTONULL));
}

std::optional<shell::MonitorInfo> Win32WindowQueries::primary_monitor() const {
    return describe_monitor(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

std::optional<shell::PhysicalPoint> Win32WindowQueries::cursor_position() const {
    POINT p{};
    if (!GetCursorPos(&p)) return std::nullopt;
    return shell::PhysicalPoint{p.x, p.y};
}

void Win32WindowQueries::toggle_maximize() { ShowWindow(window_, IsZoomed(window_) ? SW_RESTORE : SW_MAXIMIZE); }

}  // namespace orvel::win
