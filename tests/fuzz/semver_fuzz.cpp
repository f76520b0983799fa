// libFuzzer target for the version parser: any text. Beyond crashes and
// sanitizer reports it traps when a version that parses does not print back
// to the same text, or when the printed text does not parse to the same value.
#include <cstdint>
#include <string_view>

#include "semver.h"

namespace {

void check(bool rule) {
    if (!rule) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto version = orvel::parse_semver(text);
    if (!version) return 0;
    const std::string printed = version.value().to_string();
    check(printed == text);
    auto again = orvel::parse_semver(printed);
    check(again && again.value() == version.value());
    return 0;
}
