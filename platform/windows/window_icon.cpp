#include "window_icon.h"

#include <vector>

#include "dib_format.h"
#include "icon/icon_pixels.h"
#include "os_error.h"

namespace orvel::win {
namespace {

// Deletes the icon's bitmaps and the memory DC on every way out.
struct IconParts {
    ICONINFO info{};
    HDC dc = nullptr;
    ~IconParts() {
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
        if (dc) DeleteDC(dc);
    }
};

// A 32-bit top-down read of `bitmap`; absent unless every scan line arrives.
std::optional<std::vector<std::uint8_t>> read_bitmap(HDC dc, HBITMAP bitmap, int width, int height) {
    auto bytes = icon::pixel_byte_count(width, height);
    if (!bytes) return std::nullopt;
    std::vector<std::uint8_t> pixels(*bytes, 0);
    BITMAPINFO info = top_down_32_bit(width, height);
    int lines = GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    if (lines != height) return std::nullopt;
    return pixels;
}

}  // namespace

std::optional<RgbaImage> read_icon_pixels(HICON icon, int width, int height) {
    IconParts parts;
    if (!GetIconInfo(icon, &parts.info) || !parts.info.hbmColor) return std::nullopt;  // monochrome: refused
    parts.dc = CreateCompatibleDC(nullptr);
    if (!parts.dc) return std::nullopt;

    auto pixels = read_bitmap(parts.dc, parts.info.hbmColor, width, height);
    if (!pixels) return std::nullopt;
    if (icon::has_no_alpha(*pixels)) {
        auto mask = read_bitmap(parts.dc, parts.info.hbmMask, width, height);
        if (!mask) return std::nullopt;
        icon::apply_mask_alpha(*pixels, *mask);
    }
    icon::swap_red_blue(*pixels);
    return RgbaImage{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), std::move(*pixels)};
}

std::optional<RgbaImage> load_default_window_icon() {
    // Asked before the process is DPI-aware, so these are the 96-DPI metrics.
    int width = GetSystemMetrics(SM_CXICON);
    int height = GetSystemMetrics(SM_CYICON);
    if (width <= 0) width = 32;
    if (height <= 0) height = 32;
    auto icon = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kGroupIconId), IMAGE_ICON, width, height, 0));
    if (!icon) return std::nullopt;
    auto image = read_icon_pixels(icon, width, height);
    DestroyIcon(icon);
    return image;
}

Result<HICON> make_native_icon(const RgbaImage& image) {
    if (auto checked = check_icon_image(image); !checked) return checked.error();
    auto width = static_cast<LONG>(image.width), height = static_cast<LONG>(image.height);
    if (width < 0 || height < 0) return make_error(ErrorKind::icon, "the icon is too large");

    BITMAPINFO info = top_down_32_bit(width, height);
    void* bits = nullptr;
    HBITMAP color = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!color) return make_error(ErrorKind::icon, describe_os_error(GetLastError()));
    auto* out = static_cast<std::uint8_t*>(bits);
    std::copy(image.pixels.begin(), image.pixels.end(), out);
    icon::swap_red_blue({out, image.pixels.size()});

    // An all-zero AND mask: the alpha channel alone decides what shows.
    std::vector<std::uint8_t> mask_bits(static_cast<std::size_t>((width + 15) / 16 * 2) * image.height, 0);
    HBITMAP mask = CreateBitmap(width, height, 1, 1, mask_bits.data());
    ICONINFO icon_info{TRUE, 0, 0, mask, color};
    HICON icon = mask ? CreateIconIndirect(&icon_info) : nullptr;
    DWORD error = GetLastError();
    DeleteObject(color);
    if (mask) DeleteObject(mask);
    if (!icon) return make_error(ErrorKind::icon, describe_os_error(error));
    return icon;
}

}  // namespace orvel::win
