#include "product_info.h"

#include "build_settings.h"

namespace orvel {

Result<ProductInfo> build_product_info() {
    auto version = parse_semver(build::kVersion);
    if (!version) return version.error();
    return ProductInfo{
        .name = "Orvel",
        .version = std::move(version).value(),
        .authors = "",
        .description = "Orvel - chat noi bo ma hoa dau cuoi",
        .packageName = "orvel-desktop",
    };
}

}  // namespace orvel
