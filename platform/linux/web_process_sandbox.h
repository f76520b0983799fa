// Web processes run inside bubblewrap, as WebKitGTK offers: their own
// mount, PID, network, IPC and UTS namespaces, seccomp, and only the files
// WebKit itself binds in. Where bubblewrap cannot make its namespaces (some
// containers), the client still runs, unsandboxed, and says so in one
// stderr line.
#pragma once

#include <webkit2/webkit2.h>

namespace orvel::linux_shell {

// Before the context's first web process starts.
void sandbox_web_processes(WebKitWebContext* context);

}  // namespace orvel::linux_shell
