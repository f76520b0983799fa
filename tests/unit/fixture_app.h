// The real application with its real access record and command groups,
// assembled with this platform's parts but a window loop that opens nothing.
#pragma once

#include <memory>
#include <string>

#include "app.h"
#include "headless_window_loop.h"

namespace orvel {

inline std::shared_ptr<App> make_headless_app(const std::string& bridge_key) {
    shell::Platform platform = shell::native_platform();
    platform.create_window_loop = []() -> Result<std::unique_ptr<shell::WindowLoop>> {
        return std::unique_ptr<shell::WindowLoop>(std::make_unique<shell::HeadlessWindowLoop>());
    };
    auto context = build_app_context(EmbeddedAssets{}, {}).value();
    return assemble(std::move(context), AssemblySettings{.bridge_key = bridge_key}, platform).value();
}

}  // namespace orvel
