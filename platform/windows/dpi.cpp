#include "dpi.h"

#include <shellscalingapi.h>

#include "system_function.h"

namespace orvel::win {

void become_per_monitor_dpi_aware() {
    using ContextFn = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    using AwarenessFn = HRESULT(WINAPI*)(PROCESS_DPI_AWARENESS);
    using AwareFn = BOOL(WINAPI*)();
    if (auto set = system_function<ContextFn>(L"user32.dll", "SetProcessDpiAwarenessContext"))
        if (set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) return;
    if (auto set = system_function<AwarenessFn>(L"shcore.dll", "SetProcessDpiAwareness"))
        if (SUCCEEDED(set(PROCESS_PER_MONITOR_DPI_AWARE))) return;
    if (auto set = system_function<AwareFn>(L"user32.dll", "SetProcessDPIAware")) set();
}

namespace {

UINT screen_dpi() {
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

HMONITOR primary_monitor() { return MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY); }

}  // namespace

UINT primary_monitor_dpi() {
    using Fn = HRESULT(WINAPI*)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*);
    static const auto get = system_function<Fn>(L"shcore.dll", "GetDpiForMonitor");
    UINT x = 0, y = 0;
    if (get && SUCCEEDED(get(primary_monitor(), MDT_EFFECTIVE_DPI, &x, &y)) && x > 0) return x;
    return screen_dpi();
}

UINT window_dpi(HWND window) {
    using Fn = UINT(WINAPI*)(HWND);
    static const auto get = system_function<Fn>(L"user32.dll", "GetDpiForWindow");
    if (get)
        if (UINT dpi = get(window)) return dpi;
    return primary_monitor_dpi();
}

SIZE frame_size(DWORD style, DWORD ex_style, UINT dpi) {
    using Fn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjust_for_dpi = system_function<Fn>(L"user32.dll", "AdjustWindowRectExForDpi");
    RECT rect{0, 0, 0, 0};
    BOOL ok = adjust_for_dpi ? adjust_for_dpi(&rect, style, FALSE, ex_style, dpi)
                             : AdjustWindowRectEx(&rect, style, FALSE, ex_style);
    if (!ok) return SIZE{0, 0};
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

RECT primary_work_area() {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(primary_monitor(), &info)) return info.rcWork;
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

}  // namespace orvel::win
