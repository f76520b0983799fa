#include "utf8.h"

#include <cstdint>

namespace orvel {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence at `at`, or 0 when the bytes there
// start an ill-formed one; `subpart` gets how many bytes that ill-formed
// subpart spans (at least 1).
std::size_t sequence_length(std::string_view text, std::size_t at, std::size_t& subpart) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    subpart = 1;
    if (lead < 0x80) return 1;

    std::size_t needed = 0;
    std::uint8_t lower = 0x80, upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        if (lead == 0xE0) lower = 0xA0;
        if (lead == 0xED) upper = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        if (lead == 0xF0) lower = 0x90;
        if (lead == 0xF4) upper = 0x8F;
    } else {
        return 0;
    }
    for (std::size_t i = 1; i <= needed; ++i) {
        if (at + i >= text.size()) return 0;
        const auto byte = static_cast<std::uint8_t>(text[at + i]);
        if (byte < lower || byte > upper) return 0;
        lower = 0x80;
        upper = 0xBF;
        subpart = i + 1;
    }
    return needed + 1;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    std::size_t subpart = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t n = sequence_length(text, at, subpart);
        if (n == 0) return false;
        at += n;
    }
    return true;
}

std::string to_valid_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t subpart = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t n = sequence_length(text, at, subpart);
        if (n == 0) {
            out += kReplacement;
            at += subpart;
        } else {
            out.append(text.substr(at, n));
            at += n;
        }
    }
    return out;
}

}  // namespace orvel
