#include "app_context.h"

namespace orvel {

Result<AppContext> build_app_context(EmbeddedAssets assets, const IconLoader& load_icon) {
    auto config = build_app_config();
    if (!config) return config.error();

    std::unique_ptr<AssetStore> store = std::make_unique<EmbeddedAssets>(std::move(assets));
    std::optional<RgbaImage> icon = load_icon ? load_icon() : std::nullopt;

    auto product = build_product_info();
    if (!product) return product.error();

    auto access = ResolvedAccess::build();
    if (!access) return access.error();

    return AppContext{
        .config = std::move(config).value(),
        .assets = std::move(store),
        .default_window_icon = std::move(icon),
        .product = std::move(product).value(),
        .access = std::move(access).value(),
    };
}

}  // namespace orvel
