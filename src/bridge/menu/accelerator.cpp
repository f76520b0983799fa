#include "bridge/menu/accelerator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace orvel::bridge {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Named keys: accepted spellings (lower case) and the one written back.
constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kNamedKeys{{
    {"enter", "Enter"}, {"return", "Enter"}, {"escape", "Escape"}, {"esc", "Escape"}, {"space", "Space"},
    {"tab", "Tab"}, {"backspace", "Backspace"}, {"delete", "Delete"}, {"insert", "Insert"}, {"home", "Home"},
    {"end", "End"}, {"pageup", "PageUp"}, {"pagedown", "PageDown"}, {"up", "Up"}, {"down", "Down"},
    {"left", "Left"}, {"right", "Right"}, {"plus", "Plus"}, {"minus", "Minus"}, {"comma", "Comma"},
    {"period", "Period"}, {"slash", "Slash"}, {"semicolon", "Semicolon"}, {"equal", "Equal"},
}};

std::optional<std::string> key_name(std::string_view part) {
    if (part.size() == 1 && std::isalnum(static_cast<unsigned char>(part[0])))
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(part[0]))));
    std::string name = lower(part);
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' &&
        std::all_of(name.begin() + 1, name.end(), [](unsigned char c) { return std::isdigit(c); })) {
        int n = std::stoi(name.substr(1));
        if (n >= 1 && n <= 24) return "F" + std::to_string(n);
    }
    for (const auto& [spelling, written] : kNamedKeys)
        if (name == spelling) return std::string(written);
    return std::nullopt;
}

Error accelerator_error(std::string_view text, std::string why) {
    return make_error(ErrorKind::menu, "accelerator `" + std::string(text.substr(0, 64)) + "`: " + why);
}

}  // namespace

Result<shell::Accelerator> parse_accelerator(std::string_view text) {
    if (text.empty() || text.size() > 64) return accelerator_error(text, "must be 1 to 64 characters");
    shell::Accelerator out;
    std::size_t start = 0;
    while (true) {
        std::size_t plus = text.find('+', start);
        std::string_view part = text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start);
        bool last = plus == std::string_view::npos;
        if (part.empty()) return accelerator_error(text, "has an empty part");
        if (last) {
            auto key = key_name(part);
            if (!key) return accelerator_error(text, "unknown key `" + std::string(part) + "`");
            out.key = *key;
            return out;
        }
        std::string modifier = lower(part);
        bool* flag = nullptr;
        if (modifier == "ctrl" || modifier == "control" || modifier == "cmdorctrl" || modifier == "commandorcontrol")
            flag = &out.ctrl;
        else if (modifier == "shift")
            flag = &out.shift;
        else if (modifier == "alt" || modifier == "option")
            flag = &out.alt;
        else if (modifier == "super" || modifier == "meta" || modifier == "cmd" || modifier == "command")
            flag = &out.super;
        if (!flag) return accelerator_error(text, "unknown modifier `" + std::string(part) + "`");
        if (*flag) return accelerator_error(text, "names a modifier twice");
        *flag = true;
        start = plus + 1;
    }
}

std::string accelerator_text(const shell::Accelerator& a) {
    std::string out;
    if (a.ctrl) out += "Ctrl+";
    if (a.super) out += "Super+";
    if (a.alt) out += "Alt+";
    if (a.shift) out += "Shift+";
    return out + a.key;
}

}  // namespace orvel::bridge
