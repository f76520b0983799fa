// What in the environment opens a debugger into the chat. A remote
// inspector listens on a local port, where any local process, or a web page
// in the user's browser through a WebSocket to loopback, can read the
// decrypted chat; the toolkit's interactive inspector can do the same on the
// screen. Production builds clear the variables before the toolkit and the
// engine read them (Linux); where they are the runtime's documented
// overrides and stay (WebView2), the shell says that they are in force.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace orvel::shell {

// WebKitGTK's remote inspector (its own protocol, and over HTTP), and GTK's
// debug flags, whose "interactive" (also in "all") opens the GTK inspector.
inline constexpr std::array<std::string_view, 3> kDebuggerVariables{
    "WEBKIT_INSPECTOR_SERVER", "WEBKIT_INSPECTOR_HTTP_SERVER", "GTK_DEBUG"};

// The remote-debugging switches in a browser command-line text, each once,
// as written up to any "=" ("--remote-debugging-port" of
// "--remote-debugging-port=9222"): the browser process then serves a
// debugger on a port or a pipe.
std::vector<std::string> remote_debugging_switches(std::string_view arguments);

}  // namespace orvel::shell
