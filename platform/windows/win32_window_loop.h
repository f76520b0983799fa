// The Win32 window loop: one window class, top-level windows made from
// their plans, and the thread's message loop. Which windows are open, and
// when the run ends, is the window host's business.
#pragma once

#include <windows.h>

#include <memory>

#include "result.h"
#include "shell/window_loop.h"

namespace orvel::win {

class Win32WindowLoop final : public shell::WindowLoop {
public:
    // Makes the process per-monitor DPI-aware, registers the window class and
    // records, once, whether a web view runtime is installed.
    static Result<std::unique_ptr<shell::WindowLoop>> create();

    bool runtime_present() const override { return runtime_present_; }
    int run(shell::LoopEvents events) override;
    void exit(int code) override;
    Result<std::unique_ptr<shell::NativeWindow>> open_window(const shell::WindowPlan& plan,
                                                             shell::WindowReports& reports) override;

private:
    explicit Win32WindowLoop(bool runtime_present) : runtime_present_(runtime_present) {}

    bool runtime_present_;
};

}  // namespace orvel::win
