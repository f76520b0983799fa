// The bridge's scripts, embedded from src/bridge/js at build time.
#pragma once

#include <string_view>

namespace orvel::bridge::embedded {

extern const std::string_view bridge_js;
extern const std::string_view transport_webkit_js;
extern const std::string_view transport_webview2_js;
extern const std::string_view drag_region_js;

}  // namespace orvel::bridge::embedded
