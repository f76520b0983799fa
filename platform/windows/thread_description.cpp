#include "thread_description.h"

#include "system_function.h"

namespace orvel::win {

void describe_thread(HANDLE thread, std::wstring_view name) {
    using Fn = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    static const auto set = system_function<Fn>(L"kernel32.dll", "SetThreadDescription");
    if (!set) return;
    std::wstring text(name);
    set(thread, text.c_str());
}

std::wstring thread_description(HANDLE thread) {
    using Fn = HRESULT(WINAPI*)(HANDLE, PWSTR*);
    static const auto get = system_function<Fn>(L"kernel32.dll", "GetThreadDescription");
    PWSTR text = nullptr;
    if (!get || FAILED(get(thread, &text)) || !text) return {};
    std::wstring out(text);
    LocalFree(text);
    return out;
}

}  // namespace orvel::win
