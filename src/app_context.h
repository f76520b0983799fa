// Everything the client fixes at build time, gathered once per run on the
// start-up thread and handed to the main thread by value.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app_config.h"
#include "asset_store.h"
#include "embedded_assets.h"
#include "icon/rgba_image.h"
#include "product_info.h"
#include "resolved_access.h"
#include "result.h"

namespace orvel {

struct AppContext {
    AppConfig config;
    std::unique_ptr<AssetStore> assets;
    std::optional<RgbaImage> default_window_icon;
    ProductInfo product;
    ResolvedAccess access;
};

using IconLoader = std::function<std::optional<RgbaImage>()>;

// The start-up job: configuration, asset store, default icon, product
// information and access record, in that order. Fails only when a
// compiled-in value does not parse; a missing icon is not a failure.
Result<AppContext> build_app_context(EmbeddedAssets assets, const IconLoader& load_icon);

}  // namespace orvel
