// The default window icon: the embedded logo decoded at its own size, and the
// conversion of RgbaImages into what GTK shows.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <optional>
#include <span>

#include "icon/rgba_image.h"
#include "result.h"

namespace orvel::linux_shell {

// Decodes a PNG at its own size. Any failure gives no image; callers drop
// the reason, as start-up does for the default icon.
std::optional<RgbaImage> decode_window_icon(std::span<const std::uint8_t> png);

// A new pixbuf holding a copy of the image's pixels, after the icon checks.
Result<GdkPixbuf*> pixbuf_from_icon(const RgbaImage& image);

// The window's icons at every size in icon::kWindowIconSizes, drawn from
// `source`: a list of new pixbufs for gtk_window_set_icon_list, which the
// caller frees with g_list_free_full(list, g_object_unref).
GList* window_icon_list(const RgbaImage& source);

}  // namespace orvel::linux_shell
