#include "bridge/init_scripts.h"

#include "bridge/embedded_scripts.h"
#include "bridge/json.h"

namespace orvel::bridge {
namespace {

std::string replace_once(std::string text, std::string_view marker, std::string_view with) {
    auto at = text.find(marker);
    if (at != std::string::npos) text.replace(at, marker.size(), with);
    return text;
}

}  // namespace

std::string bridge_init_script(const BridgeScriptOptions& options) {
    Json config = {{"key", options.key},
                   {"windowLabel", options.window_label},
                   {"webviewLabel", options.webview_label},
                   {"freezePrototype", options.freeze_prototype},
                   {"os", options.os}};
    // Labels and key go in as JSON: no value can break out of the literal.
    std::string script = replace_once(std::string(embedded::bridge_js), "__ORVEL_CONFIG__", to_json_text(config, true));
    return replace_once(std::move(script), "/*__ORVEL_TRANSPORT__*/", options.transport);
}

std::vector<std::string> init_scripts(const BridgeScriptOptions& options) {
    return {bridge_init_script(options), std::string(embedded::drag_region_js)};
}

}  // namespace orvel::bridge
