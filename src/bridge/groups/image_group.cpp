// plugin:image: pictures pages make or load, held as RGBA resources of the
// calling web view. Files are decoded by the platform (gdk-pixbuf, WIC)
// after their format and declared size passed the checks of image_file.h.
#include "app.h"
#include "bridge/groups/builtin_groups.h"
#include "bridge/groups/command_args.h"
#include "bridge/groups/command_table.h"
#include "bridge/groups/json_shapes.h"
#include "bridge/groups/path_syntax.h"
#include "bridge/groups/resource_args.h"
#include "bridge/image/image_file.h"
#include "shell/file_access.h"

namespace orvel::bridge {
namespace {

CommandReply add_image(CallContext& c, RgbaImage image) {
    auto rid = c.app.resources.add(c.page, std::make_shared<ImageResource>(std::move(image)));
    if (!rid) return CommandReply::failure(too_many_resources_text());
    return CommandReply::value(*rid);
}

CommandReply new_image(const Json& args, CallContext& c) {
    auto width = arg_integer(args, "width");
    auto height = arg_integer(args, "height");
    if (!width || !height || *width < 0 || *height < 0)
        return CommandReply::failure("new needs integers `width` and `height`");
    if (auto ok = check_image_size(static_cast<std::uint64_t>(*width), static_cast<std::uint64_t>(*height)); !ok)
        return CommandReply::failure(ok.error().detail);
    auto rgba = arg_bytes(args, "rgba");
    if (!rgba) return CommandReply::failure("new needs `rgba`, a list of integers 0 to 255");
    std::uint64_t expected = static_cast<std::uint64_t>(*width) * static_cast<std::uint64_t>(*height) * 4;
    if (rgba->size() != expected)
        return CommandReply::failure("`rgba` has " + std::to_string(rgba->size()) + " bytes; a " +
                                     std::to_string(*width) + "x" + std::to_string(*height) + " image needs " +
                                     std::to_string(expected));
    return add_image(c, RgbaImage{static_cast<std::uint32_t>(*width), static_cast<std::uint32_t>(*height), std::move(*rgba)});
}

CommandReply decode(CallContext& c, std::span<const std::uint8_t> file) {
    auto image = decode_image_file(file, c.app.decode_image);
    if (!image) return CommandReply::failure(image.error().detail);
    return add_image(c, std::move(image).value());
}

CommandReply from_bytes(const Json& args, CallContext& c) {
    auto bytes = arg_bytes(args, "bytes");
    if (!bytes) return CommandReply::failure("from_bytes needs `bytes`, a list of integers 0 to 255");
    return decode(c, *bytes);
}

std::string read_failure_text(shell::FileReadFailure failure) {
    switch (failure) {
        case shell::FileReadFailure::Missing: return "no file at `path`";
        case shell::FileReadFailure::NotRegular: return "`path` is not a regular file";
        case shell::FileReadFailure::TooLarge:
            return "the file is too large: images are read up to " +
                   std::to_string(kMaxImageFileBytes / (1024 * 1024)) + " MiB";
        case shell::FileReadFailure::Unreadable: break;
    }
    return "the file at `path` cannot be read";
}

// Only a file the user could name: an absolute path to a regular file. Paths
// that start with two separators (network shares, device names on Windows)
// are refused outright.
CommandReply from_path(const Json& args, CallContext& c) {
    auto text = arg_string(args, "path");
    if (!text || text->empty()) return CommandReply::failure("from_path needs a string `path`");
    bool two_separators = text->size() >= 2 && (text->at(0) == '/' || text->at(0) == '\\') &&
                          (text->at(1) == '/' || text->at(1) == '\\');
    if (!PathText(*text).is_absolute() || two_separators) return CommandReply::failure("`path` must be an absolute path");
    auto read = shell::read_regular_file(*text, kMaxImageFileBytes);
    if (const auto* failure = std::get_if<shell::FileReadFailure>(&read))
        return CommandReply::failure(read_failure_text(*failure));
    const auto& file = std::get<std::vector<std::uint8_t>>(read);
    return decode(c, file);
}

// The image named by `rid`, or the failure to answer.
template <class F>
Command on_image(F f) {
    return [f](const Json& args, CallContext& c) {
        auto rid = arg_integer(args, "rid");
        if (!rid) return CommandReply::failure("needs an integer `rid`");
        auto image = c.app.resources.find<ImageResource>(c.page, *rid);
        if (!image) return CommandReply::failure(image_not_found_text(c, *rid));
        return f(*image->image);
    };
}

}  // namespace

std::string image_not_found_text(CallContext& c, ResourceId rid) {
    if (c.app.resources.find_any(c.page, rid)) return "resource " + std::to_string(rid) + " is not an image";
    return resource_not_found_text(rid);
}

std::unique_ptr<CommandGroup> make_image_group() {
    return std::make_unique<TableGroup>(
        "image", std::map<std::string, Command, std::less<>>{
                     {"new", new_image},
                     {"from_bytes", from_bytes},
                     {"from_path", from_path},
                     {"rgba", on_image([](const RgbaImage& image) { return CommandReply::value(image.pixels); })},
                     {"size", on_image([](const RgbaImage& image) {
                          return CommandReply::value(Json{{"width", image.width}, {"height", image.height}});
                      })},
                 });
}

}  // namespace orvel::bridge
