// Display scale: making the process per-monitor DPI-aware, and the DPI and
// frame sizes that placement needs. Newer calls are looked up at run time
// and fall back to older ones.
#pragma once

#include <windows.h>

namespace orvel::win {

// Per-monitor v2 (Windows 10 1703), else per-monitor (8.1), else system-wide (Vista).
void become_per_monitor_dpi_aware();

// The primary monitor's effective DPI (96 = scale 1).
UINT primary_monitor_dpi();

// The DPI of the monitor a window is on.
UINT window_dpi(HWND window);

// The size that a frame of `style` adds to a client area at `dpi`.
SIZE frame_size(DWORD style, DWORD ex_style, UINT dpi);

// The primary monitor's work area (the display minus the taskbar).
RECT primary_work_area();

}  // namespace orvel::win
