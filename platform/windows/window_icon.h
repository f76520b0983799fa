// The default window icon: derived from the executable's own group icon,
// and turned back into a native icon for the window.
#pragma once

#include <windows.h>

#include <optional>

#include "icon/rgba_image.h"
#include "result.h"

namespace orvel::win {

// The resource number of the executable's one group icon.
inline constexpr WORD kGroupIconId = 32512;

// The size of group icon 32512's one picture: windows scale it down.
inline constexpr int kLogoSize = 256;

// Group icon 32512 at kLogoSize. Any failure leaves the icon absent, silently.
std::optional<RgbaImage> load_default_window_icon();

// The pixels of a loaded icon, read at width x height (RGBA, top-down).
std::optional<RgbaImage> read_icon_pixels(HICON icon, int width, int height);

// A 32-bit colour icon whose alpha channel gives its transparency. The
// caller destroys it.
Result<HICON> make_native_icon(const RgbaImage& image);

// The big and small icons a window shows (the task switcher, the caption).
struct WindowIcons {
    HICON big = nullptr;
    HICON small = nullptr;
    WindowIcons() = default;
    WindowIcons(const WindowIcons&) = delete;
    WindowIcons& operator=(const WindowIcons&) = delete;
    ~WindowIcons();
};

// The big and small icon sizes at `dpi` (SM_CXICON, SM_CXSMICON).
SIZE window_icon_sizes(UINT dpi);

// Gives the window its big and small icons at the sizes of its DPI, drawn
// from `logo`, and frees the ones it had. Called again when the DPI changes.
void apply_window_icons(HWND window, const RgbaImage& logo, WindowIcons& icons);

}  // namespace orvel::win
