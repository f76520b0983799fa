#include "window_placement.h"

#include "dpi.h"

namespace orvel::win {

DWORD window_style(const WindowSpec& spec) {
    DWORD style = spec.decorations ? WS_OVERLAPPEDWINDOW : WS_POPUP;
    if (!spec.resizable) style &= ~static_cast<DWORD>(WS_THICKFRAME | WS_MAXIMIZEBOX);
    if (!spec.minimizable) style &= ~static_cast<DWORD>(WS_MINIMIZEBOX);
    if (!spec.maximizable) style &= ~static_cast<DWORD>(WS_MAXIMIZEBOX);
    return style | WS_CLIPCHILDREN;
}

shell::Placement centred_placement(const WindowSpec& spec, DWORD style, DWORD ex_style) {
    UINT dpi = primary_monitor_dpi();
    RECT area = primary_work_area();
    SIZE frame = frame_size(style, ex_style, dpi);
    return shell::center_on_work_area({
        .work_area = {area.left, area.top, area.right - area.left, area.bottom - area.top},
        .scale = static_cast<double>(dpi) / USER_DEFAULT_SCREEN_DPI,
        .inner_width = spec.width,
        .inner_height = spec.height,
        .limits = {spec.minWidth, spec.minHeight, spec.maxWidth, spec.maxHeight},
        .frame_width = frame.cx,
        .frame_height = frame.cy,
    });
}

}  // namespace orvel::win
