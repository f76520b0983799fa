// What the page bridge may ask a Win32 top-level window.
#pragma once

#include <windows.h>

#include <string>

#include "shell/window_queries.h"

namespace orvel::win {

class Win32WindowQueries final : public shell::WindowQueries {
public:
    Win32WindowQueries(HWND window, std::string label) : window_(window), label_(std::move(label)) {}

    std::string label() const override { return label_; }
    std::string title() const override;
    shell::PhysicalPoint inner_position() const override;
    shell::PhysicalPoint outer_position() const override;
    shell::PhysicalSize inner_size() const override;
    shell::PhysicalSize outer_size() const override;
    double scale_factor() const override;
    shell::WindowFlags flags() const override;
    shell::Theme theme() const override;
    std::vector<shell::MonitorInfo> monitors() const override;
    std::optional<shell::MonitorInfo> current_monitor() const override;
    std::optional<shell::MonitorInfo> primary_monitor() const override;
    std::optional<shell::PhysicalPoint> cursor_position() const override;
    void toggle_maximize() override;

private:
    HWND window_;
    std::string label_;
};

}  // namespace orvel::win
