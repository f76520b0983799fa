#include "webview_visibility.h"

#include "debug_trace.h"

namespace orvel::win::webview2 {

WebViewVisibility::WebViewVisibility(ICoreWebView2Controller* controller, ICoreWebView2* webview)
    : controller_(com::Ref<ICoreWebView2Controller>::retain(controller)),
      memory_(com::query<ICoreWebView2_19>(webview)) {}

void WebViewVisibility::window_sized(WPARAM kind) {
    // Restored and maximised both show it; other kinds are other windows'.
    const bool minimised = kind == SIZE_MINIMIZED;
    if ((kind != SIZE_RESTORED && kind != SIZE_MAXIMIZED && !minimised) || minimised == minimised_ || !controller_)
        return;
    minimised_ = minimised;
    controller_->table()->put_IsVisible(controller_.get(), minimised ? FALSE : TRUE);
    if (memory_)
        trace_step(L"put_MemoryUsageTargetLevel",
                   memory_->table()->put_MemoryUsageTargetLevel(
                       memory_.get(), minimised ? COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL_LOW
                                                : COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL_NORMAL));
}

}  // namespace orvel::win::webview2
