// Web processes run inside bubblewrap, as WebKitGTK offers: their own
// mount, PID, network, IPC and UTS namespaces, seccomp, and only the files
// WebKit itself binds in. Where bubblewrap cannot make its namespaces (some
// containers), or a folder WebKit binds is unusable, the client still runs,
// unsandboxed, and says so in one stderr line.
#pragma once

#include <webkit2/webkit2.h>

namespace orvel::linux_shell {

// Starts finding out whether bubblewrap works, beside the rest of the
// start-up; sandbox_web_processes() takes the answer.
void start_sandbox_probe();

// Before the context's first web process starts.
void sandbox_web_processes(WebKitWebContext* context);

}  // namespace orvel::linux_shell
