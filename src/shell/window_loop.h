// The seam to the desktop platform's window loop. One implementation per
// platform lives in platform/<os>/; a headless one serves the start-up tests.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "result.h"
#include "shell/native_menu.h"
#include "shell/window_queries.h"
#include "window_spec.h"

namespace orvel {
class App;
}

namespace orvel::shell {

class WindowLoop {
public:
    virtual ~WindowLoop() = default;

    // Whether a web view runtime was found when the loop was created.
    virtual bool runtime_present() const = 0;

    // Runs the loop on the calling thread. `on_start` runs with the first
    // event, before any window exists; an error from it is a fatal failure
    // inside the loop (status 101). Returns the code the loop ended with.
    virtual int run(std::function<Result<void>()> on_start) = 0;

    // Creates one window, with its web view, from its definition.
    virtual Result<void> create_window(App& app, const WindowSpec& spec) = 0;

    // Asks the loop to end with `code`.
    virtual void exit(int code) = 0;

    // Shows `menu` as the menu bar of window `label`, replacing any other;
    // nothing takes the bar away.
    virtual Result<void> set_window_menu(const std::string& label, std::optional<MenuView> menu) {
        (void)label, (void)menu;
        return make_error("menu error", "this window shell has no menus");
    }

    // Shows `menu` as a context menu of window `label`, at `at` (client area,
    // physical pixels) or else at the cursor. Returns at once; a choice
    // arrives later through the entry's `activate`.
    virtual Result<void> popup_menu(const std::string& label, MenuView menu, std::optional<PhysicalPoint> at) {
        (void)label, (void)menu, (void)at;
        return make_error("menu error", "this window shell has no menus");
    }
};

}  // namespace orvel::shell
