// The permission manifests of the command groups, as the build compiled
// them. Carried in the access record; call admission does not read them.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvel {

struct CommandPermission {
    std::string identifier;
    std::vector<std::string> allowed_commands;
    std::vector<std::string> denied_commands;
};

struct PermissionBundle {
    std::string identifier;
    std::string description;
    std::vector<std::string> members;  // stored order
};

struct PermissionManifest {
    std::optional<PermissionBundle> default_bundle;
    std::map<std::string, CommandPermission, std::less<>> permissions;  // bytewise by identifier
    std::map<std::string, PermissionBundle, std::less<>> bundles;       // named bundles besides the default

    const CommandPermission* permission(std::string_view identifier) const;
    // The default bundle answers to "default".
    const PermissionBundle* bundle(std::string_view identifier) const;
};

struct PermissionCatalog {
    std::map<std::string, PermissionManifest, std::less<>> manifests;  // bytewise by key

    const PermissionManifest* manifest(std::string_view key) const;
};

}  // namespace orvel
