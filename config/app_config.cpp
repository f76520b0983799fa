#include "app_config.h"

#include "build_settings.h"

namespace orvel {

Result<WindowSpec> main_window_spec() {
    auto address = parse_url(std::string(build::kChatOrigin) + "/chat");
    if (!address) return address.error();

    // The client departs from the record's defaults in exactly five respects,
    // seven fields: the address, the title, the size, the least size, centring.
    WindowSpec spec;
    spec.url = WebAddress{std::move(address).value()};
    spec.title = "Orvel";
    spec.width = 1200;
    spec.height = 800;
    spec.minWidth = 900;
    spec.minHeight = 600;
    spec.center = true;
    return spec;
}

Result<AppConfig> build_app_config() {
    auto main_window = main_window_spec();
    if (!main_window) return main_window.error();

    AppConfig config;
    config.identity.productName = std::string(build::kProductName);
    config.identity.version = std::string(build::kVersion);
    config.identity.identifier = std::string(build::kIdentifier);
    config.windows.push_back(std::move(main_window).value());

    config.packaging.icon = {"icons/icon.ico", "icons/icon.png", "icons/128x128.png", "icons/32x32.png"};
    config.packaging.macosMinimumSystemVersion = "10.13";
    config.packaging.iosMinimumSystemVersion = "15.0";
    config.packaging.packageRelease = "1";
    config.packaging.androidMinSdkVersion = 24;
    config.packaging.installerWindowSize = {660, 400};
    config.packaging.installerAppPosition = {180, 170};
    config.packaging.installerApplicationFolderPosition = {480, 170};
    return config;
}

}  // namespace orvel
