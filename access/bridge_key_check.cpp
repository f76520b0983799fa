#include "bridge_key_check.h"

namespace orvel {

bool bridge_key_matches(std::string_view given, std::string_view expected) {
    // Every byte of the expected key is visited whatever the page sent; the
    // length difference folds into the same accumulator.
    unsigned diff = given.size() == expected.size() ? 0u : 1u;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        unsigned char g = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        diff |= static_cast<unsigned>(g ^ static_cast<unsigned char>(expected[i]));
    }
    return diff == 0 && !expected.empty();
}

}  // namespace orvel
