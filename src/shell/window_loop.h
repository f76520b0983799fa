// The seam to the desktop platform's window loop. The portable window host
// (shell/window_host.h) decides every window's life; the platform's loop
// only runs, opens a native window from a plan, and reports back through
// the window's WindowReports. One implementation per platform lives in
// platform/<os>/; the unit tests have a headless one of their own.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "result.h"
#include "shell/native_menu.h"
#include "shell/window_plan.h"
#include "shell/window_queries.h"

namespace orvel::shell {

class WebViewPort;
class WebViewSession;

// What one native window tells the window host, and asks of it.
class WindowReports {
public:
    virtual ~WindowReports() = default;

    // The session of the window's web view, made once the toolkit's web view
    // exists; `port` carries out what it asks and must outlive it.
    virtual std::unique_ptr<WebViewSession> open_session(WebViewPort& port) = 0;
    // The user (or the window manager, or a termination signal) asks to
    // close the window: true when it may close now.
    virtual bool close_requested() = 0;
    // The native window is gone, with its web view: the host drops its
    // NativeWindow now, so this is the platform's last touch of it.
    virtual void destroyed() = 0;
    // What a menu's predefined items act on (About, Quit).
    virtual const MenuHost& menu_host() const = 0;
};

// One open native window, owned by the host. Dropping it destroys the
// window unless the window already reported its own end.
class NativeWindow {
public:
    virtual ~NativeWindow() = default;

    // Closes the window as its close button would.
    virtual void close() = 0;
    // Shows `menu` as the window's menu bar, replacing any other, or
    // removes the bar.
    virtual void set_menu(const std::optional<MenuView>& menu) = 0;
    // Shows `menu` as a context menu at `at` (client area, physical pixels)
    // or else at the cursor. Returns at once; a choice arrives later through
    // the entry's `activate`.
    virtual Result<void> popup_menu(MenuView menu, std::optional<PhysicalPoint> at) = 0;
};

// The loop's own events.
struct LoopEvents {
    // The loop's first event, before any window exists.
    std::function<void()> started;
    // A termination signal (SIGTERM, SIGINT) or the end of the session.
    std::function<void()> terminate_requested;
};

class WindowLoop {
public:
    virtual ~WindowLoop() = default;

    // Whether a web view runtime was found when the loop was created.
    virtual bool runtime_present() const = 0;

    // Runs the loop on the calling thread; returns the code it ended with.
    virtual int run(LoopEvents events) = 0;

    // Asks the loop to end with `code`.
    virtual void exit(int code) = 0;

    // Opens a native window with its web view, as `plan` says, and starts
    // the web view's first navigation. `reports` outlives the window.
    virtual Result<std::unique_ptr<NativeWindow>> open_window(const WindowPlan& plan, WindowReports& reports) = 0;
};

}  // namespace orvel::shell
