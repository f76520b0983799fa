// The scripts every document of a web view runs before its own, in order:
// the bridge (with the marker, ipc and __ORVEL_BRIDGE__), then the
// drag-region watcher.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvel::bridge {

// The operating system's name as pages see it.
#if defined(_WIN32)
inline constexpr std::string_view kOperatingSystemName = "windows";
#else
inline constexpr std::string_view kOperatingSystemName = "linux";
#endif

struct BridgeScriptOptions {
    std::string_view key;
    std::string_view window_label;
    std::string_view webview_label;
    bool freeze_prototype = false;
    std::string_view transport;  // the platform's transport script
    std::string_view os = kOperatingSystemName;
};

std::string bridge_init_script(const BridgeScriptOptions& options);
std::vector<std::string> init_scripts(const BridgeScriptOptions& options);

}  // namespace orvel::bridge
