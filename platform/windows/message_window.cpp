#include "message_window.h"

#include "window_class.h"

namespace orvel::win {

HWND create_message_window(const wchar_t* class_name, WNDPROC procedure, void* owner, const wchar_t* title) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = instance;
    window_class.lpszClassName = class_name;
    register_window_class(window_class);  // if it fails, so does the window
    HWND window = CreateWindowExW(0, class_name, title, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    // The messages it is made for come only after this returns.
    if (window) SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    return window;
}

}  // namespace orvel::win
