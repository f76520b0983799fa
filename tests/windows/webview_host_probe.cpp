// Creates one web view through WebViewHost inside a plain top-level window,
// with fixed values the test can recognise, and runs until the window is
// closed. The runtime is whatever WEBVIEW2_BROWSER_EXECUTABLE_FOLDER names
// (the runtime double in the tests).
#include <windows.h>

#include <cstdio>

#include "webview_host.h"

using namespace orvel::win::webview2;

namespace {

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = instance;
    window_class.lpszClassName = L"OrvelProbe";
    RegisterClassW(&window_class);
    HWND window = CreateWindowExW(0, L"OrvelProbe", L"Probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 640, 480,
                                  nullptr, nullptr, instance, nullptr);

    auto runtime = locate_runtime();
    if (!runtime) {
        std::fprintf(stderr, "%s\n", runtime.error().describe().c_str());
        return 101;
    }
    WebViewSetup setup;
    setup.runtime = runtime.value();
    setup.user_data_folder = L"C:\\probe-data";
    setup.options.additional_browser_arguments = L"--probe-argument";
    setup.options.language = L"xx-PROBE";
    setup.init_scripts = {L"first();", L"second();", L"third();"};
    setup.local_filters = {L"http://probe.localhost/*"};
    setup.url = L"https://probe.example/start";
    std::unique_ptr<WebViewHost>* host_slot = nullptr;
    setup.local_request = [](const std::string& address) {
        ResourceAnswer answer;
        answer.status = 404;
        answer.headers = {{"Content-Type", "text/plain"}, {"X-Probe", "1"}};
        std::string body = "not here: " + address;
        answer.body.assign(body.begin(), body.end());
        return answer;
    };
    std::unique_ptr<WebViewHost> host;
    host_slot = &host;
    setup.web_message = [host_slot](const std::string& source, const std::string& text) {
        if (*host_slot) (*host_slot)->run_script("echo(" + source + "|" + text + ")");
    };

    auto created = WebViewHost::create(window, std::move(setup));
    if (!created) {
        std::fprintf(stderr, "Failed to setup app: %s\n", created.error().describe().c_str());
        return 101;
    }
    host = std::move(created.value());

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
