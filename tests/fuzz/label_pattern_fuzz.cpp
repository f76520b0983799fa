// libFuzzer target for the label glob: any pattern against any label. The
// input is split at its first NUL byte. Beyond crashes and sanitizer reports
// (and time: a pattern of many `*` must not take exponential time) it traps
// when a pattern without wildcards matches anything but itself.
#include <cstdint>
#include <string_view>

#include "label_pattern.h"

namespace {

void check(bool rule) {
    if (!rule) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view source = input.substr(0, split);
    const std::string_view label = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    auto pattern = orvel::LabelPattern::compile(source);
    if (pattern) {
        const bool matched = pattern.value().matches(label);
        if (source.find_first_of("*?[\\/") == std::string_view::npos) check(matched == (source == label));
        (void)pattern.value().matches(source);
    }
    return 0;
}
