#include "access_expansion.h"

#include <optional>
#include <set>

namespace orvel::access_compiler {
namespace {

constexpr const char* kCorePrefix = "core:";

Error error_at(const SourceLine& at, const std::string& what) { return make_error(ErrorKind::access_data, at.where() + ": " + what); }

std::string kebab(std::string name) {
    for (char& c : name)
        if (c == '_') c = '-';
    return name;
}

// The group name pages use: the manifest key without "core:"; empty for the
// core manifest itself.
std::string group_of(const std::string& key) {
    return key.rfind(kCorePrefix, 0) == 0 ? key.substr(std::string(kCorePrefix).size()) : std::string();
}

Result<ExpandedManifest> check_manifest(const ManifestSource& source, bool qualified_members) {
    ExpandedManifest manifest;
    manifest.has_default = source.has_default;

    std::set<std::string> commands;
    for (const auto& command : source.commands)
        if (!commands.insert(command.text).second)
            return error_at(command.at, "duplicate command `" + command.text + "` in " + source.key);

    for (const auto& permission : source.permissions) {
        if (permission.identifier == "default")
            return error_at(permission.at, "duplicate identifier `default` in " + source.key + ": it names the default bundle");
        for (const auto* list : {&permission.allow, &permission.deny})
            for (const auto& command : *list)
                if (!commands.count(command))
                    return error_at(permission.at, "unknown reference: permission `" + permission.identifier +
                                                       "` names command `" + command + "`, which " + source.key +
                                                       " does not list");
        auto [it, inserted] = manifest.permissions.emplace(permission.identifier, ExpandedPermission{permission.allow, permission.deny});
        if (!inserted)
            return error_at(permission.at, "duplicate identifier `" + permission.identifier + "` in " + source.key);
    }

    for (const auto& command : source.commands) {
        const std::string allow = "allow-" + kebab(command.text), deny = "deny-" + kebab(command.text);
        auto a = manifest.permissions.find(allow), d = manifest.permissions.find(deny);
        bool paired = a != manifest.permissions.end() && d != manifest.permissions.end() &&
                      a->second.allow == std::vector<std::string>{command.text} && a->second.deny.empty() &&
                      d->second.deny == std::vector<std::string>{command.text} && d->second.allow.empty();
        if (!paired)
            return error_at(command.at, "command `" + command.text + "` of " + source.key +
                                            " has no allow/deny pair: it needs `" + allow + " = allow " + command.text +
                                            "` and `" + deny + " = deny " + command.text + "`");
    }

    std::set<std::string> members;
    for (const auto& member : source.default_bundle) {
        if (!members.insert(member.text).second)
            return error_at(member.at, "duplicate identifier `" + member.text + "` in the default bundle of " + source.key);
        bool names_other = member.text.find(':') != std::string::npos;
        if (!qualified_members && names_other)
            return error_at(member.at, "bundle member `" + member.text + "` of " + source.key +
                                           " names another manifest; members of a group bundle are identifiers of its own manifest");
        if (!qualified_members && !manifest.permissions.count(member.text))
            return error_at(member.at, "unknown reference: bundle member `" + member.text + "` is not a permission of " + source.key);
        manifest.default_bundle.push_back(member.text);
    }
    return manifest;
}

struct Reference {
    std::string manifest, identifier;
};

// "core:window:default" -> {"core:window", "default"}; "core:default" -> {"core", "default"}.
std::optional<Reference> split_reference(const std::string& text) {
    auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
    return Reference{text.substr(0, colon), text.substr(colon + 1)};
}

class Expander {
public:
    Expander(const ExpandedAccess& access, const std::map<std::string, const ManifestSource*>& sources)
        : access_(access), sources_(sources) {}

    // Adds `grant` for every command the referenced permission or bundle allows or denies.
    Result<void> expand(const std::string& reference, const SourceLine& at, const ExpandedGrant& grant, ExpandedAccess& out,
                        int depth = 0) {
        if (depth > 16) return error_at(at, "bundle references nest too deeply (a cycle?) at `" + reference + "`");
        auto ref = split_reference(reference);
        if (!ref) return error_at(at, "unknown reference `" + reference + "`: expected <manifest key>:<identifier>");
        auto manifest = access_.catalog.find(ref->manifest);
        if (manifest == access_.catalog.end())
            return error_at(at, "unknown reference `" + reference + "`: no manifest keyed `" + ref->manifest + "`");

        if (ref->identifier == "default" && manifest->second.has_default) {
            bool qualified = group_of(ref->manifest).empty();
            for (const auto& member : manifest->second.default_bundle) {
                std::string full = qualified ? member : ref->manifest + ":" + member;
                const auto& member_at = member_line(ref->manifest, member, at);
                if (auto done = expand(full, member_at, grant, out, depth + 1); !done) return done;
            }
            return {};
        }
        auto permission = manifest->second.permissions.find(ref->identifier);
        if (permission == manifest->second.permissions.end())
            return error_at(at, "unknown reference `" + reference + "`: " + ref->manifest + " has no permission or bundle `" +
                                    ref->identifier + "`");
        const std::string group = group_of(ref->manifest);
        for (const auto& command : permission->second.allow) out.allowed["plugin:" + group + "|" + command].push_back(grant);
        for (const auto& command : permission->second.deny) out.denied["plugin:" + group + "|" + command].push_back(grant);
        return {};
    }

private:
    const SourceLine& member_line(const std::string& key, const std::string& member, const SourceLine& fallback) const {
        for (const auto& line : sources_.at(key)->default_bundle)
            if (line.text == member) return line.at;
        return fallback;
    }

    const ExpandedAccess& access_;
    const std::map<std::string, const ManifestSource*>& sources_;
};

}  // namespace

Result<ExpandedAccess> expand_access(const std::vector<ManifestSource>& manifests,
                                     const std::vector<CapabilitySource>& capabilities) {
    ExpandedAccess access;
    std::map<std::string, const ManifestSource*> sources;
    for (const auto& source : manifests) {
        if (source.key != "core" && group_of(source.key).empty())
            return error_at(source.at, "manifest key `" + source.key + "` must be `core` or start with `core:`");
        if (!sources.emplace(source.key, &source).second)
            return error_at(source.at, "duplicate identifier: a second manifest keyed `" + source.key + "`");
        auto checked = check_manifest(source, group_of(source.key).empty());
        if (!checked) return checked.error();
        access.catalog.emplace(source.key, std::move(checked).value());
    }

    // Core bundle members are qualified references; each must resolve.
    for (const auto& [key, source] : sources) {
        if (!group_of(key).empty()) continue;
        for (const auto& member : source->default_bundle) {
            auto ref = split_reference(member.text);
            auto target = ref ? access.catalog.find(ref->manifest) : access.catalog.end();
            bool found = target != access.catalog.end() &&
                         ((ref->identifier == "default" && target->second.has_default) ||
                          target->second.permissions.count(ref->identifier));
            if (!found) return error_at(member.at, "unknown reference: bundle member `" + member.text + "` of " + key);
        }
    }

    std::set<std::string> capability_ids;
    Expander expander(access, sources);
    for (const auto& capability : capabilities) {
        if (!capability_ids.insert(capability.identifier).second)
            return error_at(capability.at, "duplicate identifier: a second capability `" + capability.identifier + "`");
        ExpandedGrant grant{capability.local, capability.remote_pattern, capability.windows, capability.webviews};
        for (const auto& reference : capability.permissions)
            if (auto done = expander.expand(reference.text, reference.at, grant, access); !done) return done.error();
    }
    return access;
}

}  // namespace orvel::access_compiler
