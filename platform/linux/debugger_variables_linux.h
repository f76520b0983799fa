// Production builds open no debugger into the chat (shell/debugger_variables.h).
#pragma once

namespace orvel::linux_shell {

// Clears the debugger variables, one stderr line for each that was set; the
// dev/test build keeps them. Call it before any thread starts and before GTK
// and WebKit read the environment (they, and the web processes they start,
// read it later).
void ignore_debugger_variables();

}  // namespace orvel::linux_shell
