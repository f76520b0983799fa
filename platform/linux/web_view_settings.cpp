#include "web_view_settings.h"

#include <string_view>

#include "gpu_render_node.h"

namespace orvel::linux_shell {
namespace {

void enable_feature(WebKitSettings* settings, std::string_view identifier) {
    WebKitFeatureList* features = webkit_settings_get_all_features();
    for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
        WebKitFeature* feature = webkit_feature_list_get(features, i);
        if (identifier == webkit_feature_get_identifier(feature)) webkit_settings_set_feature_enabled(settings, feature, TRUE);
    }
    webkit_feature_list_unref(features);
}

// What the chat needs of the engine, and the other runtime has on by
// default: calls (whether a page may use the devices is the session's
// question, asked in permission-request), and the storage manager through
// which an encrypted chat asks that its keys are never evicted.
void enable_page_capabilities(WebKitSettings* settings) {
    webkit_settings_set_enable_media_stream(settings, TRUE);
    webkit_settings_set_enable_webrtc(settings, TRUE);
#ifdef ORVEL_TEST_PAGES
    // Dev/test builds: the engine's stand-in camera and microphone.
    webkit_settings_set_enable_mock_capture_devices(settings, TRUE);
#endif
    enable_feature(settings, "StorageAPI");
    enable_feature(settings, "StorageAPIEstimate");
}

}  // namespace

WebKitSettings* make_web_view_settings(const shell::WebViewSettings& want) {
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_enable_javascript(settings, want.script_enabled);
    webkit_settings_set_enable_developer_extras(settings, want.devtools_enabled);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings, want.swipe_navigation_enabled);
    webkit_settings_set_media_playback_requires_user_gesture(settings, false);
    // WebKitGTK binds no zoom keys of its own; zooming would only come from
    // the embedder, and with zoomHotkeysEnabled off the shell adds none.
    // The default context menu stays: no context-menu handler is installed.
    // No user agent is set, so WebKit's own is sent unchanged.
    if (want.user_agent) webkit_settings_set_user_agent(settings, want.user_agent->c_str());
    enable_page_capabilities(settings);
    // Without a GPU, compositing would run on Mesa's software GL: the web
    // process then holds about 60 MiB more at load (bench/memory_profile.py)
    // and spends more CPU time loading the page.
    if (!has_gpu_render_node()) webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    return settings;
}

}  // namespace orvel::linux_shell
