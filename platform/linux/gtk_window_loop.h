// The GTK window loop: runs gtk_main on the main thread, owns the open
// windows by label and the one web context their web views share, and ends
// when the last window is gone or on exit().
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/window_loop.h"

namespace orvel::linux_shell {

class GtkWindowLoop final : public shell::WindowLoop {
public:
    // Initialises GTK; fails when there is no display to open.
    static Result<std::unique_ptr<shell::WindowLoop>> create();

    ~GtkWindowLoop() override;

    // WebKitGTK is linked into the client, so a runtime is always present.
    bool runtime_present() const override { return true; }
    int run(std::function<Result<void>()> on_start) override;
    Result<void> create_window(App& app, const WindowSpec& spec) override;
    void exit(int code) override;
    Result<void> set_window_menu(const std::string& label, std::optional<shell::MenuView> menu) override;
    Result<void> popup_menu(const std::string& label, shell::MenuView menu,
                            std::optional<shell::PhysicalPoint> at) override;

    // A window was destroyed; with none left the loop ends with 0.
    void forget_window(const std::string& label);
    // Closes every window as its close button would (SIGTERM, SIGINT).
    void close_all_windows();

private:
    GtkWindowLoop() = default;
    GtkWindow* find_window(const std::string& label) const;

    std::map<std::string, GtkWindow*> windows_;
    WebKitWebContext* web_context_ = nullptr;  // made with the first web view
    std::string product_name_, product_version_;  // for the about item of menus
    std::function<Result<void>()> on_start_;
    int exit_code_ = 0;
    bool exit_requested_ = false;
};

}  // namespace orvel::linux_shell
