// Dev/test builds only: hands every context menu WebKit builds for a page to
// that page, as an `orvel-test-context-menu` event listing the menu's stock
// actions, so the end-to-end tests can see the spelling suggestions in it.
#include "context_menu_report.h"

#include <string>

namespace {

const char* name_of(WebKitContextMenuAction action) {
    switch (action) {
        case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS: return "spelling-guess";
        case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND: return "no-guesses-found";
        case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING: return "ignore-spelling";
        case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING: return "learn-spelling";
        default: return nullptr;
    }
}

gboolean on_context_menu(WebKitWebPage* page, WebKitContextMenu* menu, WebKitWebHitTestResult*, gpointer) {
    std::string actions;
    for (GList* item = webkit_context_menu_get_items(menu); item; item = item->next) {
        auto* entry = static_cast<WebKitContextMenuItem*>(item->data);
        if (webkit_context_menu_item_is_separator(entry)) continue;
        const WebKitContextMenuAction action = webkit_context_menu_item_get_stock_action(entry);
        const char* name = name_of(action);
        if (!actions.empty()) actions += ",";
        actions += name ? "\"" + std::string(name) + "\"" : std::to_string(static_cast<int>(action));
    }
    std::string script = "window.dispatchEvent(new CustomEvent('orvel-test-context-menu', {detail: {actions: [" +
                         actions + "]}}))";
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS  // the only way to the page's main frame
    JSCContext* context = webkit_frame_get_js_context(webkit_web_page_get_main_frame(page));
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_object_unref(jsc_context_evaluate(context, script.c_str(), -1));
    g_object_unref(context);
    return FALSE;  // the menu shows as WebKit built it
}

void on_page_created(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
    g_signal_connect(page, "context-menu", G_CALLBACK(on_context_menu), nullptr);
}

}  // namespace

void report_context_menus(WebKitWebExtension* extension) {
    g_signal_connect(extension, "page-created", G_CALLBACK(on_page_created), nullptr);
}
