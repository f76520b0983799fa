#include "resolved_access.h"

#include "bridge_key_check.h"
#include "refusal_texts.h"

namespace orvel {
namespace {

std::vector<std::string> strings(std::span<const std::string_view> views) { return {views.begin(), views.end()}; }

Result<std::vector<LabelPattern>> compile_all(std::span<const std::string_view> sources) {
    std::vector<LabelPattern> out;
    for (auto source : sources) {
        auto pattern = LabelPattern::compile(source);
        if (!pattern) return pattern.error();
        out.push_back(std::move(pattern).value());
    }
    return out;
}

Result<CommandGrantMap> grant_map(std::span<const compiled::Grant> grants) {
    CommandGrantMap map;
    for (const auto& grant : grants) {
        CommandGrant out;
        if (!grant.local) {
            auto address = LabelPattern::compile(grant.remote_pattern);
            if (!address) return address.error();
            out.context = {GrantContext::Kind::Remote, std::move(address).value()};
        }
        auto windows = compile_all(grant.windows);
        if (!windows) return windows.error();
        auto webviews = compile_all(grant.webviews);
        if (!webviews) return webviews.error();
        out.windows = std::move(windows).value();
        out.webviews = std::move(webviews).value();
        map[std::string(grant.command)].push_back(std::move(out));
    }
    return map;
}

PermissionCatalog catalog_of(std::span<const compiled::Manifest> manifests) {
    PermissionCatalog catalog;
    for (const auto& manifest : manifests) {
        PermissionManifest out;
        for (const auto& p : manifest.permissions)
            out.permissions.emplace(std::string(p.identifier),
                                    CommandPermission{std::string(p.identifier), strings(p.allow), strings(p.deny)});
        if (manifest.has_default) out.default_bundle = PermissionBundle{"default", "", strings(manifest.default_bundle)};
        catalog.manifests.emplace(std::string(manifest.key), std::move(out));
    }
    return catalog;
}

bool context_matches(const GrantContext& context, const CallOrigin& origin) {
    if (context.kind == GrantContext::Kind::Local) return origin.kind == CallOrigin::Kind::Local;
    return origin.kind == CallOrigin::Kind::Remote && context.address && context.address->matches(origin.address);
}

bool any_matches(const std::vector<LabelPattern>& patterns, std::string_view label) {
    for (const auto& pattern : patterns)
        if (pattern.matches(label)) return true;
    return false;
}

}  // namespace

const CommandPermission* PermissionManifest::permission(std::string_view identifier) const {
    auto it = permissions.find(identifier);
    return it == permissions.end() ? nullptr : &it->second;
}

const PermissionBundle* PermissionManifest::bundle(std::string_view identifier) const {
    if (identifier == "default") return default_bundle ? &*default_bundle : nullptr;
    auto it = bundles.find(identifier);
    return it == bundles.end() ? nullptr : &it->second;
}

const PermissionManifest* PermissionCatalog::manifest(std::string_view key) const {
    auto it = manifests.find(key);
    return it == manifests.end() ? nullptr : &it->second;
}

CommandName parse_command_name(std::string_view full_name) {
    constexpr std::string_view prefix = "plugin:";
    if (!full_name.starts_with(prefix)) return {};
    std::string_view rest = full_name.substr(prefix.size());
    auto bar = rest.find('|');
    if (bar == std::string_view::npos) return {true, rest, {}};
    std::string_view command = rest.substr(bar + 1);
    return {true, rest.substr(0, bar), command.substr(0, command.find('|'))};
}

Result<ResolvedAccess> ResolvedAccess::build(LocalOrigin local) {
    return from_tables(compiled::allowed_grants(), compiled::denied_grants(), compiled::manifests(), std::move(local));
}

Result<ResolvedAccess> ResolvedAccess::from_tables(std::span<const compiled::Grant> allowed,
                                                   std::span<const compiled::Grant> denied,
                                                   std::span<const compiled::Manifest> manifests, LocalOrigin local,
                                                   bool app_check) {
    ResolvedAccess access;
    auto allowed_map = grant_map(allowed);
    if (!allowed_map) return allowed_map.error();
    auto denied_map = grant_map(denied);
    if (!denied_map) return denied_map.error();
    access.allowed_ = std::move(allowed_map).value();
    access.denied_ = std::move(denied_map).value();
    access.catalog_ = catalog_of(manifests);
    access.app_check_ = app_check;
    access.local_ = std::move(local);
    return access;
}

CallOrigin ResolvedAccess::classify(std::string_view address) const {
    if (!last_address_known_ || address != last_address_) {
        last_address_local_ = is_local_origin(address);
        last_address_.assign(address);
        last_address_known_ = true;
    }
    return last_address_local_ ? CallOrigin::local() : CallOrigin::remote(address);
}

std::vector<const CommandGrant*> ResolvedAccess::grants_for(std::string_view command, std::string_view window_label,
                                                            std::string_view webview_label, const CallOrigin& origin) const {
    std::vector<const CommandGrant*> out;
    if (auto denied = denied_.find(command); denied != denied_.end())
        for (const auto& grant : denied->second)
            if (context_matches(grant.context, origin)) return out;  // labels play no part in a denial
    auto allowed = allowed_.find(command);
    if (allowed == allowed_.end()) return out;
    for (const auto& grant : allowed->second)
        if (context_matches(grant.context, origin) &&
            (any_matches(grant.webviews, webview_label) || any_matches(grant.windows, window_label)))
            out.push_back(&grant);
    return out;
}

Admission ResolvedAccess::admit_call(const PageCall& call, std::string_view expected_key) const {
    Admission admission;
    if (!bridge_key_matches(call.key, expected_key)) return admission;  // Dropped

    CallOrigin origin = classify(call.page_address);
    admission.name = parse_command_name(call.command);

    bool enforced = admission.name.is_group_command || app_check_ || origin.kind == CallOrigin::Kind::Remote;
    if (call.command == kChannelFetchCommand) enforced = false;
    if (enforced) {
        admission.grants = grants_for(call.command, call.window_label, call.webview_label, origin);
        if (admission.grants.empty()) {
            admission.verdict = Admission::Verdict::Refused;
            admission.refusal = not_allowed_text(call.command);
            return admission;
        }
    }
    admission.verdict = Admission::Verdict::Admitted;
    return admission;
}

}  // namespace orvel
