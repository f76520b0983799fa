#include "single_instance_windows.h"

#include "message_window.h"
#include "wide_text.h"

namespace orvel::win {
namespace {

constexpr const wchar_t* kClass = L"orvel-instance";
constexpr UINT kActivateMessage = WM_APP + 0x31;

// The holder creates its window right after the mutex: a start that comes
// in between waits for it a little.
HWND find_holder(const std::wstring& name) {
    for (int attempt = 0; attempt < 40; ++attempt) {
        if (HWND found = FindWindowExW(HWND_MESSAGE, nullptr, kClass, name.c_str())) return found;
        Sleep(25);
    }
    return nullptr;
}

}  // namespace

SingleInstance::~SingleInstance() {
    if (window_) DestroyWindow(window_);
    if (mutex_) CloseHandle(mutex_);
}

bool SingleInstance::claim(const std::string& name, std::function<void()> activate) {
    const std::wstring wide = to_wide(name);
    HANDLE mutex = CreateMutexW(nullptr, FALSE, (L"Local\\" + wide).c_str());
    const DWORD created = GetLastError();
    if (!mutex) return true;
    if (created == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        HWND holder = find_holder(wide);
        if (!holder) return true;
        DWORD process = 0;
        GetWindowThreadProcessId(holder, &process);
        AllowSetForegroundWindow(process);
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(holder, kActivateMessage, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
        return false;
    }
    mutex_ = mutex;
    activate_ = std::move(activate);
    window_ = create_message_window(kClass, procedure, this, wide.c_str());
    return true;
}

LRESULT CALLBACK SingleInstance::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = message_window_owner<SingleInstance>(window);
    if (message == kActivateMessage) {
        // Answered first, so the later start ends without waiting for us.
        ReplyMessage(0);
        if (self && self->activate_) self->activate_();
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace orvel::win
