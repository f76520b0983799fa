// What the image and menu groups share: the image resource, byte lists as
// arguments, and the failure texts about resources.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/json.h"
#include "bridge/resources/resource_table.h"
#include "command_group.h"
#include "icon/rgba_image.h"

namespace orvel::bridge {

class ImageResource final : public Resource {
public:
    explicit ImageResource(RgbaImage picture) : image(std::make_shared<const RgbaImage>(std::move(picture))) {}
    // Shared with the menus that show it, which keep it after the id closes.
    std::shared_ptr<const RgbaImage> image;
};

// A list of integers 0 to 255.
inline std::optional<std::vector<std::uint8_t>> arg_bytes(const Json& args, std::string_view name) {
    if (!args.is_object()) return std::nullopt;
    auto it = args.find(name);
    if (it == args.end() || !it->is_array()) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(it->size());
    for (const auto& v : *it) {
        if (!v.is_number_unsigned() || v.get<std::uint64_t>() > 255) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(v.get<std::uint64_t>()));
    }
    return out;
}

inline std::string too_many_resources_text() {
    return "too many resources: a page holds at most " + std::to_string(ResourceTable::kMaxPerPage);
}

// "resource <rid> not found", or "... is not an image" when the page holds
// something else under that id.
std::string image_not_found_text(CallContext& c, ResourceId rid);

}  // namespace orvel::bridge
