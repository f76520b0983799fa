// Reading a command's JSON arguments without trusting them: every getter
// checks the type and answers nothing on a mismatch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/json.h"

namespace orvel::bridge {

inline const Json* arg(const Json& args, std::string_view name) {
    if (!args.is_object()) return nullptr;
    auto it = args.find(name);
    return it == args.end() ? nullptr : &*it;
}

inline std::optional<std::string> arg_string(const Json& args, std::string_view name) {
    const Json* v = arg(args, name);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

inline std::optional<std::int64_t> arg_integer(const Json& args, std::string_view name) {
    const Json* v = arg(args, name);
    if (!v || !v->is_number_integer()) return std::nullopt;
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return v->get<std::int64_t>();
}

inline std::optional<double> arg_number(const Json& args, std::string_view name) {
    const Json* v = arg(args, name);
    if (!v || !v->is_number()) return std::nullopt;
    return v->get<double>();
}

inline std::optional<std::vector<std::string>> arg_strings(const Json& args, std::string_view name) {
    const Json* v = arg(args, name);
    if (!v || !v->is_array()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& item : *v) {
        if (!item.is_string()) return std::nullopt;
        out.push_back(item.get<std::string>());
    }
    return out;
}

}  // namespace orvel::bridge
