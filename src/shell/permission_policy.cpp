#include "shell/permission_policy.h"

#include "shell/window_origin.h"

namespace orvel::shell {

PermissionVerdict permission_verdict(Permission permission, const PermissionAsker& asker,
                                     const std::optional<std::string>& chat_origin) {
    // The shell lets media start without a gesture in every page; the
    // engine's question about it gets the same answer.
    if (permission == Permission::autoplay) return PermissionVerdict::grant;
    if (!chat_origin) return PermissionVerdict::deny;
    if (origin_of_address(asker.top_document) != chat_origin) return PermissionVerdict::deny;
    if (asker.requester && origin_of_address(*asker.requester) != chat_origin) return PermissionVerdict::deny;
    switch (permission) {
        case Permission::notifications:
        case Permission::persistent_storage: return PermissionVerdict::grant;
        case Permission::microphone:
        case Permission::camera:
        case Permission::microphone_and_camera: return PermissionVerdict::ask_user;
        case Permission::autoplay:
        case Permission::local_network:
        case Permission::loopback_network:
        case Permission::other:
        case Permission::unknown: break;
    }
    return PermissionVerdict::deny;
}

std::vector<StandingGrant> standing_grants(const std::optional<std::string>& chat_origin) {
    // The chat notifies when hidden and keeps its keys in storage the
    // engine must not evict; both before its first request of a run.
    if (!chat_origin) return {};
    return {{Permission::notifications, *chat_origin}, {Permission::persistent_storage, *chat_origin}};
}

bool is_stray_saved_permission(Permission permission, std::string_view origin,
                               const std::optional<std::string>& chat_origin) {
    const std::optional<std::string> saved_origin = origin_of_address(origin);
    for (const StandingGrant& grant : standing_grants(chat_origin))
        if (grant.permission == permission && saved_origin == grant.origin) return false;
    return true;
}

std::string_view device_name(Permission permission) {
    switch (permission) {
        case Permission::microphone: return "microphone";
        case Permission::camera: return "camera";
        case Permission::microphone_and_camera: return "microphone and camera";
        default: return "device";
    }
}

std::string permission_question(std::string_view origin, Permission permission) {
    return std::string(origin) + " wants to use your " + std::string(device_name(permission)) + ".";
}

}  // namespace orvel::shell
