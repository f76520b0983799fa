#include "shell/headless_window_loop.h"

#include <cstdio>

#include "fatal.h"

namespace orvel::shell {

int HeadlessWindowLoop::run(std::function<Result<void>()> on_start) {
    if (auto started = on_start(); !started) die("Failed to setup app: " + started.error().describe());
    // With no user to close them, every window closes at once: the loop ends with 0.
    return exit_code_;
}

Result<void> HeadlessWindowLoop::create_window(App&, const WindowSpec& spec) {
    std::fprintf(stderr, "headless shell: created window '%s' titled '%s'\n", spec.label.c_str(), spec.title.c_str());
    return {};
}

}  // namespace orvel::shell
