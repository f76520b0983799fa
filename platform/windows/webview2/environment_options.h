// The options the web view environment is created with. The runtime reads
// them through ICoreWebView2EnvironmentOptions; every newer options interface
// is refused, so its properties keep the runtime's defaults.
#pragma once

#include <string>

#include "com_base.h"
#include "webview2_interfaces.h"

namespace orvel::win::webview2 {

// The runtime version whose interfaces this program was written against.
inline constexpr wchar_t kTargetCompatibleBrowserVersion[] = L"145.0.3800.47";

struct EnvironmentOptionValues {
    std::wstring additional_browser_arguments;
    std::wstring language;  // a locale name; empty leaves the choice to the runtime
    std::wstring target_compatible_browser_version = kTargetCompatibleBrowserVersion;
};

// A new options object holding one reference, owned by the returned Ref.
com::Ref<ICoreWebView2EnvironmentOptions> make_environment_options(EnvironmentOptionValues values);

// The user's default UI language as a locale name ("en-US", or a neutral
// name such as "de"); empty when Windows has no name for it.
std::wstring user_ui_language();

}  // namespace orvel::win::webview2
