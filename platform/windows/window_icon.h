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

// Group icon 32512 at the system's large-icon size. Any failure leaves the
// icon absent, silently.
std::optional<RgbaImage> load_default_window_icon();

// The pixels of a loaded icon, read at width x height (RGBA, top-down).
std::optional<RgbaImage> read_icon_pixels(HICON icon, int width, int height);

// A 32-bit colour icon whose alpha channel gives its transparency. The
// caller destroys it.
Result<HICON> make_native_icon(const RgbaImage& image);

}  // namespace orvel::win
