#include "permission_kinds.h"

namespace orvel::win::webview2 {

using shell::Permission;

Permission permission_of(COREWEBVIEW2_PERMISSION_KIND kind) {
    switch (kind) {
        case COREWEBVIEW2_PERMISSION_KIND_MICROPHONE: return Permission::microphone;
        case COREWEBVIEW2_PERMISSION_KIND_CAMERA: return Permission::camera;
        case COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS: return Permission::notifications;
        case COREWEBVIEW2_PERMISSION_KIND_AUTOPLAY: return Permission::autoplay;
        case COREWEBVIEW2_PERMISSION_KIND_PERSISTENT_STORAGE: return Permission::persistent_storage;
        case COREWEBVIEW2_PERMISSION_KIND_LOCAL_NETWORK: return Permission::local_network;
        case COREWEBVIEW2_PERMISSION_KIND_LOOPBACK_NETWORK: return Permission::loopback_network;
        case COREWEBVIEW2_PERMISSION_KIND_UNKNOWN_PERMISSION:
        case COREWEBVIEW2_PERMISSION_KIND_GEOLOCATION:
        case COREWEBVIEW2_PERMISSION_KIND_OTHER_SENSORS:
        case COREWEBVIEW2_PERMISSION_KIND_CLIPBOARD_READ:
        case COREWEBVIEW2_PERMISSION_KIND_MULTIPLE_AUTOMATIC_DOWNLOADS:
        case COREWEBVIEW2_PERMISSION_KIND_FILE_READ_WRITE:
        case COREWEBVIEW2_PERMISSION_KIND_LOCAL_FONTS:
        case COREWEBVIEW2_PERMISSION_KIND_MIDI_SYSTEM_EXCLUSIVE_MESSAGES:
        case COREWEBVIEW2_PERMISSION_KIND_WINDOW_MANAGEMENT: return Permission::other;
        default: return Permission::unknown;  // newer than this shell
    }
}

std::optional<COREWEBVIEW2_PERMISSION_KIND> kind_of(Permission permission) {
    switch (permission) {
        case Permission::notifications: return COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS;
        case Permission::persistent_storage: return COREWEBVIEW2_PERMISSION_KIND_PERSISTENT_STORAGE;
        default: return std::nullopt;
    }
}

}  // namespace orvel::win::webview2
