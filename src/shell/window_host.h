// Every window's life, decided once for both platforms: the window list and
// its unique labels, making a window from its definition (the plan the
// platform builds it from, the bridge scripts with the key), the close
// request, the end of the run with 0 when the last window is gone, a fatal
// start step (101), and the menus' way to their window. The platform's loop
// only opens what it is given and reports back.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "result.h"
#include "shell/window_loop.h"
#include "shell/window_plan.h"

namespace orvel {
class App;
struct WindowSpec;
}  // namespace orvel

namespace orvel::shell {

// `spec`'s plan on this platform: its window, its web view's settings and
// the bridge's scripts for it, carrying `bridge_key`.
Result<WindowPlan> plan_window(const App& app, const WindowSpec& spec);

class WindowHost {
public:
    WindowHost(App& app, std::unique_ptr<WindowLoop> loop);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    WindowLoop& loop() { return *loop_; }

    // Runs the loop: its first event opens every window whose `create` flag
    // is set, in list order; a failure there ends the process with 101.
    // Returns the code the loop ended with (0 once the last window closed).
    int run();

    // Opens one window from its definition. Fails for a label already open.
    Result<void> open(const WindowSpec& spec);
    // Closes every window as its close button would (Quit, SIGTERM).
    void close_all();

    // Menus of an open window, by label.
    Result<void> set_window_menu(const std::string& label, std::optional<MenuView> menu);
    Result<void> popup_menu(const std::string& label, MenuView menu, std::optional<PhysicalPoint> at);

    bool is_open(const std::string& label) const { return windows_.contains(label); }
    std::size_t open_count() const { return windows_.size(); }

private:
    class Window;
    Result<void> start();
    void forget(const std::string& label);
    NativeWindow* native(const std::string& label) const;

    App& app_;
    std::unique_ptr<WindowLoop> loop_;
    MenuHost menu_host_;
    std::map<std::string, std::unique_ptr<Window>> windows_;
};

}  // namespace orvel::shell
