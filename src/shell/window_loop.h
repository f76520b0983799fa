// The seam to the desktop platform's window loop. One implementation per
// platform lives in platform/<os>/; a headless one serves the start-up tests.
#pragma once

#include <functional>
#include <memory>

#include "result.h"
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
};

}  // namespace orvel::shell
