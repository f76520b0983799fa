#include "hresult_text.h"

#include <cstdio>

#include "wide_text.h"

namespace orvel::win::webview2 {

std::string describe_failure(const char* what, HRESULT code) {
    char number[16];
    std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(code));
    std::string text = std::string(what) + " failed (" + number;
    LPWSTR message = nullptr;
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<LPWSTR>(&message), 0, nullptr);
    if (length > 0) {
        std::wstring words(message, length);
        while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' ')) words.pop_back();
        text += ": " + to_utf8(words);
    }
    LocalFree(message);
    return text + ")";
}

}  // namespace orvel::win::webview2
