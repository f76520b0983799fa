// The first event of the window loop: create the configured windows.
#pragma once

#include "result.h"

namespace orvel {

class App;

// Records that setup ran, creates every window whose `create` flag is set,
// in list order, then runs the (empty) asset and application setup steps.
// The first failing window creation stops the run.
Result<void> start_windows(App& app);

}  // namespace orvel
