#include <windows.h>

#include <deque>

#include "double_object.h"

namespace orvel::win::runtime_double {
namespace {

constexpr UINT kRunQueued = WM_APP + 7;
std::deque<std::function<void()>> queued;
HWND queue_window = nullptr;

LRESULT CALLBACK queue_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kRunQueued && !queued.empty()) {
        auto work = std::move(queued.front());
        queued.pop_front();
        work();
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

HRESULT STDMETHODCALLTYPE unexpected_call() {
    record("unexpected-call", std::string_view("a slot the double does not implement"));
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE closed_call() {
    record("closed-call", std::string_view("a method of a closed object"));
    return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
}

void post_to_ui_thread(std::function<void()> work) {
    if (!queue_window) {
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = queue_procedure;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpszClassName = L"OrvelRuntimeDoubleQueue";
        RegisterClassW(&window_class);
        queue_window = CreateWindowExW(0, window_class.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                       window_class.hInstance, nullptr);
    }
    queued.push_back(std::move(work));
    PostMessageW(queue_window, kRunQueued, 0, 0);
}

}  // namespace orvel::win::runtime_double
