// plugin:path: path arithmetic on text, in the system's own path syntax, and
// the user's standard folders. Nothing here touches the file system.
#include "app.h"
#include "bridge/groups/builtin_groups.h"
#include "bridge/groups/command_args.h"
#include "bridge/groups/command_table.h"
#include "bridge/groups/known_directories.h"
#include "bridge/groups/path_syntax.h"
#include "shell/file_access.h"

namespace orvel::bridge {
namespace {

// Paths cross the bridge as UTF-8 on every system.
std::string normal(const PathText& path) {
    // The normal form comes back empty only for an empty path, so that one input is turned into
    // "." here; normalizing "" and joining an empty list both end this way.
    auto out = path.lexically_normal();
    return out.empty() ? std::string(".") : out;
}

using PathCommand = std::function<CommandReply(const PathText&, const Json& args)>;

// Wraps a path command so that its handler runs only once `path` has been read as a string. The
// name is kept as a bare pointer for the failure text, so it must outlive the handler, as a string
// literal does.
Command on_path(const char* command, PathCommand f) {
    return [command, f = std::move(f)](const Json& args, CallContext&) {
        auto path = arg_string(args, "path");
        if (!path) return CommandReply::failure(std::string(command) + " needs a string `path`");
        return f(PathText(*path), args);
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
        {"normalize", on_path("normalize", [](const PathText& p, const Json&) { return CommandReply::value(normal(p)); })},
        {"is_absolute", on_path("is_absolute", [](const PathText& p, const Json&) { return CommandReply::value(p.is_absolute()); })},
        {"dirname", on_path("dirname", [](const PathText& p, const Json&) {
             // A single relative name such as "a" has an empty parent and fails, while "/" is its
             // own parent and succeeds.
             auto parent = p.parent_path();
             if (parent.empty()) return CommandReply::failure("path has no parent");
             return CommandReply::value(parent);
         })},
        {"extname", on_path("extname", [](const PathText& p, const Json&) {
             auto ext = p.extension();
             if (ext.empty()) return CommandReply::failure("path has no extension");
             // The dot is dropped, which is in range because the extension was found non-empty:
             // "a.tar.gz" gives "gz", and "a." gives an empty string rather than a failure.
             return CommandReply::value(ext.substr(1));
         })},
        {"basename", on_path("basename", [](const PathText& p, const Json& args) {
             std::string name = p.filename();
             if (name.empty()) return CommandReply::failure("path has no file name");
             // The name must be strictly longer than `ext`, so ".txt" with ext ".txt" stays whole.
             // The suffix is compared literally, dot included: "a.txt" with ext "txt" leaves "a.".
             if (auto ext = arg_string(args, "ext"); ext && !ext->empty() && name.size() > ext->size() && name.ends_with(*ext))
                 name.resize(name.size() - ext->size());
             return CommandReply::value(name);
         })},
        {"join", on_paths("join", [](const std::vector<std::string>& paths) {
             // Starts empty so the first item sets the root. Each append may restart the path: on
             // POSIX "a" then "/b" gives "/b". Dots are resolved only at the end, so "a" then
             // "../b" gives "b".
             PathText out{""};
             for (const auto& p : paths) out /= p;
             return CommandReply::value(normal(out));
         })},
        {"resolve", on_paths("resolve", [](const std::vector<std::string>& paths) {
             auto current = shell::current_folder();
             if (!current) return CommandReply::failure("the current folder is not available");
             PathText out{*current};
             // Relative items build on the current folder: from "/home/u", "a" then "../b" gives
             // "/home/u/b".
             for (const auto& p : paths) out /= p;
             return CommandReply::value(normal(out));
         })},
        {"resolve_directory", [](const Json& args, CallContext& c) {
             auto directory = arg_string(args, "directory");
             if (!directory) return CommandReply::failure("resolve_directory needs a string `directory`");
             auto base = known_directory(*directory, c.app.config.identity.identifier);
             if (!base) return CommandReply::failure("unknown or unavailable directory " + *directory);
             PathText out{*base};
             // An empty `path` is skipped because appending it would still add a separator after
             // the last name, turning "/x" into "/x/".
             if (auto more = arg_string(args, "path"); more && !more->empty()) out /= *more;
             return CommandReply::value(normal(out));
         }},
    };
    return std::make_unique<TableGroup>("path", std::move(commands));
}

}  // namespace orvel::bridge
