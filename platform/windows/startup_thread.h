// The start-up thread: a stack reservation of the requested size, the role
// as the thread's description, and a join.
#pragma once

#include <functional>

#include "result.h"
#include "shell/platform.h"

namespace orvel::win {

// Fails only when the thread cannot be created; the error's detail is the
// system's description of why.
Result<void> run_on_thread(const shell::ThreadOptions& options, std::function<void()> job);

}  // namespace orvel::win
