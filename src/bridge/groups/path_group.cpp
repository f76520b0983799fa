// plugin:path: path arithmetic on text, in the system's own path syntax, and
// the user's standard folders. Nothing here touches the file system.
#include <filesystem>

#include "app.h"
#include "bridge/groups/builtin_groups.h"
#include "bridge/groups/command_args.h"
#include "bridge/groups/command_table.h"
#include "bridge/groups/known_directories.h"

namespace orvel::bridge {
namespace {

namespace fs = std::filesystem;

// Paths cross the bridge as UTF-8 on every system.
fs::path from_utf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }
std::string to_utf8(const fs::path& path) {
    auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string normal(const fs::path& path) {
    auto out = path.lexically_normal();
    return out.empty() ? std::string(".") : to_utf8(out);
}

using PathCommand = std::function<CommandReply(const fs::path&, const Json& args)>;

Command on_path(const char* command, PathCommand f) {
    return [command, f = std::move(f)](const Json& args, CallContext&) {
        auto path = arg_string(args, "path");
        if (!path) return CommandReply::failure(std::string(command) + " needs a string `path`");
        return f(from_utf8(*path), args);
    };
}

Command on_paths(const char* command, std::function<CommandReply(const std::vector<std::string>&)> f) {
    return [command, f = std::move(f)](const Json& args, CallContext&) {
        auto paths = arg_strings(args, "paths");
        if (!paths) return CommandReply::failure(std::string(command) + " needs `paths`, a list of strings");
        return f(*paths);
    };
}

}  // namespace

std::unique_ptr<CommandGroup> make_path_group() {
    std::map<std::string, Command, std::less<>> commands{
        {"normalize", on_path("normalize", [](const fs::path& p, const Json&) { return CommandReply::value(normal(p)); })},
        {"is_absolute", on_path("is_absolute", [](const fs::path& p, const Json&) { return CommandReply::value(p.is_absolute()); })},
        {"dirname", on_path("dirname", [](const fs::path& p, const Json&) {
             if (!p.has_parent_path()) return CommandReply::failure("path has no parent");
             return CommandReply::value(to_utf8(p.parent_path()));
         })},
        {"extname", on_path("extname", [](const fs::path& p, const Json&) {
             auto ext = to_utf8(p.extension());
             if (ext.empty()) return CommandReply::failure("path has no extension");
             return CommandReply::value(ext.substr(1));
         })},
        {"basename", on_path("basename", [](const fs::path& p, const Json& args) {
             std::string name = to_utf8(p.filename());
             if (name.empty()) return CommandReply::failure("path has no file name");
             if (auto ext = arg_string(args, "ext"); ext && !ext->empty() && name.size() > ext->size() && name.ends_with(*ext))
                 name.resize(name.size() - ext->size());
             return CommandReply::value(name);
         })},
        {"join", on_paths("join", [](const std::vector<std::string>& paths) {
             fs::path out;
             for (const auto& p : paths) out /= from_utf8(p);
             return CommandReply::value(normal(out));
         })},
        {"resolve", on_paths("resolve", [](const std::vector<std::string>& paths) {
             std::error_code error;
             fs::path out = fs::current_path(error);
             if (error) return CommandReply::failure("the current folder is not available");
             for (const auto& p : paths) out /= from_utf8(p);
             return CommandReply::value(normal(out));
         })},
        {"resolve_directory", [](const Json& args, CallContext& c) {
             auto directory = arg_string(args, "directory");
             if (!directory) return CommandReply::failure("resolve_directory needs a string `directory`");
             auto base = known_directory(*directory, c.app.config.identity.identifier);
             if (!base) return CommandReply::failure("unknown or unavailable directory " + *directory);
             fs::path out = from_utf8(*base);
             if (auto more = arg_string(args, "path"); more && !more->empty()) out /= from_utf8(*more);
             return CommandReply::value(normal(out));
         }},
    };
    return std::make_unique<TableGroup>("path", std::move(commands));
}

}  // namespace orvel::bridge
