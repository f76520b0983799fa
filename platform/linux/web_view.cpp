#include "web_view.h"

#include "dev_ca_trust.h"
#include "top_frame_guard.h"
#include "web_view_events.h"
#include "web_view_extensions.h"
#include "web_view_recovery.h"
#include "web_view_settings.h"

namespace orvel::linux_shell {

Result<WebKitWebView*> create_web_view(App& app, const WindowSpec& spec, WebKitWebContext* context) {
    WebKitSettings* settings = make_web_view_settings(spec);
    // Media may start without a user gesture, for every web view.
    WebKitWebsitePolicies* policies = webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW,
                                              "web-context", context,
                                              "settings", settings,
                                              "user-content-manager", content,
                                              "website-policies", policies,
                                              "is-ephemeral", spec.incognito,
                                              nullptr));
    g_object_unref(settings);
    g_object_unref(policies);
    g_object_unref(content);

    connect_web_view_events(view);
    guard_top_frame(view);
    trust_dev_ca(view);
    recover_renderer_crashes(view, spec);
    retry_unreachable_loads(view, spec);
    attach_local_origin({app, spec, view, content});
    if (auto installed = install_page_bridge({app, spec, view, content}); !installed) {
        g_object_ref_sink(view);
        g_object_unref(view);
        return installed.error();
    }
    return view;
}

std::string window_start_uri(const WindowSpec& spec) {
    if (const auto* web = std::get_if<WebAddress>(&spec.url)) return web->url.text;
    return "orvel://localhost/" + std::get<LocalPage>(spec.url).path;
}

void navigate_to_window_url(WebKitWebView* view, const WindowSpec& spec) {
    load_uri_from_shell(view, window_start_uri(spec).c_str());
}

}  // namespace orvel::linux_shell
