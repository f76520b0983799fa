// A window loop without a display, for tests of the start-up sequence and
// the window host. Its windows are records: each opens its web view's
// session on a port that loads nothing, keeps the menus it was given, and
// closes when a test says so, as the user would.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/web_view_session.h"
#include "shell/window_loop.h"

namespace orvel::shell {

class HeadlessWindowLoop final : public WindowLoop {
public:
    struct Popup {
        std::string label;
        MenuView menu;
        std::optional<PhysicalPoint> at;
    };
    class Window;

    HeadlessWindowLoop();
    ~HeadlessWindowLoop() override;

    bool runtime_present() const override { return true; }
    // Runs the first event; with no user to close the windows, the loop
    // then ends with the code it was last asked for (0 when none).
    int run(LoopEvents events) override;
    void exit(int code) override { exit_code_ = code, exit_requested_ = true; }
    Result<std::unique_ptr<NativeWindow>> open_window(const WindowPlan& plan, WindowReports& reports) override;

    // Tests: set to make every window fail to open with this error.
    std::optional<Error> fail_to_open;
    std::vector<WindowPlan> opened;  // every plan, in order
    std::map<std::string, Window*> windows;  // open ones
    std::map<std::string, std::optional<MenuView>> window_menus;
    std::vector<Popup> popups;
    bool exit_requested() const { return exit_requested_; }
    int exit_code() const { return exit_code_; }
    LoopEvents events;

private:
    int exit_code_ = 0;
    bool exit_requested_ = false;
};

// One headless window: its session, and the user's close.
class HeadlessWindowLoop::Window final : public NativeWindow {
public:
    Window(HeadlessWindowLoop& loop, const WindowPlan& plan, WindowReports& reports);
    ~Window() override;

    void close() override;
    void set_menu(const std::optional<MenuView>& menu) override { loop_.window_menus[label_] = menu; }
    Result<void> popup_menu(MenuView menu, std::optional<PhysicalPoint> at) override;

    WebViewSession& session() { return *session_; }
    WindowReports& reports() { return reports_; }

private:
    class Port;
    HeadlessWindowLoop& loop_;
    std::string label_;
    WindowReports& reports_;
    std::unique_ptr<Port> port_;
    std::unique_ptr<WebViewSession> session_;
};

}  // namespace orvel::shell
