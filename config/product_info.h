// The product's identity in the forms the rest of the client uses.
#pragma once

#include <string>
#include <string_view>

#include "result.h"
#include "semver.h"

namespace orvel {

struct ProductInfo {
    std::string name;
    SemVer version;
    std::string_view authors;
    std::string_view description;
    std::string_view packageName;
};

// Fails only if the compiled-in version text does not parse.
Result<ProductInfo> build_product_info();

}  // namespace orvel
