// Web process extension for dev/test builds only: gives every page a global
// function `orvelTestCollectGarbage()` that runs a full, synchronous
// JavaScriptCore collection, so the bridge soak bench can measure the memory
// the bridge keeps rather than garbage waiting for the collector's timers.
// WebKitGTK has no public call for this; JavaScriptCore exports its
// debugging collection, which is declared here by hand.
#include <webkit2/webkit-web-extension.h>

#include "context_menu_report.h"

extern "C" void JSSynchronousGarbageCollectForDebugging(JSContextRef context);

namespace {

void collect_garbage(gpointer global_context) {
    JSSynchronousGarbageCollectForDebugging(static_cast<JSContextRef>(global_context));
}

void on_window_object_cleared(WebKitScriptWorld* world, WebKitWebPage*, WebKitFrame* frame, gpointer) {
    JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    // The global context lives as long as the document whose global object
    // holds the function; a new document gets a new function.
    JSGlobalContextRef global_context = webkit_frame_get_javascript_context_for_script_world(frame, world);
    G_GNUC_END_IGNORE_DEPRECATIONS
    JSCValue* function = jsc_value_new_function(context, "orvelTestCollectGarbage", G_CALLBACK(collect_garbage),
                                                global_context, nullptr, G_TYPE_NONE, 0);
    JSCValue* global = jsc_context_get_global_object(context);
    jsc_value_object_set_property(global, "orvelTestCollectGarbage", function);
    g_object_unref(global);
    g_object_unref(function);
    g_object_unref(context);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
    report_context_menus(extension);
    g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(on_window_object_cleared),
                     nullptr);
}
