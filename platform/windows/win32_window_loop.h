// The Win32 window loop: one window class, top-level windows made from their
// definitions, and the thread's message loop.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>

#include "native_menu_windows.h"
#include "result.h"
#include "shell/window_loop.h"

namespace orvel::win {

class Win32WindowLoop final : public shell::WindowLoop {
public:
    // Makes the process per-monitor DPI-aware, registers the window class and
    // records, once, whether a web view runtime is installed.
    static Result<std::unique_ptr<shell::WindowLoop>> create();
    ~Win32WindowLoop() override;

    bool runtime_present() const override { return runtime_present_; }
    int run(std::function<Result<void>()> on_start) override;
    Result<void> create_window(App& app, const WindowSpec& spec) override;
    void exit(int code) override;
    Result<void> set_window_menu(const std::string& label, std::optional<shell::MenuView> menu) override;
    Result<void> popup_menu(const std::string& label, shell::MenuView menu,
                            std::optional<shell::PhysicalPoint> at) override;

    // The native window of an open window, or null.
    HWND window(const std::string& label) const;

private:
    struct WindowRecord;
    explicit Win32WindowLoop(bool runtime_present) : runtime_present_(runtime_present) {}
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    void window_destroyed(const std::string& label);

    bool runtime_present_;
    WindowRecord* record(const std::string& label) const;
    void close_all_windows();

    std::map<std::string, HWND> windows_;
    std::string product_name_, product_version_;  // for the about item of menus
};

}  // namespace orvel::win
