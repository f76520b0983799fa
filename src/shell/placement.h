// Where a centred window goes: the one place that computes placement for
// every platform.
#pragma once

#include <cstdint>
#include <optional>

namespace orvel::shell {

struct PhysicalRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct SizeLimits {
    std::optional<double> min_width, min_height, max_width, max_height;  // logical pixels
};

struct PlacementInput {
    PhysicalRect work_area;      // the primary display minus the taskbar, physical pixels
    double scale = 1.0;          // effective DPI / 96
    double inner_width = 0;      // logical pixels
    double inner_height = 0;     // logical pixels
    SizeLimits limits;
    std::int32_t frame_width = 0;   // physical pixels the decorations add across
    std::int32_t frame_height = 0;  // physical pixels the decorations add down (title bar included)
};

struct Placement {
    std::int32_t x = 0, y = 0;                  // outer top-left, physical pixels
    std::int32_t inner_width = 0, inner_height = 0;  // physical pixels
    std::int32_t outer_width = 0, outer_height = 0;  // physical pixels, frame included
};

// The inner size held within its limits and scaled, plus the frame; each
// axis centred in the work area, the halving truncated toward zero.
Placement center_on_work_area(const PlacementInput& input);

}  // namespace orvel::shell
