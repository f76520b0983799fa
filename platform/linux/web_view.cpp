#include "web_view.h"

#include "dev_ca_trust.h"
#include "file_chooser_dialog.h"
#include "page_compat_linux.h"
#include "permissions_linux.h"
#include "print_dialog.h"
#include "web_view_parts.h"
#include "web_view_settings.h"
#include "web_view_signals.h"

namespace orvel::linux_shell {

Result<WebKitWebView*> create_web_view(const shell::WindowPlan& plan, shell::WindowReports& reports,
                                       WebKitWebContext* context) {
    WebKitSettings* settings = make_web_view_settings(plan.settings);
    // Media may start without a user gesture, for every web view.
    WebKitWebsitePolicies* policies = webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW,
                                              "web-context", context,
                                              "settings", settings,
                                              "user-content-manager", content,
                                              "website-policies", policies,
                                              "is-ephemeral", plan.incognito,
                                              nullptr));
    g_object_unref(settings);
    g_object_unref(policies);

    // Owned by the view from here on.
    auto* port = new WebKitViewPort(reports, plan.label, view);
    prepare_dev_ca(context, port->session().chat_host());
    connect_session_signals(*port);
    connect_permission_signals(*port, context);
    print_without_nested_loop(view);
    choose_files_without_grab(view);
    add_page_compat_script(content);
    auto installed = install_page_bridge(*port, content, plan.init_scripts);
    g_object_unref(content);
    if (!installed) {
        g_object_ref_sink(view);
        g_object_unref(view);
        return installed.error();
    }
    return view;
}

void navigate_to_window_url(WebKitWebView* view) {
    if (WebKitViewPort* port = WebKitViewPort::of(view)) port->session().load_start_address();
}

}  // namespace orvel::linux_shell
