// The GTK window loop: runs gtk_main on the main thread, opens windows from
// their plans, and keeps the one web context their web views share. Which
// windows are open, and when the run ends, is the window host's business.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "shell/window_loop.h"

namespace orvel::linux_shell {

class GtkWindowLoop final : public shell::WindowLoop {
public:
    // Initialises GTK; fails when there is no display to open.
    static Result<std::unique_ptr<shell::WindowLoop>> create();

    ~GtkWindowLoop() override;

    // WebKitGTK is linked into the client, so a runtime is always present.
    bool runtime_present() const override { return true; }
    int run(shell::LoopEvents events) override;
    void exit(int code) override;
    Result<std::unique_ptr<shell::NativeWindow>> open_window(const shell::WindowPlan& plan,
                                                             shell::WindowReports& reports) override;

private:
    GtkWindowLoop() = default;

    WebKitWebContext* web_context_ = nullptr;  // made with the first web view
    shell::LoopEvents events_;
    int exit_code_ = 0;
    bool exit_requested_ = false;
};

}  // namespace orvel::linux_shell
