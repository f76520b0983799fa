#include "semver.h"

#include <limits>

namespace orvel {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_identifier_char(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool all_digits(std::string_view s) {
    for (char c : s)
        if (!is_digit(c)) return false;
    return true;
}

Error invalid(std::string_view text, std::string_view why) {
    return make_error(ErrorKind::invalid_version, std::string(why) + " in \"" + std::string(text) + "\"");
}

// <numeric identifier>: "0", or a non-zero digit followed by digits; must fit 64 bits.
bool parse_number(std::string_view s, std::uint64_t& out) {
    if (s.empty() || !all_digits(s) || (s.size() > 1 && s[0] == '0')) return false;
    std::uint64_t value = 0;
    constexpr auto max = std::numeric_limits<std::uint64_t>::max();
    for (char c : s) {
        auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (max - digit) / 10) return false;
        value = value * 10 + digit;
    }
    out = value;
    return true;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t pos = s.find(sep, start);
        parts.push_back(s.substr(start, pos - start));
        if (pos == std::string_view::npos) return parts;
        start = pos + 1;
    }
}

// Pre-release identifiers: alphanumeric, or numeric without leading zeros.
// Build identifiers: alphanumeric, leading zeros allowed.
bool parse_identifiers(std::string_view s, bool numeric_rules, std::vector<std::string>& out) {
    for (std::string_view id : split(s, '.')) {
        if (id.empty()) return false;
        for (char c : id)
            if (!is_identifier_char(c)) return false;
        if (numeric_rules && all_digits(id) && id.size() > 1 && id[0] == '0') return false;
        out.emplace_back(id);
    }
    return true;
}

void append_joined(std::string& out, char lead, const std::vector<std::string>& ids) {
    if (ids.empty()) return;
    out += lead;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i) out += '.';
        out += ids[i];
    }
}

}  // namespace

std::string SemVer::to_string() const {
    std::string out = std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(patch);
    append_joined(out, '-', pre_release);
    append_joined(out, '+', build);
    return out;
}

Result<SemVer> parse_semver(std::string_view text) {
    SemVer v;
    std::string_view rest = text;

    // Build metadata starts at the first "+"; pre-release at the first "-" before it.
    std::size_t plus = rest.find('+');
    if (plus != std::string_view::npos) {
        if (!parse_identifiers(rest.substr(plus + 1), false, v.build))
            return invalid(text, "invalid build metadata");
        rest = rest.substr(0, plus);
    }
    std::size_t dash = rest.find('-');
    if (dash != std::string_view::npos) {
        if (!parse_identifiers(rest.substr(dash + 1), true, v.pre_release))
            return invalid(text, "invalid pre-release");
        rest = rest.substr(0, dash);
    }

    auto core = split(rest, '.');
    if (core.size() != 3) return invalid(text, "expected major.minor.patch");
    if (!parse_number(core[0], v.major) || !parse_number(core[1], v.minor) ||
        !parse_number(core[2], v.patch))
        return invalid(text, "invalid version number");
    return v;
}

}  // namespace orvel
