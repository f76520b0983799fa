#include "shell/sandbox_folders.h"

#include <gtest/gtest.h>

#include <map>

namespace orvel::shell {
namespace {

// A file system of a few paths; everything else is missing.
PathKindOf file_system(std::map<std::string, PathKind> paths) {
    paths.emplace("/", PathKind::folder);
    paths.emplace("/tmp", PathKind::folder);
    paths.emplace("/home", PathKind::folder);
    paths.emplace("/home/u", PathKind::folder);
    paths.emplace("/run/user/1", PathKind::folder);
    return [paths](const std::string& path) {
        auto found = paths.find(path);
        return found == paths.end() ? PathKind::missing : found->second;
    };
}

SandboxFolders usual() {
    return {{"/home/u", "/home/u/.local/share", "/home/u/.config", "/home/u/.cache"}, "/run/user/1",
            "unix:path=/run/user/1/bus"};
}

TEST(SandboxFolders, EachFolderMustBeAFolderOrMissingUnderFolders) {
    const PathKind file = PathKind::not_folder;
    struct Case {
        const char* name;
        SandboxFolders folders;
        std::map<std::string, PathKind> paths;
        std::string problem;
    };
    auto with_cache = [](std::string cache) {
        SandboxFolders f = usual();
        f.bound_below[3] = std::move(cache);
        return f;
    };
    auto with_runtime = [](std::string runtime) {
        SandboxFolders f = usual();
        f.runtime = std::move(runtime);
        return f;
    };
    const Case cases[] = {
        {"every folder there", usual(), {{"/home/u/.cache", PathKind::folder}, {"/home/u/.config", PathKind::folder}}, ""},
        {"missing folders are skipped", usual(), {}, ""},
        {"missing under a missing one", with_cache("/nowhere/a/b"), {}, ""},
        {"a folder that is a file", with_cache("/home/u/c"), {{"/home/u/c", file}}, "/home/u/c is not a folder"},
        {"a folder under a file", with_cache("/home/u/c/cache/"), {{"/home/u/c", file}},
         "/home/u/c/cache/ lies under /home/u/c, which is not a folder"},
        {"a home that is a file", usual(), {{"/home/u", file}}, "/home/u is not a folder"},
        {"a folder that cannot be read", usual(), {{"/home/u/.config", PathKind::unreadable}},
         "/home/u/.config cannot be read"},
        {"a runtime folder that is a file", with_runtime("/home/u/r"), {{"/home/u/r", file}}, "/home/u/r is not a folder"},
        {"a runtime folder to be made", with_runtime("/home/u/.cache"), {}, ""},
        {"a runtime folder under /var/tmp", with_runtime("/var/tmp/r/"), {{"/var/tmp/r", PathKind::folder}},
         "/var/tmp/r lies under /var/tmp, which the sandbox replaces with a link"},
        {"a runtime folder beside /var/run", with_runtime("/var/running"), {}, ""},
        {"/tmp that is a file", usual(), {{"/tmp", file}}, "/tmp is not a folder"},
        {"a bus whose folder is gone", with_runtime("/home/u"), {{"/run/user/1", PathKind::missing}},
         "the session bus's folder /run/user/1 does not exist"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sandbox_folder_problem(c.folders, file_system(c.paths)), c.problem) << c.name;
    SandboxFolders no_bus = usual();
    no_bus.session_bus.reset();
    EXPECT_EQ(sandbox_folder_problem(no_bus, file_system({{"/run/user/1", PathKind::missing}})), "") << "no bus";
}

TEST(SandboxFolders, BusAddressesNameTheirUnixSocketPaths) {
    using Paths = std::vector<std::string>;
    EXPECT_EQ(bus_socket_paths("unix:path=/run/user/1/bus"), Paths{"/run/user/1/bus"});
    EXPECT_EQ(bus_socket_paths("unix:guid=x,path=/a%20b/bus;tcp:host=h;unix:abstract=/tmp/x;unix:path=/c%2"),
              (Paths{"/a b/bus", "/c%2"}));
    EXPECT_EQ(bus_socket_paths(""), Paths{});
}

}  // namespace
}  // namespace orvel::shell
