// What the double keeps between calls: the client's handlers, its windows
// and the objects it was given, so that the steps of a test can drive them.
#pragma once

#include <windows.h>

#include <string>

#include "com_base.h"
#include "webview2_interfaces.h"

namespace orvel::win::runtime_double {

using namespace orvel::win::webview2;

struct Session {
    HWND web_view_window = nullptr;  // the parent the client gave the controller
    HWND top_level_window = nullptr;
    std::wstring address;     // where the client navigated
    std::wstring bridge_key;  // read from the bridge's init script, for "{key}" in steps
    com::Ref<ICoreWebView2Environment> environment;
    com::Ref<ICoreWebView2> webview;
    com::Ref<ICoreWebView2WebMessageReceivedEventHandler> web_message;
    com::Ref<ICoreWebView2NewWindowRequestedEventHandler> new_window;
    com::Ref<ICoreWebView2WindowCloseRequestedEventHandler> close_requested;
    com::Ref<ICoreWebView2WebResourceRequestedEventHandler> resource_requested;
};

Session& session();

com::Ref<ICoreWebView2Environment> make_environment();
com::Ref<ICoreWebView2Controller> make_controller(HWND parent);

// Reads the steps file (ORVEL_RUNTIME_DOUBLE_STEPS) and runs its steps one
// after another from the UI thread's message loop.
void start_steps();

}  // namespace orvel::win::runtime_double
