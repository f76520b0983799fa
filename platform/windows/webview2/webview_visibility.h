// The web view follows its window's minimise: hidden (IsVisible FALSE) and
// at the low memory target while minimised, shown and back to normal on
// restore. A child window of a minimised top window gets no messages of its
// own, so the host is told of the top window's size changes.
#pragma once

#include <windows.h>

#include "com_base.h"
#include "webview2_interfaces.h"

namespace orvel::win::webview2 {

class WebViewVisibility {
public:
    // Takes references; the memory target is set only where the runtime
    // has ICoreWebView2_19.
    WebViewVisibility(ICoreWebView2Controller* controller, ICoreWebView2* webview);

    // From the top window's WM_SIZE: its wparam.
    void window_sized(WPARAM kind);

private:
    com::Ref<ICoreWebView2Controller> controller_;
    com::Ref<ICoreWebView2_19> memory_;
    bool minimised_ = false;
};

}  // namespace orvel::win::webview2
