// Whether the folders a web process sandbox binds in are usable, as a rule
// over what the platform found at each path. WebKitGTK's bubblewrap sandbox
// binds folders below the user's home, data, config, cache and runtime
// folders, /tmp and the session bus's socket folder. Bubblewrap skips a
// missing path but fails on one that lies under a file, and WebKit ends the
// client for it; the runtime folder it creates itself, and one below
// /var/tmp or /var/run collides with the links it makes there.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvel::shell {

// What is at a path, as far as binding it goes.
enum class PathKind { folder, missing, not_folder, unreadable };

struct SandboxFolders {
    std::vector<std::string> bound_below;  // home, data, config, cache
    std::string runtime;                   // where the sandbox's sockets go
    std::optional<std::string> session_bus;  // DBUS_SESSION_BUS_ADDRESS, when set
};

using PathKindOf = std::function<PathKind(const std::string& path)>;

// Empty when every folder is usable; else what stands in the way, naming
// the path.
std::string sandbox_folder_problem(const SandboxFolders& folders, const PathKindOf& kind_of);

// The socket paths of a D-Bus address's unix entries (path=…, percent
// escapes decoded); abstract and other transports have none.
std::vector<std::string> bus_socket_paths(std::string_view address);

}  // namespace orvel::shell
