// A message-only window for a shell object that hears from another thread,
// another process or the shell (connection checks, a later start, the tray
// balloon): its class registered once, and the object it belongs to kept in
// the window, where its procedure finds it.
#pragma once

#include <windows.h>

namespace orvel::win {

// Null when the window cannot be made. `title` is what FindWindowExW finds
// it by, where that matters.
HWND create_message_window(const wchar_t* class_name, WNDPROC procedure, void* owner, const wchar_t* title = L"");

// The object a message window was made for; null before it is set.
template <class T>
T* message_window_owner(HWND window) {
    return reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace orvel::win
