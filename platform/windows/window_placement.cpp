#include "window_placement.h"

#include "dpi.h"

namespace orvel::win {

DWORD window_style(const shell::WindowPlan& plan) {
    DWORD style = plan.decorations ? WS_OVERLAPPEDWINDOW : WS_POPUP;
    if (!plan.resizable) style &= ~static_cast<DWORD>(WS_THICKFRAME | WS_MAXIMIZEBOX);
    if (!plan.minimizable) style &= ~static_cast<DWORD>(WS_MINIMIZEBOX);
    if (!plan.maximizable) style &= ~static_cast<DWORD>(WS_MAXIMIZEBOX);
    return style | WS_CLIPCHILDREN;
}

shell::Placement centred_placement(const shell::WindowPlan& plan, DWORD style, DWORD ex_style) {
    UINT dpi = primary_monitor_dpi();
    RECT area = primary_work_area();
    SIZE frame = frame_size(style, ex_style, dpi);
    return shell::center_on_work_area({
        .work_area = {area.left, area.top, area.right - area.left, area.bottom - area.top},
        .scale = static_cast<double>(dpi) / USER_DEFAULT_SCREEN_DPI,
        .inner_width = plan.width,
        .inner_height = plan.height,
        .limits = plan.limits,
        .frame_width = frame.cx,
        .frame_height = frame.cy,
    });
}

}  // namespace orvel::win
