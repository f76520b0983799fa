#include <gtest/gtest.h>

#include "shell/placement.h"

namespace orvel::shell {
namespace {

struct Case {
    const char* name;
    PlacementInput input;
    Placement expected;
};

TEST(Placement, CentresTheFramedWindowInTheWorkArea) {
    const SizeLimits main_limits{900, 600, std::nullopt, std::nullopt};
    const Case cases[] = {
        {"1080p at 100%, taskbar below", {{0, 0, 1920, 1040}, 1.0, 1200, 800, main_limits, 16, 39},
         {352, 100, 1200, 800, 1216, 839}},
        {"1080p at 150%: taller than the area, the negative offset truncates toward zero",
         {{0, 0, 1920, 1032}, 1.5, 1200, 800, main_limits, 16, 39}, {52, -103, 1800, 1200, 1816, 1239}},
        {"work area not at the origin (taskbar on the left)", {{62, 0, 1858, 1080}, 1.0, 1200, 800, main_limits, 0, 0},
         {391, 140, 1200, 800, 1200, 800}},
        {"odd remainder rounds down", {{0, 0, 1201, 801}, 1.0, 1200, 800, main_limits, 0, 0}, {0, 0, 1200, 800, 1200, 800}},
        {"inner size below the minimum is raised to it", {{0, 0, 1920, 1080}, 1.0, 400, 300, main_limits, 0, 0},
         {510, 240, 900, 600, 900, 600}},
        {"maximum applies, then the minimum wins", {{0, 0, 2000, 1000}, 1.25, 1200, 800, {900, 600, 1000, 500}, 0, 0},
         {375, 125, 1250, 750, 1250, 750}},
        {"zero scale is treated as 100%", {{0, 0, 1920, 1080}, 0.0, 1200, 800, main_limits, 0, 0},
         {360, 140, 1200, 800, 1200, 800}},
    };
    for (const Case& c : cases) {
        Placement p = center_on_work_area(c.input);
        EXPECT_EQ(p.x, c.expected.x) << c.name;
        EXPECT_EQ(p.y, c.expected.y) << c.name;
        EXPECT_EQ(p.inner_width, c.expected.inner_width) << c.name;
        EXPECT_EQ(p.inner_height, c.expected.inner_height) << c.name;
        EXPECT_EQ(p.outer_width, c.expected.outer_width) << c.name;
        EXPECT_EQ(p.outer_height, c.expected.outer_height) << c.name;
    }
}

}  // namespace
}  // namespace orvel::shell
