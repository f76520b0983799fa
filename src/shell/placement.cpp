#include "shell/placement.h"

#include <algorithm>
#include <cmath>

namespace orvel::shell {
namespace {

double clamp_logical(double value, const std::optional<double>& min, const std::optional<double>& max) {
    if (max) value = std::min(value, *max);
    if (min) value = std::max(value, *min);  // the minimum wins over a smaller maximum
    return value;
}

std::int32_t to_physical(double logical, double scale) {
    return static_cast<std::int32_t>(std::lround(logical * scale));
}

}  // namespace

Placement center_on_work_area(const PlacementInput& in) {
    double scale = in.scale > 0 ? in.scale : 1.0;
    Placement out;
    out.inner_width = to_physical(clamp_logical(in.inner_width, in.limits.min_width, in.limits.max_width), scale);
    out.inner_height = to_physical(clamp_logical(in.inner_height, in.limits.min_height, in.limits.max_height), scale);
    out.outer_width = out.inner_width + in.frame_width;
    out.outer_height = out.inner_height + in.frame_height;
    // Integer division truncates toward zero, also when the window is larger than the area.
    out.x = in.work_area.x + (in.work_area.width - out.outer_width) / 2;
    out.y = in.work_area.y + (in.work_area.height - out.outer_height) / 2;
    return out;
}

}  // namespace orvel::shell
