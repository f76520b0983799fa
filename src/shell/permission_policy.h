// Which permissions a page gets. The chat page, and only while it is the
// top-level document on the window's exact origin, may notify and keep its
// storage; the microphone and the camera are the user's to give it, asked
// once a run. Every other page and frame, the local pages included, gets
// nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvel::shell {

enum class Permission {
    notifications,
    microphone,
    camera,
    microphone_and_camera,  // one request for both (WebKitGTK asks so)
    persistent_storage,
    autoplay,  // media starting without a gesture, which the shell allows everywhere
    // A page reaching devices of the local network, or services of this
    // computer. Denied to every page: the local origin is answered by the
    // shell itself and never needs either.
    local_network,
    loopback_network,
    other,    // location, MIDI, clipboard reading: kinds the shell knows and refuses
    unknown,  // a kind newer than the shell: refused, and noted once a run
};

enum class PermissionVerdict { grant, ask_user, deny };

// Who asks: the web view's top-level document, and the frame that asks when
// the toolkit says (WebView2 names its origin; WebKitGTK does not, and then
// the top-level document is taken as the one asking).
struct PermissionAsker {
    std::string_view top_document;
    std::optional<std::string_view> requester;
};

// `chat_origin` is the origin of the window's own web address; nothing when
// the window shows a local page.
PermissionVerdict permission_verdict(Permission permission, const PermissionAsker& asker,
                                     const std::optional<std::string>& chat_origin);

// A permission that pages may hold before they ask: what the shell sets
// in the engine's own store at start, for engines that keep one.
struct StandingGrant {
    Permission permission;
    std::string origin;
};
std::vector<StandingGrant> standing_grants(const std::optional<std::string>& chat_origin);

// Whether a state the engine's store kept from an earlier run (an older
// build's saved answer, the engine's own prompt) is to be erased at start:
// every saved state but a standing grant's, so that each request comes to
// the shell's own rule again. `origin` is as the store spells it.
bool is_stray_saved_permission(Permission permission, std::string_view origin,
                               const std::optional<std::string>& chat_origin);

// "microphone", "camera", "microphone and camera".
std::string_view device_name(Permission permission);

// The question a prompt puts to the user.
std::string permission_question(std::string_view origin, Permission permission);

}  // namespace orvel::shell
