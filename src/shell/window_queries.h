// What the page bridge may ask a window: its geometry, state, monitors and
// theme, plus the one action local pages are granted (toggle maximise).
// Each window shell implements it; positions and sizes are physical pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvel::shell {

struct PhysicalPoint {
    std::int32_t x = 0, y = 0;
};

struct PhysicalSize {
    std::int32_t width = 0, height = 0;
};

struct MonitorInfo {
    std::optional<std::string> name;
    PhysicalPoint position;
    PhysicalSize size;
    PhysicalPoint work_position;  // the work area: the monitor less panels and taskbars
    PhysicalSize work_size;
    double scale_factor = 1.0;
};

struct WindowFlags {
    bool fullscreen = false, minimized = false, maximized = false, focused = false, decorated = true,
         resizable = true, maximizable = true, minimizable = true, closable = true, visible = true,
         enabled = true, always_on_top = false;
};

enum class Theme { Light, Dark };

class WindowQueries {
public:
    virtual ~WindowQueries() = default;

    virtual std::string label() const = 0;
    virtual std::string title() const = 0;
    virtual PhysicalPoint inner_position() const = 0;  // client area, screen coordinates
    virtual PhysicalPoint outer_position() const = 0;  // frame included
    virtual PhysicalSize inner_size() const = 0;
    virtual PhysicalSize outer_size() const = 0;
    virtual double scale_factor() const = 0;
    virtual WindowFlags flags() const = 0;
    virtual Theme theme() const = 0;
    virtual std::vector<MonitorInfo> monitors() const = 0;
    virtual std::optional<MonitorInfo> current_monitor() const = 0;
    virtual std::optional<MonitorInfo> primary_monitor() const = 0;
    virtual std::optional<PhysicalPoint> cursor_position() const = 0;  // screen coordinates

    // Maximises the window, or restores it when it is maximised.
    virtual void toggle_maximize() = 0;
};

}  // namespace orvel::shell
