// A window loop without a display, for tests of the start-up sequence and
// for builds that have no window shell yet. It creates no real windows: it
// reports each creation on stderr, runs the start step and ends with 0.
#pragma once

#include "shell/window_loop.h"

namespace orvel::shell {

class HeadlessWindowLoop final : public WindowLoop {
public:
    bool runtime_present() const override { return true; }
    int run(std::function<Result<void>()> on_start) override;
    Result<void> create_window(App& app, const WindowSpec& spec) override;
    void exit(int code) override { exit_code_ = code; }

private:
    int exit_code_ = 0;
};

}  // namespace orvel::shell
