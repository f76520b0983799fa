// A window loop without a display, for tests of the start-up sequence and
// for builds that have no window shell yet. It creates no real windows: it
// reports each creation on stderr, runs the start step and ends with 0.
#pragma once

#include <map>
#include <vector>

#include "shell/window_loop.h"

namespace orvel::shell {

class HeadlessWindowLoop final : public WindowLoop {
public:
    bool runtime_present() const override { return true; }
    int run(std::function<Result<void>()> on_start) override;
    Result<void> create_window(App& app, const WindowSpec& spec) override;
    void exit(int code) override { exit_code_ = code; }

    // Menus are kept as they were given, so tests can look at them and
    // choose their entries.
    Result<void> set_window_menu(const std::string& label, std::optional<MenuView> menu) override {
        window_menus[label] = std::move(menu);
        return {};
    }
    Result<void> popup_menu(const std::string& label, MenuView menu, std::optional<PhysicalPoint> at) override {
        popups.push_back({label, std::move(menu), at});
        return {};
    }

    struct Popup {
        std::string label;
        MenuView menu;
        std::optional<PhysicalPoint> at;
    };
    std::map<std::string, std::optional<MenuView>> window_menus;
    std::vector<Popup> popups;

private:
    int exit_code_ = 0;
};

}  // namespace orvel::shell
