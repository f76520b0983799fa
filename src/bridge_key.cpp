#include "bridge_key.h"

#include <array>

#include "z85.h"

namespace orvel {

std::string draw_bridge_key(const RandomSource& random) {
    std::array<std::uint8_t, 16> bytes{};
    random(bytes);
    return *z85_encode(bytes);  // 16 is a multiple of 4
}

}  // namespace orvel
