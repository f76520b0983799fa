// Everything a platform needs to build one window and its web view, worked
// out once from the window's definition by the window host: plain values,
// in this platform's spelling, with nothing left for the platform to decide.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "icon/rgba_image.h"
#include "shell/placement.h"

namespace orvel {
struct WindowSpec;
}

namespace orvel::shell {

// The web view's settings at creation. A toolkit without one of them keeps
// its own default for it.
struct WebViewSettings {
    bool script_enabled = true;
    bool status_bar_enabled = false;
    bool devtools_enabled = false;
    bool default_context_menus_enabled = true;
    bool browser_accelerator_keys_enabled = true;
    bool zoom_enabled = false;  // keys, wheel and pinch
    bool swipe_navigation_enabled = false;
    bool general_autofill_enabled = true;
    bool non_client_region_support_enabled = true;
    std::optional<std::string> user_agent;  // absent: the engine's own
};

struct WindowPlan {
    // The window.
    std::string label;
    std::string title;
    double width = 0, height = 0;  // inner size, logical pixels
    SizeLimits limits;
    bool resizable = true, minimizable = true, maximizable = true, decorations = true;
    bool center = false, visible = true, focus = true;
    std::optional<RgbaImage> icon;

    // Its web view.
    std::vector<std::string> init_scripts;  // registered in this order, in the top frame
    // Address wildcards (over the whole address) that catch every spelling
    // of the local host, where the web view serves it from caught requests.
    std::vector<std::string> local_request_filters;
    WebViewSettings settings;
    std::string browser_arguments;  // where the engine takes a command line
    // The browsing-data folder: the definition's own, or else this name
    // under the user's per-platform data folder.
    std::optional<std::string> data_directory;
    std::string data_folder_name;
    bool incognito = false;
    bool shell_receives_drops = true;  // dropped files go to the shell, never to the page
};

}  // namespace orvel::shell
