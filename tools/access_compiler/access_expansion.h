// Checks the access data and expands the capabilities into the allowed and
// denied command maps. Runs at build time only; the client carries the
// result as generated tables and never expands anything itself.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "access_sources.h"

namespace orvel::access_compiler {

struct ExpandedGrant {
    bool local = true;
    std::string remote_pattern;
    std::vector<std::string> windows;
    std::vector<std::string> webviews;
};

struct ExpandedPermission {
    std::vector<std::string> allow, deny;
};

struct ExpandedManifest {
    std::map<std::string, ExpandedPermission> permissions;  // bytewise by identifier
    std::vector<std::string> default_bundle;               // stored order
    bool has_default = false;
};

struct ExpandedAccess {
    std::map<std::string, ExpandedManifest> catalog;                // bytewise by manifest key
    std::map<std::string, std::vector<ExpandedGrant>> allowed;      // full command name -> grants
    std::map<std::string, std::vector<ExpandedGrant>> denied;
};

// Refuses, with the offending file and line: an unknown reference, a group
// bundle member that names another manifest, a duplicate identifier, and a
// command without its allow/deny permission pair.
Result<ExpandedAccess> expand_access(const std::vector<ManifestSource>& manifests,
                                     const std::vector<CapabilitySource>& capabilities);

}  // namespace orvel::access_compiler
