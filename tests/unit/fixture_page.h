// A web view and its window as the page bridge sees them, with fixed
// answers; pages are told apart by address.
#pragma once

#include <string>
#include <vector>

#include "bridge/page.h"

namespace orvel::bridge {

inline constexpr const char* kLocalPage = "orvel://localhost/index.html";

class FixtureWindow final : public shell::WindowQueries {
public:
    std::string label_ = "main";
    shell::WindowFlags flags_;
    int toggles = 0;

    std::string label() const override { return label_; }
    std::string title() const override { return "Orvel"; }
    shell::PhysicalPoint inner_position() const override { return {110, 140}; }
    shell::PhysicalPoint outer_position() const override { return {100, 100}; }
    shell::PhysicalSize inner_size() const override { return {1200, 800}; }
    shell::PhysicalSize outer_size() const override { return {1220, 850}; }
    double scale_factor() const override { return 1.5; }
    shell::WindowFlags flags() const override { return flags_; }
    shell::Theme theme() const override { return shell::Theme::Dark; }
    std::vector<shell::MonitorInfo> monitors() const override {
        return {{"DP-1", {0, 0}, {1920, 1080}, {0, 0}, {1920, 1040}, 1.0},
                {std::nullopt, {1920, 0}, {2560, 1440}, {1920, 0}, {2560, 1440}, 1.5}};
    }
    std::optional<shell::MonitorInfo> current_monitor() const override { return monitors()[0]; }
    std::optional<shell::MonitorInfo> primary_monitor() const override { return monitors()[0]; }
    std::optional<shell::PhysicalPoint> cursor_position() const override { return shell::PhysicalPoint{5, 6}; }
    void toggle_maximize() override {
        ++toggles;
        flags_.maximized = !flags_.maximized;
    }
};

class FixturePage final : public Page {
public:
    std::string address_ = kLocalPage;
    FixtureWindow window_;
    std::vector<std::string> scripts;

    std::string address() const override { return address_; }
    std::string webview_label() const override { return window_.label_; }
    shell::WindowQueries& window() override { return window_; }
    shell::PhysicalPoint webview_position() const override { return {0, 0}; }
    shell::PhysicalSize webview_size() const override { return {1200, 800}; }
    void run_script(const std::string& script) override { scripts.push_back(script); }
};

}  // namespace orvel::bridge
