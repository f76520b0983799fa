#include "product_info.h"

#include "build_settings.h"

namespace orvel {

Result<ProductInfo> build_product_info() {
    auto version = parse_semver(build::kVersion);
    if (!version) return version.error();
    return ProductInfo{
        .name = std::string(build::kProductName),
        .version = std::move(version).value(),
        .authors = "",
        .description = build::kDescription,
        .packageName = build::kPackageName,
    };
}

}  // namespace orvel
